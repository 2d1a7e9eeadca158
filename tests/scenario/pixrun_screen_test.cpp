// TS through the real programs: each lesson is packed and run with --text-dump (the
// screen's rows) or --shot (its pixels), so windows, boxes, positioned text, modes and
// colours are checked as shown.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class ScreenRun : public PixrunScenario {
 protected:
  // Writes LESSON.PIL, packs it and runs LESSON.PIX; `extra` are more pixrun options.
  void Run(const std::vector<std::string>& lines, const std::vector<std::string>& extra = {}) {
    WriteLesson("LESSON", lines);
    RunResult run = RunLesson("LESSON", "", extra);
    ASSERT_EQ(run.exit_code, 0) << host::testing::Describe(run);
    ASSERT_FALSE(run.timed_out);
  }
};

struct LessonCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::pair<int, std::string>> rows;  // row number and its text
};

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const LessonCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenLessons : public ScreenRun, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(ScreenLessons, ShowTheExpectedRows) {
  const LessonCase& c = GetParam();
  Run(c.lines);
  std::vector<std::string> rows = DumpRows();
  ASSERT_EQ(rows.size(), 25u);
  for (const auto& [row, text] : c.rows) EXPECT_EQ(rows[size_t(row)], text) << "row " << row;
}

const std::string k30 = "abcdefghijklmnopqrstuvwxyz0123";

INSTANTIATE_TEST_SUITE_P(
    Lessons, ScreenLessons,
    ::testing::Values(
        // The window wraps at column 20; TS:v swaps back to the whole screen and its cursor.
        LessonCase{"window",
                   {"TS:v5,20,3,10", "T:" + k30, "TS:v", "T:full"},
                   {{0, "full"}, {3, "     abcdefghijklmnop"}, {4, "     qrstuvwxyz0123"}}},
        // Only the window's rows scroll: the new line after "three" scrolls it too.
        LessonCase{"window_scroll",
                   {"T:top", "TS:v5,20,3,4", "T:one", "T:two", "T:three", "TS:g0,0;a!"},
                   {{0, "top"}, {3, "     !hree"}, {4, ""}, {5, ""}}},
        LessonCase{
            "frame",
            {"TS:g2,1;r1,10,5"},
            {{1, "  ┌────────┐"}, {2, "  │        │"}, {4, "  │        │"}, {5, "  └────────┘"}}},
        LessonCase{"bar_and_line",
                   {"TS:g0,0;r1,1,3;g3,0;r2,10,1"},
                   {{0, "│  ══════════"}, {1, "│"}, {2, "│"}, {3, ""}}},
        LessonCase{
            "text_at_corner", {"TS:g0,0;aHello/World;*3(w r);a!"}, {{0, "Hel!o"}, {1, "World"}}},
        LessonCase{"mode3_80_columns", {"TS:m3", "T:" + k30 + k30}, {{0, k30 + k30}, {1, ""}}},
        LessonCase{"mode7_40_columns",
                   {"TS:m7", "T:" + k30 + k30},
                   {{0, k30 + "abcdefghij"}, {1, "klmnopqrstuvwxyz0123"}}},
        // Modifier H: running past the bottom row overwrites it instead of scrolling.
        LessonCase{"held_bottom",
                   {"T:top", "TS:g0,24", "TH:" + k30 + k30},
                   {{0, "top"}, {24, "klmnopqrstuvwxyz0123uvwxyz0123abcdefghij"}}},
        // The sub-commands before the bad letter took effect.
        LessonCase{
            "stntax",
            {"TS:g0,10;aok;w x", "T:not run"},
            {{10, "ok"}, {11, "stntax error in following line:"}, {12, "TS:g0,10;aok;w x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// TS:e1 clears the window to background 1; the text after it keeps that background.
TEST_F(ScreenRun, ClearToBackgroundShowsInTheShot) {
  Run({"TS:e1;f14", "T:A"}, {"--shot=shot.png"});
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  // Mode 0: 40 cells of 16 x 16 pixels a row.
  std::set<int> first_cell, far_cell;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      first_cell.insert(shot->At(x, y));
      far_cell.insert(shot->At(600 + x, 300 + y));
    }
  }
  EXPECT_EQ(first_cell, (std::set<int>{1, 14}));
  EXPECT_EQ(far_cell, (std::set<int>{1}));
}

}  // namespace
}  // namespace scenario
