// The lesson on sampling error that ships (lessons/SAMPLING.PIL, packed by the build), run
// as a student would: right, wrong and misspelt answers, what the screen shows and what
// the record file keeps.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class ShippedLesson : public PixrunScenario {
 protected:
  // The script's lines joined; `wait` lines give the histograms time to grow (keys typed
  // while they are drawn would be typed too early, and thrown away by the next answer).
  std::vector<std::string> Run(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    RunResult result = Pixrun({"--text-dump=dump.txt", "--shot=shot.png", "--seed=7",
                               std::string(SHIPPED_LESSONS_DIR) + "/SAMPLING"},
                              text);
    EXPECT_EQ(result.exit_code, 0) << host::testing::Describe(result);
    return NonBlankRows();
  }
  std::vector<std::string> Record() {
    std::vector<std::string> lines;
    std::string text = TextOf("sampling.rec");
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
};

constexpr const char* kGoOn = "key Space";
constexpr const char* kLetItDraw = "wait 3000";

TEST_F(ShippedLesson, RightAtOnceOrAtTheSecondTryAndMisspeltAnswersAccepted) {
  std::vector<std::string> rows = Run({
      "text Ann",     "key Enter", kGoOn,                              // the name
      "text the 4",   "key Enter", "text all 10", "key Enter", kGoOn,  // wrong, then right
      "text 3",       "key Enter", kGoOn,                              // right
      "text 0.2",     "key Enter", "text -.2",    "key Enter", kGoOn,  // sign, then right
      kLetItDraw,     kGoOn,                                           // the samples of 4
      "text smallar", "key Enter", kGoOn,                              // misspelt
      kLetItDraw,     kGoOn,                                           // the samples of 9
      "text flase",   "key Enter", kGoOn,                              // misspelt
  });
  EXPECT_EQ(Record(), (std::vector<std::string>{
                          "student: Ann",
                          "q1 population: all 10 - right, try 2",
                          "q2 sample mean: 3 - right, try 1",
                          "q3 sampling error: -.2 - right, try 2",
                          "q4 bigger samples: smallar - right, try 1",
                          "q5 true or false: flase - right, try 1",
                          "score: 5 of 5",
                      }));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "  Summary");
  EXPECT_EQ(rows[rows.size() - 3], "  You got 5 of 5 questions right, Ann. Well done!");
  // Bigger samples miss by less on average, not every time.
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "    scatter less: their sampling errors are smaller on average."),
            rows.end());
}

TEST_F(ShippedLesson, WrongAnswersTwiceAreExplainedAndRecorded) {
  std::vector<std::string> rows = Run({
      "key Enter", kGoOn,                                             // no name
      "text 4",    "key Enter", "text the four", "key Enter", kGoOn,  // wrong twice each
      "text 12",   "key Enter", "text 4",        "key Enter", kGoOn,  //
      "text 3.2",  "key Enter", "text 1",        "key Enter", kGoOn,  //
      kLetItDraw,  kGoOn,                                             // the samples of 4
      "text grow", "key Enter", "text bigger",   "key Enter", kGoOn,  //
      kLetItDraw,  kGoOn,                                             // the samples of 9
      "text true", "key Enter", "text yes",      "key Enter",         //
  });
  EXPECT_EQ(Record(), (std::vector<std::string>{
                          "student: friend",
                          "q1 population: the four - wrong",
                          "q2 sample mean: 4 - wrong",
                          "q3 sampling error: 1 - wrong",
                          "q4 bigger samples: bigger - wrong",
                          "q5 true or false: yes - wrong",
                      }));
  // The script ends at the last question's explanation: the run ends there.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "  One last question",
                      "  Question 5. True or false: when a sample mean differs from the",
                      "  population mean, the survey must have been done badly. true",
                      "  Think again: could two careful surveys pick different households?",
                      "  Try again: yes",
                      "  False. Even a carefully picked sample usually misses a little, by chance.",
                      "  Press any key to go on.",
                  }));
}

TEST_F(ShippedLesson, HistogramOfFortySampleMeansAroundThePopulationMean) {
  Run({
      "text Ann", "key Enter", kGoOn,   //
      "text all", "key Enter", kGoOn,   //
      "text 3", "key Enter", kGoOn,     //
      "text -0.2", "key Enter", kGoOn,  //
      kLetItDraw,                       // the samples of 4
  });
  // The picture (320 x 200): eight bars of 30 pixels from x = 16, one every 36 pixels, a
  // block of 3 pixels (and a gap of 1) for each sample, up from the axis at y = 151; the
  // population mean 3.2 a line at x = 174 over them.
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 320);
  int background = shot->At(4, 100);
  int axis = shot->At(100, 151);
  int mean_line = shot->At(174, 30);
  EXPECT_NE(axis, background);
  EXPECT_NE(mean_line, background);
  EXPECT_EQ(shot->At(174, 140), mean_line);
  int bar = -1;
  int total = 0;
  for (int range = 0; range < 8; ++range) {
    int x = 16 + 36 * range + 5;
    int filled = 0;
    for (int y = 28; y <= 150; ++y) {
      int colour = shot->At(x, y);
      if (colour == background) continue;
      if (bar < 0) bar = colour;
      EXPECT_EQ(colour, bar) << "range " << range << " y " << y;
      ++filled;
    }
    EXPECT_EQ(filled % 3, 0) << "range " << range;
    total += filled / 3;
  }
  EXPECT_EQ(total, 40);
}

}  // namespace
}  // namespace scenario
