// Sessions side by side: each Session has its own state, graphics context, toolkit, BIOS
// bytes, heap, experiment, grid and tutorial state, and what one changes the other never sees,
// while both live and after one has ended.
#include "morv/app/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/png.h"
#include "host/testing/temp_dir.h"
#include "morv/app/frame_composer.h"
#include "morv/app/main_screen.h"
#include "morv/app/startup.h"
#include "morv/app/subsystems.h"
#include "morv/app/welcome_screens.h"
#include "morv/design/design_state.h"
#include "morv/sampling/sampling.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/views/grid.h"

namespace morv {
namespace {

// Starts a session's graphics context and marks one pixel with `colour`.
void MarkPixel(gfx::Graphics& g, int colour) {
  g.SetDetectedAdapter(host::Adapter::Vga);
  gfx::Driver driver = gfx::Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  g.PutPixel(10, 20, colour);
}

// Changes every part of the session away from its defaults.
void ChangeEverything(Session& session, uint8_t menu_kind, int colour) {
  session.toolkit().menu.menu_kind = menu_kind;
  session.toolkit().loop.leave_menu = true;
  session.state().setup.music = 1;
  session.state().work_dir = "/work/" + std::to_string(menu_kind) + "/";
  session.bios_video().video_mode = menu_kind;
  session.heap().set_budget(size_t{menu_kind} << 20);
  session.experiment().samples_drawn = menu_kind * 100;
  session.grid().common_scale = menu_kind;
  session.design().sample_boxes[1] = menu_kind;
  MarkPixel(session.graphics(), colour);
}

// What ChangeEverything(session, menu_kind, colour) left.
void ExpectChanged(Session& session, uint8_t menu_kind, int colour) {
  EXPECT_EQ(session.toolkit().menu.menu_kind, menu_kind);
  EXPECT_TRUE(session.toolkit().loop.leave_menu);
  EXPECT_EQ(session.state().setup.music, 1);
  EXPECT_EQ(session.state().work_dir, "/work/" + std::to_string(menu_kind) + "/");
  EXPECT_EQ(session.bios_video().video_mode, menu_kind);
  EXPECT_EQ(session.heap().budget(), size_t{menu_kind} << 20);
  EXPECT_EQ(session.experiment().samples_drawn, menu_kind * 100);
  EXPECT_EQ(session.grid().common_scale, menu_kind);
  EXPECT_EQ(session.design().sample_boxes[1], menu_kind);
  EXPECT_EQ(session.graphics().GetPixel(10, 20), colour);
}

host::Options HeadlessOptions() {
  host::Options options;
  options.video = host::Video::Headless;
  options.video_given = true;
  return options;
}

TEST(Session, ItsEndRunsTheExitHandlersLastInstalledFirst) {
  std::string said;
  {
    Session session;
    session.exit_chain().Install([&] { said += "first"; });
    session.exit_chain().Install([&] { said += "second "; });
    EXPECT_EQ(said, "");
  }
  EXPECT_EQ(said, "second first");
}

TEST(Session, TwoSessionsSideBySideShareNothing) {
  Session first;
  ChangeEverything(first, 2, 14);
  {
    Session second;
    // The newer session starts fresh.
    EXPECT_EQ(second.toolkit().menu.menu_kind, 0);
    EXPECT_FALSE(second.toolkit().loop.leave_menu);
    EXPECT_EQ(second.state().setup.music, 0);
    EXPECT_EQ(second.state().work_dir, "");
    EXPECT_EQ(second.bios_video().video_mode, kBiosModeColourText);
    EXPECT_EQ(second.heap().budget(), kDefaultHeapBudget);
    EXPECT_EQ(second.experiment().samples_drawn, 0);
    EXPECT_EQ(second.grid().common_scale, 1);
    EXPECT_EQ(second.design().sample_boxes[1], 0);
    EXPECT_FALSE(second.graphics().initialized());
    ChangeEverything(second, 3, 9);
    ExpectChanged(second, 3, 9);
    // The older one is untouched while the newer one lives.
    ExpectChanged(first, 2, 14);
  }
  // And after the newer one has gone.
  ExpectChanged(first, 2, 14);
  first.graphics().CloseGraph();
}

TEST(Session, EachSessionsUiAndSubsystemsWorkOnItsOwnParts) {
  Session first, second;
  Ui& first_ui = first.AttachPlatform(host::CreateHeadless(HeadlessOptions()));
  Ui& second_ui = second.AttachPlatform(host::CreateHeadless(HeadlessOptions()));
  EXPECT_EQ(&first.ui(), &first_ui);
  EXPECT_EQ(&first_ui.host, first.platform());
  EXPECT_EQ(&second_ui.host, second.platform());
  EXPECT_NE(&first_ui.host, &second_ui.host);
  EXPECT_EQ(&first_ui.program, &first.state());
  EXPECT_EQ(&first_ui.g, &first.graphics());
  EXPECT_EQ(&first_ui.toolkit, &first.toolkit());
  EXPECT_EQ(&first_ui.bios, &first.bios_video());
  EXPECT_EQ(&second_ui.g, &second.graphics());
  // Every main-menu item has its subsystem.
  for (const SubsystemEntry& entry : MainMenuSubsystems(first)) {
    EXPECT_TRUE(static_cast<bool>(entry));
  }
}

// One morv session started on a headless machine as the program starts one (the units
// that end with the run, graphics and devices after the switches), for drawing its
// screens.
class HeadlessMorv {
 public:
  explicit HeadlessMorv(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"morv", "--video=headless"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const host::CommandLine command_line =
        host::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    Ui& ui = session_.AttachPlatform(host::CreateHeadless(command_line.options));
    LoopFlags& loop = ui.loop();
    ui.host.SetCloseHandler([&loop] { loop.RequestClose(); });
    StartUnitsOnTheMachine(session_);
    std::ostringstream console;
    started_ = !StartGraphicsAndDevices(command_line, console, ui, session_.startup_text_mode());
  }
  bool started() const { return started_; }
  Ui& ui() { return session_.ui(); }
  Session& session() { return session_; }
  std::vector<uint8_t> Page(int page) {
    const gfx::Graphics& g = session_.graphics();
    const uint8_t* pixels = g.page_pixels(page);
    return std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(g.width()) * g.height());
  }

 private:
  Session session_;
  bool started_ = false;
};

// The steps each program takes, one at a time, so two programs can take turns.
using Step = void (*)(Ui& ui);
void MainScreen(Ui& ui) {
  ui.menu().marker_item = 1;
  ui.menu().current_item = 2;
  DrawMainScreen(ui);
}
void HighlightItem3(Ui& ui) {
  HighlightMenuItem(ui, 3, DescribeMainItem);
}
void MarkItem4(Ui& ui) {
  MarkMenuItem(ui, 4);
}
void WelcomeToSubsystem3(Ui& ui) {
  ShowSubsystemWelcome(ui, 3);
}

struct Pages {
  std::vector<uint8_t> page0, page1;
  bool operator==(const Pages&) const = default;
};

Pages PagesOf(HeadlessMorv& morv) {
  return {morv.Page(0), morv.Page(1)};
}

// Two programs on one thread, taking turns step by step: each draws its own screens,
// pixel for pixel what it draws alone, although one is a colour VGA screen and the other
// a monochrome Hercules one.
TEST(Session, TwoProgramsDrawTheirOwnScreensTakingTurnsOnOneThread) {
  const std::vector<std::string> colour = {"/NM"};
  const std::vector<std::string> hercules = {"--adapter=hercules", "/M"};
  const std::vector<Step> steps_a = {MainScreen, HighlightItem3, WelcomeToSubsystem3};
  const std::vector<Step> steps_b = {MainScreen, MarkItem4, HighlightItem3};

  Pages alone_a, alone_b;
  {
    HeadlessMorv a(colour);
    ASSERT_TRUE(a.started());
    for (Step step : steps_a) step(a.ui());
    alone_a = PagesOf(a);
  }
  {
    HeadlessMorv b(hercules);
    ASSERT_TRUE(b.started());
    for (Step step : steps_b) step(b.ui());
    alone_b = PagesOf(b);
  }
  ASSERT_NE(alone_a.page0.size(), alone_b.page0.size()) << "the two screens differ in size";

  HeadlessMorv a(colour), b(hercules);
  ASSERT_TRUE(a.started());
  ASSERT_TRUE(b.started());
  for (size_t i = 0; i < steps_a.size(); ++i) {
    steps_a[i](a.ui());
    steps_b[i](b.ui());
  }
  EXPECT_TRUE(PagesOf(a) == alone_a);
  EXPECT_TRUE(PagesOf(b) == alone_b);
}

// The teardown pictures the screen as it was last seen, the cursor included: the start-up's
// handler takes the picture before the mouse unit's, installed before it, hides the
// cursor.
TEST(Session, ItsTeardownPicturesTheLastScreenBeforeTheMouseUnitHidesTheCursor) {
  host::testing::TempDir dir("session_teardown");
  const std::string shot = dir.File("end.png");
  {
    HeadlessMorv morv({"--shot=" + shot});
    ASSERT_TRUE(morv.started());
    Ui& ui = morv.ui();
    ui.host.SetFrameSource(MakeDisplayFrameSource(ui, true));
    MainScreen(ui);
    SetMouseShape(ui, 1);
    SetMousePos(ui, 200, 100);  // hot spot (-1, -1): white at (202, 103)
    ShowMouse(ui);
    ASSERT_TRUE(MouseCursorVisible(ui));
    ASSERT_NE(ui.g.GetPixel(202, 103), gfx::kWhite) << "the page itself has no cursor";
  }
  const std::optional<host::PngImage> picture = host::ReadPng(shot);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->At(202, 103), gfx::kWhite);
}

// The teardown gives the machine back as the program found it: graphics closed, the
// start-up text mode in the BIOS byte, the mouse poll unhooked.
TEST(Session, ItsTeardownClosesGraphicsAndGoesBackToTheStartUpTextMode) {
  HeadlessMorv morv({});
  ASSERT_TRUE(morv.started());
  Session& session = morv.session();
  ASSERT_TRUE(session.graphics().initialized());
  ASSERT_EQ(session.bios_video().video_mode, kBiosModeEgaHigh);
  ASSERT_TRUE(MousePollInstalled(morv.ui()));
  session.exit_chain().Run();
  EXPECT_FALSE(session.graphics().initialized());
  EXPECT_EQ(session.bios_video().video_mode, kBiosModeColourText);
  EXPECT_FALSE(MousePollInstalled(morv.ui()));
}

}  // namespace
}  // namespace morv
