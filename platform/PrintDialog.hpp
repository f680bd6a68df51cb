#pragma once
// The desktop's print dialog (GTK's): printer, page ranges, copies and "Print to File".
// The program draws each page itself on the Cairo context GTK hands over, its unit the
// point and the paper's top left corner its origin, so that paper and the PDF agree.

#include "platform/Platform.hpp"

#include <functional>
#include <string>

// Blocks until the dialog is answered and the pages are handed to the printer, doing
// `meanwhile` every 100 ms; `why` says what failed.
PrintOutcome printWithDialog(const PrintJob& job, const WhileOpen& meanwhile, std::string& why);
