/*
 * Renders the displayed page into printer bytes and hands them to SendJob. The toolkit's
 * print_in_progress flag keeps a second print from starting inside the first. The mouse is hidden
 * only for rendering, so it is back before the slow sending begins.
 */
#include "morv/print/print_screen.h"

#include <new>
#include <vector>

#include "morv/base/setup_record.h"
#include "morv/print/send_job.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"

namespace morv {
namespace {

// Clears the in-progress flag however the job ends.
class InProgress {
 public:
  explicit InProgress(bool& flag) : flag_(flag) { flag_ = true; }
  ~InProgress() { flag_ = false; }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;

 private:
  bool& flag_;
};

}  // namespace

ScreenPicture DisplayedScreen(const gfx::Graphics& g) {
  ScreenPicture screen;
  screen.width = g.GetMaxX() + 1;
  screen.rows = g.GetMaxY() + 1;
  // A view of the page's own pixels, not a copy: render from it before anything draws on that
  // page.
  screen.pixels = std::span<const uint8_t>(g.page_pixels(g.visual_page()),
                                           static_cast<size_t>(screen.width) * screen.rows);
  return screen;
}

void PrintScreenOn(Ui& ui, const HugeHeap& heap, PrinterDevice& printer) {
  if (ui.toolkit.print_in_progress) return;
  // Set until this function returns, so the early returns below also clear it.
  InProgress in_progress(ui.toolkit.print_in_progress);
  // The job buffer comes out of the program's heap like every other large block.
  if (heap.LargestFreeBlock() < kJobBufferBytes) {
    ShowMessage(ui, "Not enough memory to print!");
    return;
  }
  const SetupRecord settings = ui.setup();
  // The heap was only asked for its free room; the bytes live in this vector, whose growth can
  // still throw bad_alloc.
  std::vector<uint8_t> job;
  try {
    HideMouse(ui);  // so that the cursor does not print
    job = RenderJob(DisplayedScreen(ui.g), settings.printer_type, ui.display().colour_display);
    ShowMouse(ui);
  } catch (const std::bad_alloc&) {
    ShowMouse(ui);
    ShowMessage(ui, "Not enough memory to print!");
    return;
  }
  SendJob(ui, job, printer, settings.printer_type, settings.printer_port);
}

void PrintScreen(Ui& ui, const HugeHeap& heap) {
  // Checked before a port object is made; PrintScreenOn checks again for callers that bring their
  // own printer.
  if (ui.toolkit.print_in_progress) return;
  PortPrinter printer(ui.host.options(), ui.setup().printer_port);
  PrintScreenOn(ui, heap, printer);
}

void InstallPrintScreen(Ui& ui, const HugeHeap& heap) {
  ui.toolkit.print_screen_handler = [&heap](Ui& asking) { PrintScreen(asking, heap); };
}

}  // namespace morv
