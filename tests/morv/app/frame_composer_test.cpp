// The picture the host shows: the display page with the program's own cursor over a
// copy of it, never on the page itself.
#include <gtest/gtest.h>

#include "morv/app/frame_composer.h"
#include "morv/app/session.h"
#include "morv/dos/bios.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"

namespace morv {
namespace {

class FrameComposerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Options options;
    options.video = host::Video::Headless;
    options.video_given = true;
    session_.AttachPlatform(host::CreateHeadless(options));
    gfx::Graphics& g = session_.graphics();
    g.SetDetectedAdapter(host::Adapter::Vga);
    gfx::Driver driver = gfx::Driver::Detect;
    int mode = 0;
    g.InitGraph(driver, mode, "");
    // A fatal failure here ends SetUp and keeps the test body from running on graphics that never
    // started; TearDown still runs.
    ASSERT_TRUE(g.initialized());
    g.SetActivePage(0);
    g.SetVisualPage(0);
    // The tests take a 0 at (202, 103) to mean no cursor there, which relies on a cleared page.
    g.ClearDevice();
    session_.bios_video().video_mode = kBiosModeEgaHigh;
    StartMouseUnit(ui(), session_.exit_chain());
    SetMouseShape(ui(), 1);
    SetMousePos(ui(), 200, 100);  // hot spot (-1, -1): white at (202, 103)
  }
  void TearDown() override { graphics().CloseGraph(); }
  gfx::Graphics& graphics() { return session_.graphics(); }
  Ui& ui() { return session_.ui(); }
  Session session_;

  static int At(const host::FrameView& frame, int x, int y) {
    // Rows lie stride bytes apart, which can be more than width.
    return frame.pixels[y * frame.stride + x];
  }
};

TEST_F(FrameComposerTest, TheCursorIsInTheFrameButNeverOnThePage) {
  // One source serves the whole test: it is called again after ShowMouse and HideMouse, and each
  // call must give the picture as it stands then.
  const host::FrameSource source = MakeDisplayFrameSource(ui(), true);
  EXPECT_EQ(At(source(), 202, 103), 0) << "hidden after the reset";
  ShowMouse(ui());
  const host::FrameView frame = source();
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(At(frame, 202, 103), 15);
  EXPECT_EQ(graphics().GetPixel(202, 103), 0);
  EXPECT_NE(frame.pixels, graphics().page_pixels(0));
  HideMouse(ui());
  EXPECT_EQ(source().pixels, graphics().page_pixels(0)) << "no copy without a cursor";
}

TEST_F(FrameComposerTest, HeadlessFramesLeaveTheCursorOut) {
  ShowMouse(ui());
  // The cursor is shown and the point is the one that reads 15 in the test above; with false the
  // page's 0 comes through.
  const host::FrameView frame = MakeDisplayFrameSource(ui(), false)();
  EXPECT_EQ(At(frame, 202, 103), 0);
}

TEST_F(FrameComposerTest, AFrozenFrameOutlivesGraphics) {
  graphics().PutPixel(10, 20, 14);
  const host::FrameSource frozen = MakeFrozenFrameSource(graphics().PageView(0));
  // From here the pixel can come only from what the frozen source kept. TearDown closes graphics
  // again, so CloseGraph must bear a second call.
  graphics().CloseGraph();
  const host::FrameView frame = frozen();
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(At(frame, 10, 20), 14);
  EXPECT_EQ(frame.palette[14], (host::Rgb{0xFF, 0xFF, 0x55}));
}

}  // namespace
}  // namespace morv
