// The screen dump: Alt-P (after "Confirm Printing") and the "Print" items print the
// screen being shown, pixel for pixel, on the printer type and port of the setup.
#pragma once

#include "morv/gfx/graphics.h"
#include "morv/print/print_job.h"
#include "morv/print/printer_device.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"

namespace morv {

// Prints the display page on the setup's printer (the port of the run's --lpt-dir). A call
// while a job runs returns at once. The job buffer must fit in what the heap has free.
// Every outcome is shown to the user; the screen is left as it was.
void PrintScreen(Ui& ui, const HugeHeap& heap);
// The same on the given printer (tests use one of their own).
void PrintScreenOn(Ui& ui, const HugeHeap& heap, PrinterDevice& printer);

// The display page as the graphics library holds it.
ScreenPicture DisplayedScreen(const gfx::Graphics& g);

// Makes YES to "Confirm Printing" (Alt-P) print the screen the question was asked on; the
// heap stays for as long as the toolkit's hook is in use.
void InstallPrintScreen(Ui& ui, const HugeHeap& heap);

}  // namespace morv
