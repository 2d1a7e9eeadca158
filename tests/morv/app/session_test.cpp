// Sessions side by side: each Session has its own state, graphics context, toolkit, BIOS
// bytes, experiment, grid and tutorial state, and what one changes the other never sees,
// while both live and after one has ended.
#include "morv/app/session.h"

#include <gtest/gtest.h>

#include <string>

#include "morv/app/subsystems.h"
#include "morv/design/design_state.h"
#include "morv/sampling/sampling.h"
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
  for (const SubsystemEntry& entry : MainMenuSubsystems(first_ui, first)) {
    EXPECT_TRUE(static_cast<bool>(entry));
  }
}

}  // namespace
}  // namespace morv
