// Two program states side by side: each Session has its own state, graphics context,
// toolkit, experiment, grid and tutorial state, and ending the newer one brings the older
// one back untouched.
#include "morv/app/session.h"

#include <gtest/gtest.h>

#include "morv/base/program_state.h"
#include "morv/design/design_state.h"
#include "morv/sampling/sampling.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/toolkit_state.h"
#include "morv/views/grid.h"

namespace morv {
namespace {

// Starts the bound graphics context and marks one pixel with `colour`.
void MarkPixel(int colour) {
  gfx::Graphics& g = gfx::G();
  g.SetDetectedAdapter(host::Adapter::Vga);
  gfx::Driver driver = gfx::Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  g.PutPixel(10, 20, colour);
}

// Changes every part of the bound session away from its defaults.
void ChangeEverything(uint8_t menu_kind, int colour) {
  Menu().menu_kind = menu_kind;
  Loop().leave_menu = true;
  Setup().music = 1;
  State().work_dir = "/work/" + std::to_string(menu_kind) + "/";
  SharedExperiment().samples_drawn = menu_kind * 100;
  Grid().common_scale = menu_kind;
  Design().sample_boxes[1] = menu_kind;
  MarkPixel(colour);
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
  ChangeEverything(2, 14);
  ProgramState* const first_state = &State();
  EXPECT_EQ(first_state, &first.state());
  {
    Session second;
    // The newer session starts fresh.
    EXPECT_EQ(&State(), &second.state());
    EXPECT_EQ(Menu().menu_kind, 0);
    EXPECT_FALSE(Loop().leave_menu);
    EXPECT_EQ(morv::Setup().music, 0);
    EXPECT_EQ(State().work_dir, "");
    EXPECT_EQ(SharedExperiment().samples_drawn, 0);
    EXPECT_EQ(Grid().common_scale, 1);
    EXPECT_EQ(Design().sample_boxes[1], 0);
    EXPECT_FALSE(gfx::G().initialized());
    EXPECT_EQ(State().main_menu_entries, MainMenuSubsystems());
    ChangeEverything(3, 9);
    EXPECT_EQ(gfx::G().GetPixel(10, 20), 9);
  }
  // The older one is bound again, as it was.
  EXPECT_EQ(&State(), first_state);
  EXPECT_EQ(Menu().menu_kind, 2);
  EXPECT_TRUE(Loop().leave_menu);
  EXPECT_EQ(morv::Setup().music, 1);
  EXPECT_EQ(State().work_dir, "/work/2/");
  EXPECT_EQ(SharedExperiment().samples_drawn, 200);
  EXPECT_EQ(Grid().common_scale, 2);
  EXPECT_EQ(Design().sample_boxes[1], 2);
  EXPECT_EQ(gfx::G().GetPixel(10, 20), 14);
  gfx::G().CloseGraph();
}

}  // namespace
}  // namespace morv
