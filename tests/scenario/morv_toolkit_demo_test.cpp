// The toolkit demonstration of the real program (morv --demo=toolkit), run
// headless: the screen it builds and the quit question, read back from shots.
#include <gtest/gtest.h>

#include <string>

#include "host/png.h"
#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

using ToolkitDemo = MorvScenario;

TEST_F(ToolkitDemo, BuildsTheFiveAreaScreenAndAsksBeforeQuitting) {
  const std::string screen = root_ + "screen.png";
  const std::string question = root_ + "question.png";
  MorvRun run = Run({"--demo=toolkit"},
                    {"shot " + screen, "key Esc", "shot " + question, "key y", "wait 5000"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const auto shot = host::ReadPng(screen);
  ASSERT_TRUE(shot);
  struct Pixel {
    int x, y;
    uint8_t colour;
    const char* what;
  };
  const Pixel screen_pixels[] = {
      {0, 0, 15, "screen border"},           {5, 241, 11, "active frame on area 3"},
      {187, 4, 0, "no frame on area 2"},     {191, 100, 14, "outline of area 2's box"},
      {300, 100, 1, "fill of area 2's box"}, {639, 349, 15, "screen border, bottom right"},
  };
  for (const Pixel& p : screen_pixels) {
    EXPECT_EQ(shot->At(p.x, p.y), p.colour) << p.what;
  }

  // The question box is red with a white frame in the middle of the screen; the
  // answer YES ended the run with exit code 0 before the later script lines.
  const auto asked = host::ReadPng(question);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->At(319, 174 - 25 + 1), 15) << "the box's thick white frame";
  EXPECT_EQ(asked->At(250, 165), 4) << "the box's red fill";
}

}  // namespace
}  // namespace morv::scenario
