// The second lesson that ships (lessons/RANDOM.PIL, packed by the build): why a sample
// must be random. Run as a student would (right, wrong and misspelt answers, the record
// file), its two pictures read off the shots, and its statistics checked against the
// households it lists.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

constexpr const char* kGoOn = "key Space";
// The 40 samples of a picture are drawn with a short delay each: keys typed before the
// picture is done would be thrown away by the next answer.
constexpr const char* kLetItDraw = "wait 4000";

class RandomLesson : public PixrunScenario {
 protected:
  std::vector<std::string> Run(const std::vector<std::string>& script, int seed = 7) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    RunResult result =
        Pixrun({"--text-dump=dump.txt", "--shot=shot.png", "--seed=" + std::to_string(seed),
                std::string(SHIPPED_LESSONS_DIR) + "/RANDOM"},
               text);
    EXPECT_EQ(result.exit_code, 0) << host::testing::Describe(result);
    EXPECT_EQ(result.err, "");
    return NonBlankRows();
  }
  std::vector<std::string> Record() { return LinesOf("random.rec"); }
};

// Up to the first picture and its question.
const std::vector<std::string> kToTheFirstPicture = {
    "text Ann",     "key Enter", kGoOn,  // the name, the town
    "text too low", "key Enter", kGoOn, kLetItDraw,
};

TEST_F(RandomLesson, RightAtOnceOrAtTheSecondTryAndMisspeltAnswersAccepted) {
  std::vector<std::string> rows = Run({
      "text Ann",
      "key Enter",
      kGoOn,  // the name
      "text about right",
      "key Enter",
      "text lower",
      "key Enter",
      kGoOn,  // wrong, then right
      kLetItDraw,
      kGoOn,  // convenience means
      "text -1.125",
      "key Enter",
      kGoOn,  // right
      "text nevre",
      "key Enter",
      kGoOn,  // misspelt
      kGoOn,
      kLetItDraw,
      kGoOn,  // random means
      "text randon",
      "key Enter",
      kGoOn,  // misspelt
  });
  EXPECT_EQ(Record(), (std::vector<std::string>{
                          "student: Ann",
                          "q1 convenience sample: lower - right, try 2",
                          "q2 bias: -1.125 - right, try 1",
                          "q3 bigger sample: nevre - right, try 1",
                          "q4 centred: randon - right, try 1",
                          "score: 4 of 4",
                      }));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "  Summary");
  EXPECT_EQ(rows[rows.size() - 3], "  You got 4 of 4 questions right, Ann. Well done!");
}

TEST_F(RandomLesson, WrongAnswersAreCheckedFirstExplainedAndRecorded) {
  // "not low" holds the right word, "higher" the wrong one: the wrong one is seen first.
  std::vector<std::string> rows = Run({
      "key Enter",
      kGoOn,  // no name
      "text too high",
      "key Enter",
      "text lower or higher",
      "key Enter",
      kGoOn,  //
      kLetItDraw,
      kGoOn,  //
      "text 1.125",
      "key Enter",
      "text 3",
      "key Enter",
      kGoOn,  // sign, then
      "text yes",
      "key Enter",
      "text sure no",
      "key Enter",
      kGoOn,  //
      kGoOn,
      kLetItDraw,
      kGoOn,  //
      "text convenience",
      "key Enter",
      "text the random ones near the hall",
      "key Enter",
  });
  EXPECT_EQ(Record(), (std::vector<std::string>{
                          "student: friend",
                          "q1 convenience sample: lower or higher - wrong",
                          "q2 bias: 3 - wrong",
                          "q3 bigger sample: sure no - wrong",
                          "q4 centred: the random ones near the hall - wrong",
                      }));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "  One last question",
                      "  Convenience samples: means averaged 1.82. Random samples: 3.05.",
                      "  Question 4. Which samples give means centred on the population mean: "
                      "the",
                      "  convenience samples or the random ones? convenience",
                      "  Think again: which picture had the population mean in its middle?",
                      "  Try again: the random ones near the hall",
                      "  The random ones: chance alone picks them, so they miss to either side.",
                      "  Press any key to go on.",
                  }));
}

// "Well done!" is for a good score only.
TEST_F(RandomLesson, ALowScoreIsNotPraised) {
  std::vector<std::string> rows = Run({
      "text Ann",  "key Enter", kGoOn,                                               // the name
      "text high", "key Enter", "text high", "key Enter", kGoOn, kLetItDraw, kGoOn,  // q1
      "text 3",    "key Enter", "text 3",    "key Enter", kGoOn,                     // q2
      "text yes",  "key Enter", "text yes",  "key Enter", kGoOn, kGoOn,      kLetItDraw,
      kGoOn,                                                      // q3
      "text both", "key Enter", "text both", "key Enter", kGoOn,  // q4
  });
  EXPECT_EQ(Record().back(), "score: 0 of 4");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[rows.size() - 3],
            "  You got 0 of 4 questions right, Ann. Read the summary once more.");
}

TEST_F(RandomLesson, SignOfTheBiasGetsItsOwnHint) {
  std::vector<std::string> script = kToTheFirstPicture;
  script.insert(script.end(), {kGoOn, "text 1.125", "key Enter"});
  std::vector<std::string> rows = Run(script);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "  Nearly: the means are below 3, so the bias is negative.");
  EXPECT_EQ(rows.back(), "  Try again:");
}

// ---- Answers as students type them: each case answers one question (the questions before
// it right at once) and is scored as it should be, on its first try.

struct AnswerCase {
  const char* name;
  int question;  // 1 to 4
  std::string answer;
  bool right;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
  return out << c.name;
}

const AnswerCase kAnswerCases[] = {
    {"TooLow", 1, "too low", true},
    {"LowWithAFullStop", 1, "Low.", true},
    {"LowerInCapitals", 1, "LOWER", true},
    {"LowMisspelt", 1, "lwo", true},
    {"LowWithAReason", 1, "it will be too low because the households are small", true},
    {"LowNotHigh", 1, "low, not high", true},
    {"NotHighButLow", 1, "not high but low", true},
    {"NotLow", 1, "not low", false},
    {"NotTooLow", 1, "not too low", false},
    {"HighNotLow", 1, "high, not low", false},
    {"AboutRight", 1, "about right", false},
    {"LowerOrHigher", 1, "lower or higher", false},
    {"NotSureOfTheLow", 1, "I'm not sure", false},
    {"TheBias", 2, "-1.125", true},
    {"TheBiasRounded", 2, "-1.13", true},
    {"TheBiasWithASpaceAfterItsSign", 2, "- 1.125", true},
    {"TheBiasWorkedOut", 2, "1.875 - 3 = -1.125", true},
    {"TheBiasWithADecimalComma", 2, "-1,125", true},
    {"TheBiasWithItsUnit", 2, "-1.125 people", true},
    {"TheBiasWithoutItsSign", 2, "1.125", false},
    {"ThePopulationMean", 2, "3", false},
    {"No", 3, "no", true},
    {"NoWithAFullStop", 3, "No.", true},
    {"NoItDoesNotRemoveTheBias", 3, "no, it does not remove the bias", true},
    {"ItWouldNotRemoveIt", 3, "it would not remove it", true},
    {"ItWont", 3, "it won't", true},
    {"DoesntWithoutItsApostrophe", 3, "it doesnt remove it", true},
    {"OfCourseNot", 3, "of course not", true},
    {"NeverMisspelt", 3, "nevre", true},
    {"Yes", 3, "yes", false},
    {"YesWithAFullStop", 3, "Yes.", false},
    {"SureNo", 3, "sure no", false},
    {"OfCourse", 3, "of course", false},
    {"NotSureOfTheBias", 3, "not sure", false},
    {"Random", 4, "random", true},
    {"RandomInCapitalsWithAFullStop", 4, "RANDOM.", true},
    {"RandomNotConvenience", 4, "the random samples, not the convenience ones", true},
    {"NotTheConvenienceOnes", 4, "not the convenience ones", true},
    {"RandomMisspelt", 4, "randon", true},
    {"NotRandom", 4, "not random", false},
    {"Convenience", 4, "convenience", false},
    {"Both", 4, "both", false},
    {"TheRandomOnesNearTheHall", 4, "the random ones near the hall", false},
};

class RandomLessonAnswers : public RandomLesson,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RandomLessonAnswers, AreScoredAsTheyShouldBe) {
  const AnswerCase& c = GetParam();
  const char* kRight[] = {"too low", "-1.125", "no", "random"};
  std::vector<std::string> script = {"text Ann", "key Enter", kGoOn};
  for (int q = 1; q <= c.question; ++q) {
    if (q == 2) script.insert(script.end(), {kGoOn, kLetItDraw, kGoOn});
    if (q == 3) script.push_back(kGoOn);
    if (q == 4) script.insert(script.end(), {kGoOn, kGoOn, kLetItDraw, kGoOn});
    // A wrong answer gets a second try, answered wrong too.
    if (q == c.question) {
      script.insert(script.end(), {"text " + c.answer, "key Enter", "text qqq", "key Enter"});
    } else {
      script.insert(script.end(), {std::string("text ") + kRight[q - 1], "key Enter"});
    }
  }
  Run(script);
  std::vector<std::string> record = Record();
  const std::string question = "q" + std::to_string(c.question) + " ";
  auto line = std::find_if(record.begin(), record.end(),
                           [&](const std::string& l) { return l.starts_with(question); });
  ASSERT_NE(line, record.end()) << ::testing::PrintToString(record);
  std::string typed = c.answer;
  for (char& ch : typed) ch = char(std::tolower(uint8_t(ch)));
  EXPECT_TRUE(line->ends_with(": " + (c.right ? typed + " - right, try 1" : "qqq - wrong")))
      << *line;
}

INSTANTIATE_TEST_SUITE_P(Students, RandomLessonAnswers, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           return std::string(info.param.name);
                         });

// The blocks of a histogram shot: 40 samples in all, each a block of 3 pixels (and a gap)
// in a column of 10 pixels every 14 from x = 16, for the means 1.0, 1.2 ... 5.0; the
// population mean 3 a line at x = 161. Returns the count of samples in each column.
std::vector<int> Columns(const host::PngImage& shot) {
  int background = shot.At(4, 100);
  std::vector<int> samples;
  for (int column = 0; column <= 20; ++column) {
    int x = 16 + 14 * column + 2;
    int filled = 0;
    for (int y = 30; y <= 150; ++y) filled += shot.At(x, y) != background;
    EXPECT_EQ(filled % 3, 0) << "column " << column;
    samples.push_back(filled / 3);
  }
  return samples;
}

TEST_F(RandomLesson, ConvenienceMeansAllFallBelowThePopulationMean) {
  Run(kToTheFirstPicture);
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 320);
  EXPECT_NE(shot->At(161, 100), shot->At(4, 100));  // the population mean's line
  std::vector<int> samples = Columns(*shot);
  EXPECT_EQ(std::accumulate(samples.begin(), samples.end(), 0), 40);
  // 5 of the 8 nearest households: 8 to 11 people, means 1.6 to 2.2.
  for (int column = 0; column <= 20; ++column) {
    if (column < 3 || column > 6) {
      EXPECT_EQ(samples[size_t(column)], 0) << "column " << column;
    }
  }
}

TEST_F(RandomLesson, RandomMeansScatterAroundThePopulationMean) {
  std::vector<std::string> script = kToTheFirstPicture;
  script.insert(script.end(), {kGoOn, "text -1.125", "key Enter", kGoOn, "text no", "key Enter",
                               kGoOn, kGoOn, kLetItDraw});
  Run(script);
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  std::vector<int> samples = Columns(*shot);
  EXPECT_EQ(std::accumulate(samples.begin(), samples.end(), 0), 40);
  int below = std::accumulate(samples.begin(), samples.begin() + 10, 0);
  int above = std::accumulate(samples.begin() + 11, samples.end(), 0);
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);
}

// ---- The statistics the lesson states, from the households it lists.

std::vector<int> Households() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/lessons/RANDOM.PIL", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int> people(20, -1);
  std::regex assignment(R"(p\((\d+)\)=(\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), assignment);
       it != std::sregex_iterator(); ++it) {
    people.at(size_t(std::stoi((*it)[1]) - 1)) = std::stoi((*it)[2]);
  }
  return people;
}

TEST(RandomLessonStatistics, AreThoseOfItsHouseholds) {
  std::vector<int> people = Households();
  ASSERT_EQ(std::count(people.begin(), people.end(), -1), 0);
  // "The 20 households have 60 people: the population mean is 3."
  EXPECT_EQ(std::accumulate(people.begin(), people.end(), 0), 60);
  // "The 8 households nearest the hall have 15 people, a mean of 15 / 8 = 1.875", so the
  // bias of a convenience sample is 1.875 - 3 = -1.125.
  EXPECT_EQ(std::accumulate(people.begin(), people.begin() + 8, 0), 15);
  // "every one below 3": the largest sample of 5 of the 8 nearest.
  std::vector<int> nearest(people.begin(), people.begin() + 8);
  std::sort(nearest.rbegin(), nearest.rend());
  EXPECT_LT(std::accumulate(nearest.begin(), nearest.begin() + 5, 0) / 5.0, 3.0);
  // The table the lesson types lists the same households.
  EXPECT_EQ(people, (std::vector<int>{1, 1, 2, 2, 2, 2, 3, 2, 3, 3, 3, 3, 4, 3, 4, 4, 4, 5, 4, 5}));
}

class RandomLessonRuns : public RandomLesson {
 protected:
  // The averages the lesson shows of its 40 convenience and 40 random means.
  std::pair<double, double> Averages(int seed) {
    std::vector<std::string> script = kToTheFirstPicture;
    script.insert(script.end(), {kGoOn, "text -1.125", "key Enter", kGoOn, "text no", "key Enter",
                                 kGoOn, kGoOn, kLetItDraw, kGoOn});
    std::vector<std::string> rows = Run(script, seed);
    std::smatch found;
    for (const std::string& row : rows) {
      if (std::regex_search(
              row, found,
              std::regex(
                  R"(Convenience samples: means averaged ([0-9.]+)\. Random samples: ([0-9.]+)\.)"))) {
        return {std::stod(found[1]), std::stod(found[2])};
      }
    }
    ADD_FAILURE() << "no averages shown";
    return {};
  }
};

// The expected convenience mean is 1.875 and the random one 3; the average of 40 means
// has a spread of about 0.03 and 0.07: these bands hold for any seed.
TEST_F(RandomLessonRuns, AveragesOfTheFortyMeansAreNearTheirExpectedValues) {
  for (int seed : {1, 7, 12345}) {
    auto [convenience, random] = Averages(seed);
    EXPECT_NEAR(convenience, 1.875, 0.15) << "seed " << seed;
    EXPECT_NEAR(random, 3.0, 0.3) << "seed " << seed;
  }
}

}  // namespace
}  // namespace scenario
