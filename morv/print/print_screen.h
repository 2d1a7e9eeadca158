// The screen dump: Alt-P (after "Confirm Printing") and the "Print" items print the
// screen being shown, pixel for pixel, on the printer type and port of the setup.
#pragma once

#include "morv/print/print_job.h"
#include "morv/print/printer_device.h"

namespace morv {

// Prints the display page on the setup's printer. A call while a job runs returns at
// once. Every outcome is shown to the user; the screen is left as it was.
void PrintScreen();
// The same on the given printer (tests use one of their own).
void PrintScreenOn(PrinterDevice& printer);

// The display page as the graphics library holds it.
ScreenPicture DisplayedScreen();

// Makes YES to "Confirm Printing" (Alt-P) print the screen.
void InstallPrintScreen();

}  // namespace morv
