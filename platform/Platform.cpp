/*
 * Fills a Platform with the desktop dialogs, the program starter that runs without a shell and the
 * clipboard reader, leaving the dictionary folder at its default.
 */
#include "platform/Platform.hpp"

#include "platform/DesktopClipboard.hpp"
#include "platform/PrintDialog.hpp"
#include "platform/Question.hpp"
#include "platform/RunProgram.hpp"
#include "platform/SaveDialog.hpp"
#include "platform/Speller.hpp"

#include <cstdlib>

Platform realPlatform()
{
    Platform real;
    real.askSaveTarget = askSaveTargetWithDialog;
    real.askOverwrite = askOverwriteWithDialog;
    real.startProgram = startProgramWithoutShell;
    real.clipboardText = desktopClipboardText;
    // An unset LANG is passed on as "".
    const char* lang = std::getenv("LANG");
    real.language = languageOf(lang ? lang : "");
    real.print = printWithDialog;
    return real;
}
