#include "morv/print/print_screen.h"

#include <new>
#include <vector>

#include "morv/base/program_state.h"
#include "morv/base/setup_record.h"
#include "morv/gfx/graphics.h"
#include "morv/print/send_job.h"
#include "morv/store/huge_array.h"
#include "morv/ui/keys.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// Clears the in-progress flag however the job ends.
struct InProgress {
  InProgress() { Toolkit().print_in_progress = true; }
  ~InProgress() { Toolkit().print_in_progress = false; }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;
};

}  // namespace

ScreenPicture DisplayedScreen() {
  const gfx::Graphics& g = gfx::G();
  ScreenPicture screen;
  screen.width = g.GetMaxX() + 1;
  screen.rows = g.GetMaxY() + 1;
  screen.pixels = std::span<const uint8_t>(g.page_pixels(g.visual_page()),
                                           static_cast<size_t>(screen.width) * screen.rows);
  return screen;
}

void PrintScreenOn(PrinterDevice& printer) {
  if (Toolkit().print_in_progress) return;
  InProgress in_progress;
  // The job buffer comes out of the program's heap like every other large block.
  if (LargestFreeBlock() < kJobBufferBytes) {
    ShowMessage("Not enough memory to print!");
    return;
  }
  const SetupRecord settings = Setup();
  std::vector<uint8_t> job;
  try {
    HideMouse();  // so that the cursor does not print
    job = RenderJob(DisplayedScreen(), settings.printer_type, Display().colour_display);
    ShowMouse();
  } catch (const std::bad_alloc&) {
    ShowMouse();
    ShowMessage("Not enough memory to print!");
    return;
  }
  SendJob(job, printer, settings.printer_type, settings.printer_port);
}

void PrintScreen() {
  if (Toolkit().print_in_progress) return;
  PortPrinter printer(Setup().printer_port);
  PrintScreenOn(printer);
}

void InstallPrintScreen() {
  Toolkit().print_screen_handler = [](Ui&) { PrintScreen(); };
}

}  // namespace morv
