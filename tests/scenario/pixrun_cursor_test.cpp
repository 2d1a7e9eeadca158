// The cursor as lessons see it: xcr and ycr give the interpreter's own cursor (pixels in
// font mode; the write page's after TS p and TH), home and clear in font mode go to left
// x 8 and top x 8 in every mode, and a mode the display lacks changes nothing.
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

// A font of one-row glyphs: column step 6, line height 9 (so a row step of 9 for TS g),
// every glyph 4 pixels wide.
std::string TestFont() {
  std::string font(32 + 96 * 3, '\0');
  font[0] = 'f';
  font[2] = 6;
  font[3] = 9;
  font[4] = 2;
  font[5] = 1;
  for (int code = 32; code < 128; ++code) {
    font[32 + size_t(code - 32) * 3] = 4;
    font[32 + size_t(code - 32) * 3 + 1] = char(0x55);
  }
  return font;
}

// The lines that load font.bin into f$ and select it.
std::vector<std::string> WithFont(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after) {
  std::vector<std::string> lines = before;
  for (const char* line : {"D:f$(400)", "FX:font.bin", "FI:0,f$", "FX:", "NS:f$"}) {
    lines.push_back(line);
  }
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

struct CursorCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> rows;  // the rows that are not blank at the end
};

void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << c.name;
}

class CursorLessons : public PixrunScenario, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorLessons, ShowTheCursorTheLessonHas) {
  const CursorCase& c = GetParam();
  std::ofstream(File("font.bin"), std::ios::binary) << TestFont();
  WriteLesson("LESSON", c.lines);
  RunResult run = RunLesson("LESSON", "");
  ASSERT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  EXPECT_EQ(NonBlankRows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, CursorLessons,
    ::testing::Values(
        // Font mode: five column steps of 6 and five row steps of 9, in pixels.
        CursorCase{"PixelsInFontMode",
                   WithFont({"TS:m4"}, {"TS:g5,5", "C:x=xcr(0);y=ycr(0)", "TS:m3", "T:#x  #y"}),
                   {"30 45"}},
        // Clear (TX) and home in mode 16: the window's top row times 8, not times 14.
        CursorCase{"ClearInFontModeOfMode16",
                   WithFont({"TS:m16", "TS:v2,79,3,24"},
                            {"TXH:", "C:x=xcr(0);y=ycr(0)", "TS:m3", "T:#x  #y"}),
                   {"16 24"}},
        // Text written on a page not on show: the cursor is that page's.
        CursorCase{
            "WritePageAfterTsP",
            {"TS:m3", "TS:p0,1", "TH:abcde", "C:x=xcr(0);y=ycr(0)", "TS:p0;g0,0", "T:#x  #y"},
            {"5 0"}},
        CursorCase{"AfterTh", {"TS:m3", "TH:abcde", "C:x=xcr(0)", "T:", "T:#x"}, {"abcde", "5"}},
        // Mode 8 is none of this display's: mode, window and columns stay.
        CursorCase{"UnsupportedModeChangesNothing",
                   {"TS:m3", "TS:v0,79,2,24", "TS:m8", "C:m=mod(0)", "T:mode #m",
                    "T:" + std::string(60, 'x')},
                   {"mode 3", std::string(60, 'x')}}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
