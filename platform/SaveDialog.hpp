#pragma once

#include "platform/Platform.hpp"

#include <functional>

// The desktop's save-file dialog with a filter per export format (ExportFilter's order),
// US Letter PDF selected and the current name filled in. Blocks until the user answers,
// doing `meanwhile` every 100 ms.
SaveChoice askSaveTargetWithDialog(const std::string& currentName, const WhileOpen& meanwhile);

// While one lives, the work runs in GTK's loop every 100 ms: around a dialog that GTK runs.
class WhileDialogOpen {
public:
    explicit WhileDialogOpen(const WhileOpen& work);
    WhileDialogOpen(const WhileDialogOpen&) = delete;
    WhileDialogOpen& operator=(const WhileDialogOpen&) = delete;
    ~WhileDialogOpen();

private:
    unsigned m_source = 0;
};

// Starts GTK once, on first use; false where no display can be opened.
bool gtkReady();
