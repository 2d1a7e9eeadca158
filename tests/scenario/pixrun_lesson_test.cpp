// The lesson on sampling error that ships (lessons/SAMPLING.PIL, packed by the build), run
// as a student would: right, wrong and misspelt answers, what the screen shows and what
// the record file keeps.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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
  std::vector<std::string> Run(const std::vector<std::string>& script, int seed = 7) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    std::remove(File("sampling.rec").c_str());
    RunResult result =
        Pixrun({"--text-dump=dump.txt", "--shot=shot.png", "--seed=" + std::to_string(seed),
                std::string(SHIPPED_LESSONS_DIR) + "/SAMPLING"},
               text);
    EXPECT_EQ(result.exit_code, 0) << host::testing::Describe(result);
    return NonBlankRows();
  }
  // The record's lines; without the lines of the sampling runs unless asked for.
  std::vector<std::string> Record(bool with_samples = false) {
    std::vector<std::string> lines;
    std::string text = TextOf("sampling.rec");
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      std::string line = text.substr(start, end - start);
      if (with_samples || line.rfind("samples of ", 0) != 0) lines.push_back(line);
    }
    return lines;
  }
  // The average miss the record gives for the samples of `n` (-1 when it has none).
  double AverageMiss(int n) {
    const std::string prefix = "samples of " + std::to_string(n) + " missed by ";
    for (const std::string& line : Record(true)) {
      if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    }
    return -1;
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
      kLetItDraw,     kGoOn,       kGoOn,  // the samples of 9, not every time
      "text flase",   "key Enter", kGoOn,  // misspelt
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
  // The sampling runs are recorded too.
  EXPECT_GT(AverageMiss(4), 0);
  EXPECT_GT(AverageMiss(9), 0);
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
      kLetItDraw,  kGoOn,       kGoOn,                         // the samples of 9, not every time
      "text true", "key Enter", "text yes",      "key Enter",  //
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
      "text Ann",  "key Enter",      kGoOn,  //
      "text all",  "key Enter",      kGoOn,  //
      "text 3",    "key Enter",      kGoOn,  //
      "text -0.2", "key Enter",      kGoOn,  //
      kLetItDraw,  "shot shot4.png",         // the samples of 4
      kGoOn,       "text shrink",    "key Enter", kGoOn,
      kLetItDraw,  // the samples of 9, in the run's last shot
  });
  // The picture (320 x 200): eight bars of 30 pixels from x = 16, one every 36 pixels, a
  // block of 2 pixels (and a gap of 1) for each sample, up from the axis at y = 151; the
  // population mean 3.2 a line at x = 174 over them. Every sample has its block, also
  // when all 40 fall in one range (as the samples of 9 do: 27/9 to 31/9).
  for (const char* file : {"shot4.png", "shot.png"}) {
    std::optional<host::PngImage> shot = Shot(file);
    ASSERT_TRUE(shot) << file;
    ASSERT_EQ(shot->width, 320);
    int background = shot->At(4, 100);
    int axis = shot->At(100, 151);
    int mean_line = shot->At(174, 30);
    EXPECT_NE(axis, background) << file;
    EXPECT_NE(mean_line, background) << file;
    EXPECT_EQ(shot->At(174, 140), mean_line) << file;
    int bar = -1;
    int total = 0;
    for (int range = 0; range < 8; ++range) {
      int x = 16 + 36 * range + 5;
      int filled = 0;
      for (int y = 28; y <= 150; ++y) {
        int colour = shot->At(x, y);
        if (colour == background) continue;
        if (bar < 0) bar = colour;
        EXPECT_EQ(colour, bar) << file << " range " << range << " y " << y;
        ++filled;
      }
      EXPECT_EQ(filled % 2, 0) << file << " range " << range;
      total += filled / 2;
    }
    EXPECT_EQ(total, 40) << file;
  }
}

// Answers as students write them: worked answers with the right result are right, words
// are matched whole, and the wrong answers are looked for first (an answer that names the
// 4 asked households is the sample, even when it also says 10 or "all").
TEST_F(ShippedLesson, WorkedAnswersAndWholeWordsAreJudgedAsMeant) {
  struct Case {
    std::vector<std::string> script;  // after the name and up to the last answer
    std::vector<std::string> record;  // the answer lines
  } cases[] = {
      {{"text the 4 out of 10",
        "key Enter",
        "text not all, only the 4 we asked",
        "key Enter",
        kGoOn,
        "text 12/4=3",
        "key Enter",
        kGoOn,
        "text 3-3.2=-0.2",
        "key Enter",
        kGoOn,
        kLetItDraw,
        kGoOn,
        "text more or less the same",
        "key Enter",
        "text they shrink",
        "key Enter",
        kGoOn,
        kLetItDraw,
        kGoOn,
        kGoOn,
        "text not true",
        "key Enter"},
       {"q1 population: not all, only the 4 we asked - wrong",
        "q2 sample mean: 12/4=3 - right, try 1", "q3 sampling error: 3-3.2=-0.2 - right, try 1",
        "q4 bigger samples: they shrink - right, try 2",
        "q5 true or false: not true - right, try 1"}},
      {{"text everyone in the town",
        "key Enter",
        kGoOn,
        "text 12 / 4 = 3",
        "key Enter",
        kGoOn,
        "text - 0.2",
        "key Enter",
        kGoOn,
        kLetItDraw,
        kGoOn,
        "text more",
        "key Enter",
        "text less",
        "key Enter",
        kGoOn,
        kLetItDraw,
        kGoOn,
        kGoOn,
        "text true",
        "key Enter",
        "text not false",
        "key Enter"},
       {"q1 population: everyone in the town - right, try 1",
        "q2 sample mean: 12 / 4 = 3 - right, try 1", "q3 sampling error: - 0.2 - right, try 1",
        "q4 bigger samples: less - right, try 2", "q5 true or false: not false - wrong"}},
      {{"text all 10", "key Enter", kGoOn, "text 3/4", "key Enter", "text 3.0", "key Enter", kGoOn,
        "text 3.2-3=0.2", "key Enter", "text 0.2", "key Enter", kGoOn},
       {"q1 population: all 10 - right, try 1", "q2 sample mean: 3.0 - right, try 2",
        "q3 sampling error: 0.2 - wrong"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = {"text Ann", "key Enter", kGoOn};
    script.insert(script.end(), c.script.begin(), c.script.end());
    Run(script);
    std::vector<std::string> record = Record();
    ASSERT_FALSE(record.empty());
    record.erase(record.begin());  // the student's name
    if (!record.empty() && record.back().rfind("score: ", 0) == 0) record.pop_back();
    EXPECT_EQ(record, c.record) << c.script.front();
  }
}

TEST_F(ShippedLesson, WellDoneOnlyForAGoodScore) {
  std::vector<std::string> rows = Run({
      "text Ann", "key Enter", kGoOn,                             //
      "text 4",   "key Enter", "text 4",    "key Enter",  kGoOn,  // wrong twice
      "text 4",   "key Enter", "text 4",    "key Enter",  kGoOn,  //
      "text 1",   "key Enter", "text 1",    "key Enter",  kGoOn,  //
      kLetItDraw, kGoOn,       "text grow", "key Enter",  "text grow", "key Enter", kGoOn,  //
      kLetItDraw, kGoOn,       kGoOn,       "text false", "key Enter", kGoOn,  // one right
  });
  EXPECT_EQ(Record().back(), "score: 1 of 5");
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "  You got 1 of 5 questions right, Ann. Read the summary once more."),
            rows.end());
  for (const std::string& row : rows) EXPECT_EQ(row.find("Well done"), std::string::npos) << row;
}

// One answer to one question, as students write them: in capitals, with a full stop or
// a comma after the word, with extra words that deny the other choice, with a decimal
// comma, a fraction, "minus", or a worked sum. Right: taken at the first try (the record
// keeps it as typed); Nearly: the sign of question 3 is named; Wrong: the question's hint
// and its second try.
enum class Verdict { Right, Nearly, Wrong };

struct AnswerCase {
  int question;
  const char* answer;
  Verdict verdict;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << "question " << c.question << ": \"" << c.answer << "\"";
}

std::string AnswerCaseName(const ::testing::TestParamInfo<AnswerCase>& info) {
  std::string name = "Q" + std::to_string(info.param.question) + "_";
  for (const char* c = info.param.answer; *c != '\0'; ++c) {
    const char ch = *c;
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += ch;
    } else if (ch == ' ') {
      name += '_';
    } else if (ch == ',') {
      name += "comma";
    } else if (ch == '.') {
      name += "point";
    } else if (ch == '/') {
      name += "over";
    } else if (ch == '-') {
      name += "dash";
    } else if (ch == '=') {
      name += "is";
    }
  }
  return name;
}

class ShippedLessonAnswers : public ShippedLesson,
                             public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ShippedLessonAnswers, AreJudgedAsMeant) {
  const AnswerCase& c = GetParam();
  // Right answers up to the question asked, then the answer.
  const std::vector<std::vector<std::string>> before = {
      {"text all", "key Enter", kGoOn},
      {"text 3", "key Enter", kGoOn},
      {"text -0.2", "key Enter", kGoOn, kLetItDraw, kGoOn},
      {"text shrink", "key Enter", kGoOn, kLetItDraw, kGoOn, kGoOn},
  };
  std::vector<std::string> script = {"text Ann", "key Enter", kGoOn};
  for (int q = 1; q < c.question; ++q) {
    script.insert(script.end(), before[size_t(q - 1)].begin(), before[size_t(q - 1)].end());
  }
  script.push_back(std::string("text ") + c.answer);
  script.push_back("key Enter");
  std::vector<std::string> rows = Run(script);
  const std::vector<std::string> record = Record();
  ASSERT_EQ(record.size(), size_t(c.question) + (c.verdict == Verdict::Right ? 1 : 0));
  std::string lower = c.answer;
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const bool nearly = std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
    return row.find("Nearly:") != std::string::npos;
  });
  switch (c.verdict) {
    case Verdict::Right:
      EXPECT_NE(record.back().find(": " + lower + " - right, try 1"), std::string::npos)
          << record.back();
      break;
    case Verdict::Nearly:
    case Verdict::Wrong:
      // The run ends at the second try: no line for this question yet.
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.back(), "  Try again:");
      EXPECT_EQ(nearly, c.verdict == Verdict::Nearly);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Students, ShippedLessonAnswers,
    ::testing::Values(
        AnswerCase{1, "all 10", Verdict::Right}, AnswerCase{1, "ALL 10", Verdict::Right},
        AnswerCase{1, "All ten households", Verdict::Right}, AnswerCase{1, "10", Verdict::Right},
        AnswerCase{1, "ten.", Verdict::Right}, AnswerCase{1, "the town", Verdict::Right},
        AnswerCase{1, "everyone", Verdict::Right}, AnswerCase{1, "the whole town", Verdict::Right},
        AnswerCase{1, "all 10 households, not only the 4 we asked", Verdict::Right},
        AnswerCase{1, "all 10, not just the 4", Verdict::Right},
        AnswerCase{1, "not the 4 but all 10", Verdict::Right},
        AnswerCase{1, "all 10 not the sample", Verdict::Right},
        AnswerCase{1, "all ten, not the four", Verdict::Right},
        AnswerCase{1, "all 10 households of the town?", Verdict::Right},
        AnswerCase{1, "the 4 households we asked", Verdict::Wrong},
        AnswerCase{1, "4", Verdict::Wrong}, AnswerCase{1, "the four", Verdict::Wrong},
        AnswerCase{1, "the sample", Verdict::Wrong},
        AnswerCase{1, "the 4, not all 10", Verdict::Wrong},
        AnswerCase{1, "not all, only the 4", Verdict::Wrong},
        AnswerCase{1, "the 4 out of 10", Verdict::Wrong},
        AnswerCase{1, "the 4 or all 10", Verdict::Wrong}, AnswerCase{1, "both", Verdict::Wrong},
        AnswerCase{2, "3", Verdict::Right}, AnswerCase{2, "3.0", Verdict::Right},
        AnswerCase{2, "3,0", Verdict::Right}, AnswerCase{2, "Three", Verdict::Right},
        AnswerCase{2, "3 people", Verdict::Right}, AnswerCase{2, "12/4", Verdict::Right},
        AnswerCase{2, "12/4=3", Verdict::Right}, AnswerCase{2, "12 / 4 = 3", Verdict::Right},
        AnswerCase{2, "3 (12/4)", Verdict::Right}, AnswerCase{2, "about 3", Verdict::Right},
        AnswerCase{2, "3,2", Verdict::Wrong}, AnswerCase{2, "3.2", Verdict::Wrong},
        AnswerCase{2, "3/4", Verdict::Wrong}, AnswerCase{2, "4", Verdict::Wrong},
        AnswerCase{2, "three point two", Verdict::Wrong}, AnswerCase{2, "12", Verdict::Wrong},
        AnswerCase{3, "-0.2", Verdict::Right}, AnswerCase{3, "-.2", Verdict::Right},
        AnswerCase{3, "- 0.2", Verdict::Right}, AnswerCase{3, "-0,2", Verdict::Right},
        AnswerCase{3, "-1/5", Verdict::Right}, AnswerCase{3, "- 1/5", Verdict::Right},
        AnswerCase{3, "-2/10", Verdict::Right}, AnswerCase{3, "minus 0.2", Verdict::Right},
        AnswerCase{3, "Minus .2", Verdict::Right}, AnswerCase{3, "negative 0.2", Verdict::Right},
        AnswerCase{3, "3-3.2=-0.2", Verdict::Right},
        AnswerCase{3, "3 - 3,2 = -0,2", Verdict::Right},
        AnswerCase{3, "-0.2 people", Verdict::Right}, AnswerCase{3, "0.2", Verdict::Nearly},
        AnswerCase{3, ".2", Verdict::Nearly}, AnswerCase{3, "0,2", Verdict::Nearly},
        AnswerCase{3, "1/5", Verdict::Nearly}, AnswerCase{3, "0.2 too low", Verdict::Nearly},
        AnswerCase{3, "3.2-3=0.2", Verdict::Nearly}, AnswerCase{3, "-2", Verdict::Wrong},
        AnswerCase{3, "-0.02", Verdict::Wrong}, AnswerCase{3, "3", Verdict::Wrong},
        AnswerCase{4, "shrink", Verdict::Right}, AnswerCase{4, "Shrink.", Verdict::Right},
        AnswerCase{4, "they get smaller with more households", Verdict::Right},
        AnswerCase{4, "shrink, not grow", Verdict::Right},
        AnswerCase{4, "they don't grow, they shrink", Verdict::Right},
        AnswerCase{4, "less.", Verdict::Right}, AnswerCase{4, "go down.", Verdict::Right},
        AnswerCase{4, "they reduce", Verdict::Right},
        AnswerCase{4, "more accurate", Verdict::Right},
        AnswerCase{4, "closer to 3.2", Verdict::Right},
        AnswerCase{4, "smaller errors with bigger samples", Verdict::Right},
        AnswerCase{4, "they grow smaller", Verdict::Right},
        AnswerCase{4, "smallar", Verdict::Right}, AnswerCase{4, "grow", Verdict::Wrong},
        AnswerCase{4, "bigger", Verdict::Wrong}, AnswerCase{4, "more", Verdict::Wrong},
        AnswerCase{4, "more or less", Verdict::Wrong},
        AnswerCase{4, "more or less the same", Verdict::Wrong},
        AnswerCase{4, "stay the same", Verdict::Wrong},
        AnswerCase{4, "it doesn't shrink", Verdict::Wrong},
        AnswerCase{4, "not smaller", Verdict::Wrong},
        AnswerCase{4, "less accurate", Verdict::Wrong},
        AnswerCase{4, "more, not less", Verdict::Wrong},
        AnswerCase{4, "grow or shrink", Verdict::Wrong},
        AnswerCase{4, "they increase", Verdict::Wrong}, AnswerCase{5, "false", Verdict::Right},
        AnswerCase{5, "False.", Verdict::Right}, AnswerCase{5, "F", Verdict::Right},
        AnswerCase{5, "No.", Verdict::Right}, AnswerCase{5, "No, chance", Verdict::Right},
        AnswerCase{5, "wrong.", Verdict::Right}, AnswerCase{5, "not true", Verdict::Right},
        AnswerCase{5, "not necessarily", Verdict::Right},
        AnswerCase{5, "no, not always", Verdict::Right}, AnswerCase{5, "flase", Verdict::Right},
        AnswerCase{5, "it's false", Verdict::Right}, AnswerCase{5, "true", Verdict::Wrong},
        AnswerCase{5, "Yes.", Verdict::Wrong}, AnswerCase{5, "not false", Verdict::Wrong},
        AnswerCase{5, "true or false", Verdict::Wrong}, AnswerCase{5, "T", Verdict::Wrong},
        AnswerCase{5, "TRUE", Verdict::Wrong}),
    AnswerCaseName);

// The samples are drawn without replacement, as the worked example's distinct households
// are: a sample of 9 then leaves out one household, so it misses 3.2 by |3.2 - v| / 9 for
// the v left out, at most 2.2 / 9 (samples drawn with replacement would miss by 0.33 on
// average). Over many runs the average misses come to the exact values of the design.
TEST_F(ShippedLesson, SamplesAreDrawnWithoutReplacementWithTheDesignsAverageMiss) {
  const std::vector<int> town = {1, 2, 2, 3, 3, 3, 4, 4, 5, 5};
  // The exact mean and spread of the miss of a sample of 4 and of 9, over all samples.
  auto miss_of = [&](int n, double* mean, double* spread) {
    double sum = 0, sum_squares = 0;
    int count = 0;
    for (int mask = 0; mask < 1 << 10; ++mask) {
      if (__builtin_popcount(unsigned(mask)) != n) continue;
      int people = 0;
      for (int h = 0; h < 10; ++h) people += (mask >> h & 1) ? town[size_t(h)] : 0;
      double miss = std::abs(double(people) / n - 3.2);
      sum += miss;
      sum_squares += miss * miss;
      ++count;
    }
    *mean = sum / count;
    *spread = std::sqrt(sum_squares / count - *mean * *mean);
  };
  double mean4 = 0, spread4 = 0, mean9 = 0, spread9 = 0;
  miss_of(4, &mean4, &spread4);
  miss_of(9, &mean9, &spread9);
  constexpr int kRuns = 24;
  double total4 = 0, total9 = 0;
  for (int seed = 1; seed <= kRuns; ++seed) {
    Run({"text Ann", "key Enter", kGoOn, "text all", "key Enter", kGoOn, "text 3", "key Enter",
         kGoOn, "text -0.2", "key Enter", kGoOn, kLetItDraw, kGoOn, "text shrink", "key Enter",
         kGoOn, kLetItDraw},
        seed);
    double miss4 = AverageMiss(4), miss9 = AverageMiss(9);
    ASSERT_GE(miss4, 0) << seed;
    ASSERT_GE(miss9, 0) << seed;
    EXPECT_LE(miss9, 2.2 / 9 + 0.005) << seed;  // two decimals shown
    total4 += miss4;
    total9 += miss9;
  }
  // Four standard errors of the mean of kRuns x 40 samples, and the rounding.
  const double samples = kRuns * 40.0;
  EXPECT_NEAR(total4 / kRuns, mean4, 4 * spread4 / std::sqrt(samples) + 0.005);
  EXPECT_NEAR(total9 / kRuns, mean9, 4 * spread9 / std::sqrt(samples) + 0.005);
}

// The text cursor shows where the answer goes (the screen was set up with it hidden).
TEST_F(ShippedLesson, TheCursorIsShownAtTheAnswer) {
  Run({"text Ann"});  // the run ends at the name's prompt
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  // 80 x 25 cells; the prompt "  First, what is your name? " on row 5, then Ann: the
  // cursor is in column 31, an underline at the foot of its cell.
  const int cell_w = shot->width / 80, cell_h = shot->height / 25;
  const int background = shot->At(0, 0);
  int underline = 0;
  for (int y = 5 * cell_h + cell_h / 2; y < 6 * cell_h; ++y) {
    underline += shot->At(31 * cell_w + cell_w / 2, y) != background;
  }
  EXPECT_GT(underline, 0);
}

}  // namespace
}  // namespace scenario
