/*
 * Runs GTK's blocking print dialog for one PrintJob and maps GTK's answer to a PrintOutcome. The
 * operation gets the job's name, its page count and a custom paper of the job's width and height
 * in points; GTK then calls drawPage for each page to be printed, and that passes the page number
 * and GTK's Cairo context to the job's draw callback.
 */
#include "platform/PrintDialog.hpp"

#include "platform/SaveDialog.hpp"

#include <gtk/gtk.h>

namespace {
void drawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data)
{
    // GTK hands back the job pointer given at connect time; the job outlives the operation because
    // the operation is released before printWithDialog returns.
    const PrintJob& job = *static_cast<const PrintJob*>(data);
    if (job.draw)
        job.draw(gtk_print_context_get_cairo_context(context), page);
}
} // namespace

PrintOutcome printWithDialog(const PrintJob& job, const WhileOpen& meanwhile, std::string& why)
{
    if (!gtkReady()) {
        why = "no desktop to show the print dialog on";
        return PrintOutcome::Failed;
    }
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_job_name(operation, job.name.c_str());
    gtk_print_operation_set_n_pages(operation, job.pages);
    gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
    gtk_print_operation_set_use_full_page(operation, TRUE); // the origin at the paper's corner, not the printer's margin
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = gtk_paper_size_new_custom("quillmere", "Script", job.width, job.height, GTK_UNIT_POINTS);
    gtk_page_setup_set_paper_size(setup, paper);
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), const_cast<PrintJob*>(&job));
    GError* error = nullptr;
    GtkPrintOperationResult result;
    {
        // The tick source exists only for the blocking run call, so meanwhile has stopped before
        // anything is freed.
        const WhileDialogOpen ticking(meanwhile);
        result = gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, nullptr, &error);
    }
    // why is written only when GTK reports an error; after Apply or Cancel it keeps whatever the
    // caller put there.
    if (error) {
        why = error->message;
        g_error_free(error);
    }
    gtk_paper_size_free(paper);
    g_object_unref(setup);
    g_object_unref(operation);
    while (gtk_events_pending()) // the dialog's windows closed before the program's takes over
        gtk_main_iteration();
    // Any other result, such as GTK's error result, counts as Failed.
    return result == GTK_PRINT_OPERATION_RESULT_APPLY       ? PrintOutcome::Printed
           : result == GTK_PRINT_OPERATION_RESULT_CANCEL ? PrintOutcome::Cancelled
                                                          : PrintOutcome::Failed;
}
