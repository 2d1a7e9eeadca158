/*
 * Checks the path from a text file of numbers to a stored population. The text is cut into lines
 * and fields, a field is read as a number or as nothing, and accumulated sums give a variable's
 * record, from which the histogram bounds and then, with the values, the heights follow. The first
 * tests take these steps one at a time; the Import tests run ImportPopulation on real files and
 * compare its result with what loads back. The first line of the data fixes the number of
 * variables, and a failed import must leave its slot free with none of its files behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include "morv/base/numbers.h"
#include "morv/db/data_text.h"
#include "morv/db/database.h"
#include "morv/db/db_files.h"
#include "morv/db/import.h"
#include "morv/db/variable_stats.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

// A tab is part of a field, so 1 and 2 with a tab between them are one field, not two. Runs of
// spaces, and spaces at either end, give no empty fields.
TEST(DataText, FieldsAreSeparatedBySpacesOnly) {
  EXPECT_EQ(SplitFields("  1  2.5 x "), (std::vector<std::string_view>{"1", "2.5", "x"}));
  EXPECT_EQ(SplitFields("1\t2"), (std::vector<std::string_view>{"1\t2"}));
  EXPECT_TRUE(SplitFields("   ").empty());
}

// The point may stand first or last, but a digit is needed before the exponent, so 5.E1 is 50
// while .e3 is refused. 1e39 fits a double but is beyond the largest single. 1.7014118e38 rounds
// as a single to 2^127, the very number that marks a missing value, so it must not pass as data.
TEST(DataText, NumbersAreDecimalsWithSignPointAndExponent) {
  struct Case {
    const char* field;
    std::optional<float> value;
  } cases[] = {
      {"12", 12.0f},          {"-3.25", -3.25f},
      {"+7", 7.0f},           {"1E-3", 0.001f},
      {"2.5e+2", 250.0f},     {".", std::nullopt},
      {"NA", std::nullopt},   {"12,5", std::nullopt},
      {".5", 0.5f},           {"5.", 5.0f},
      {"-.25", -0.25f},       {"5.E1", 50.0f},
      {"-.", std::nullopt},   {".e3", std::nullopt},
      {"1..5", std::nullopt}, {"1e", std::nullopt},
      {"-", std::nullopt},    {"1x", std::nullopt},
      {"1e39", std::nullopt}, {"1.7014118e38", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = ParseDataNumber(c.field);
    EXPECT_EQ(read.has_value(), c.value.has_value()) << c.field;
    if (read && c.value) {
      // The table holds singles, so the double is narrowed before comparing: 1E-3 read as a double
      // is not equal to 0.001f.
      EXPECT_EQ(static_cast<float>(*read), *c.value) << c.field;
    }
  }
  // The number as read, not as the value file stores it.
  EXPECT_EQ(ParseDataNumber("0.1"), 0.1);
}

TEST(DataText, LinesEndAtLfOrCrLfAndAreCutAt255Characters) {
  EXPECT_EQ(SplitDataLines("1 2\r\n3 4\n5 6"), (std::vector<std::string>{"1 2", "3 4", "5 6"}));
  // A line end closes a line and does not open another, so the first one gives just "1", but the
  // second adds an empty line. ImportPopulation counts such a line as a case and refuses it as too
  // short.
  EXPECT_EQ(SplitDataLines("1\n\n"), (std::vector<std::string>{"1", ""}));
  // The character 1A, the DOS end-of-file mark, makes no line of its own.
  EXPECT_EQ(SplitDataLines("1\r\n\x1A"), (std::vector<std::string>{"1"}));
  std::string longer(300, '9');
  EXPECT_EQ(SplitDataLines(longer)[0].size(), 255u);
}

VariableRecord StatisticsOf(std::initializer_list<float> values) {
  VariableAccumulator sums;
  for (float x : values) sums.Add(x);
  return VariableStatistics(sums, 1);
}

TEST(VariableStats, TenToFortyHasMean25AndBinsFromMinimumToMaximum) {
  VariableRecord v = StatisticsOf({10, 20, 30, 40});
  EXPECT_EQ(v.name, "Variable 1");
  EXPECT_EQ(v.count, 4);
  EXPECT_DOUBLE_EQ(v.mean, 25.0);
  // The squared distances from 25 add up to 225 + 25 + 25 + 225 = 500. Divided by the count 4, not
  // by 3, that is 125, whose root is 11.1803.
  EXPECT_NEAR(v.standard_deviation, 11.1803, 5e-5);
  EXPECT_EQ(v.skewness, 0.0);
  EXPECT_EQ(v.minimum, 10.0f);
  EXPECT_EQ(v.maximum, 40.0f);
  // The range of 30 is below 6 sd, about 67, so the bins start at the minimum in steps of 30/14.
  // Bound 14 is 10 + 13 x 30/14, about 37.86, so the maximum of 40 lies above it, in bin 15.
  VariableBounds bounds = VariableHistogramBounds(v);
  for (int j = 1; j <= 14; ++j) {
    EXPECT_FLOAT_EQ(bounds[j - 1], 10 + (j - 1) * 30.0f / 14) << j;
  }
  // The missing value is about 1.7e38, so as the last bound it catches whatever lies above bound
  // 14.
  EXPECT_EQ(bounds[14], MissingValue);
  EXPECT_EQ(BinOf(v.mean, bounds), 8);  // the first bound not below 25 is 10 + 7 x 30/14
}

// The comparisons are exact on purpose. The sum of 49000 squares of a number like 0.1f no longer
// fits a double exactly, so a spread worked out from it could come out slightly off 0, and a
// skewness divided by that spread would be meaningless.
TEST(VariableStats, AConstantVariableHasNoSpreadWhateverTheRounding) {
  for (float x : {5.0f, 0.1f, 1234.567f}) {
    for (int n : {1, 3, 49000}) {
      VariableAccumulator sums;
      for (int i = 0; i < n; ++i) sums.Add(x);
      VariableRecord v = VariableStatistics(sums, 1);
      EXPECT_EQ(v.mean, x) << x << " x " << n;
      EXPECT_EQ(v.standard_deviation, 0.0) << x << " x " << n;
      EXPECT_EQ(v.skewness, 0.0) << x << " x " << n;
    }
  }
}

TEST(VariableStats, TheSumsAreOfTheNumbersAsReadNotOfTheirSingles) {
  // given iris's petal lengths, whose sum is 563.7: as singles they give 3.75799999
  const std::vector<double> read = {1.4, 1.3, 6.9, 4.7, 0.1};
  VariableAccumulator as_read, as_singles;
  for (double x : read) {
    as_read.Add(x);
    as_singles.Add(static_cast<float>(x));
  }
  // The numbers are added in the same order as in the loop. Another order could round differently
  // and fail the exact comparison.
  const double exact = (1.4 + 1.3 + 6.9 + 4.7 + 0.1) / 5;
  EXPECT_EQ(VariableStatistics(as_read, 1).mean, exact);
  EXPECT_NE(VariableStatistics(as_singles, 1).mean, exact);
  // the extremes are the record's singles
  EXPECT_EQ(as_read.minimum, 0.1f);
  EXPECT_EQ(as_read.maximum, 6.9f);
  // and a constant variable has the number as read as its mean
  VariableAccumulator tenths;
  // In doubles 0.1 + 0.1 + 0.1 is 0.30000000000000004, and a third of that is not 0.1, so a plain
  // sum divided by the count would fail here.
  for (int i = 0; i < 3; ++i) tenths.Add(0.1);
  EXPECT_EQ(VariableStatistics(tenths, 1).mean, 0.1);
}

TEST(VariableStats, AConstantVariableHasSkewness0AndBinsFrom2To8) {
  VariableRecord v = StatisticsOf({5, 5, 5});
  EXPECT_EQ(v.standard_deviation, 0.0);
  EXPECT_EQ(v.skewness, 0.0);
  EXPECT_EQ(v.minimum, 5.0f);
  EXPECT_EQ(v.maximum, 5.0f);
  // Without spread the bins run from mean - 3 to mean + 3 in 13 steps of 6/13, since a width of 0
  // would put the bounds on one point. Bound 7 is about 4.77 and bound 8 about 5.23, so 5 falls in
  // bin 8.
  VariableBounds bounds = VariableHistogramBounds(v);
  EXPECT_FLOAT_EQ(bounds[0], 2.0f);
  EXPECT_FLOAT_EQ(bounds[1], 2.0f + 6.0f / 13);
  EXPECT_FLOAT_EQ(bounds[13], 8.0f);
  EXPECT_EQ(BinOf(5.0, bounds), 8);
}

TEST(VariableStats, WideSpreadUsesMeanPlusMinusThreeSd) {
  // One far outlier: max - min > 6 sd, so the bins run from mean - 3 sd in 13 steps.
  std::vector<float> values(99, 0.0f);
  values.push_back(100.0f);
  VariableAccumulator sums;
  for (float x : values) sums.Add(x);
  VariableRecord v = VariableStatistics(sums, 2);
  // Mean 1 and sd 9.95 make 6 sd about 59.7, less than the range of 100. This makes sure the
  // sample really is a wide one before its bounds are checked.
  ASSERT_GT(v.maximum - v.minimum - 6 * v.standard_deviation, 0);
  VariableBounds bounds = VariableHistogramBounds(v);
  const double s = v.standard_deviation;
  EXPECT_FLOAT_EQ(bounds[0], static_cast<float>(v.mean - 3 * s));
  EXPECT_FLOAT_EQ(bounds[13], static_cast<float>(v.mean + 3 * s));
  EXPECT_GT(v.skewness, 9.0);  // a long right tail
  // The bounds go from about -28.85 to 30.85 in steps of 4.59. Bound 7 is about -1.30 and bound 8
  // about 3.30, which puts the zeros between them.
  HistogramRecord h = VariableHistogram(values, bounds);
  // The 99 zeros fall in bin 8 (mean 1, sd 9.95): divisor trunc(99 / 75) + 1 = 2.
  EXPECT_EQ(h.heights[7], 49);
  EXPECT_EQ(h.heights[14], 0);  // the outlier above bound 14, 1 div 2
}

// The divisor comes from the fullest bin, and the 1 added to it keeps the heights below 75: 6000
// div 81 is 74. Small bins can vanish this way, as the single 2 does with 1 div 81 = 0.
TEST(VariableStats, HistogramsAreScaledToAtMost75) {
  std::vector<float> values(6000, 1.0f);
  values.push_back(2.0f);
  VariableBounds bounds{};
  // The bounds are 0 to 13, and a value equal to a bound belongs to that bound's bin, so 1 is
  // counted in heights[1] and 2 in heights[2].
  for (int j = 0; j < 14; ++j) bounds[j] = static_cast<float>(j);
  bounds[14] = MissingValue;
  HistogramRecord h = VariableHistogram(values, bounds);
  EXPECT_EQ(h.heights[1], 6000 / 81);  // divisor 6000 div 75 + 1 = 81
  EXPECT_EQ(h.heights[2], 0);
}

using Import = WorkDirTest;

TEST_F(Import, ThreeLinesWithAMissingValue) {
  WriteText("pop.txt", "1 2 3\n4 . 6\n7 8 9\n");
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ImportResult r = ImportPopulation(ctx_, 1, Path("pop.txt"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population, (PopulationRecord{"Population 1", 3, 3, 0, 0}));
  EXPECT_EQ(r.variables[1].count, 2);
  EXPECT_DOUBLE_EQ(r.variables[1].mean, 5.0);
  EXPECT_EQ(r.variables[0].count, 3);
  EXPECT_EQ(r.variables[3].count, 0);

  std::vector<uint8_t> data = Bytes("DATA.P01");
  // 3 cases x 3 variables x 4 bytes make 36. Case 2, variable 2 is the single at byte 16; a
  // missing value is stored and not skipped, because the place in the file is what tells which
  // variable a value belongs to.
  ASSERT_EQ(data.size(), 36u);
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 16, data.begin() + 20),
            (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x7F}));  // the fifth single

  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[0], r.population);
  VariableTable variables;
  ASSERT_TRUE(LoadVariables(ctx_, 1, variables));
  // Equality with the reloaded table means the result may not hold more precision than the file
  // keeps.
  EXPECT_EQ(variables, r.variables);
  HistogramTable histograms;
  ASSERT_TRUE(LoadHistograms(ctx_, 1, histograms));
  EXPECT_EQ(histograms, r.histograms);
  std::vector<float> values;
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 3, 2, values));
  EXPECT_EQ(values, (std::vector<float>{2, 8}));
}

TEST_F(Import, FailuresLeaveTheSlotFree) {
  struct Case {
    const char* name;
    std::string text;
    ImportError error;
    int cases_counted;
    const char* message_start;
  } cases[] = {
      {"short second line", "1 2\n3\n", ImportError::kShortLine, 2, kProblemWithFiles},
      {"trailing blank line", "1 2\n3 4\n\n", ImportError::kShortLine, 3, kProblemWithFiles},
      {"empty file", "", ImportError::kNoFields, 0, "The data file has no values"},
      // Characters 253 to 255 of the second line are "123" of 12345.6.
      {"value cut at 255 characters", "1 2\n1 " + std::string(250, ' ') + "12345.6\n",
       ImportError::kCutValue, 1, "Line 2 is longer than 255 characters"},
  };
  // The rounds share one directory and slot, so files left by one failure would also show in the
  // next listing. The cut value has to be refused because what is left of it still reads as a
  // number: 123 would be stored for 12345.6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("pop.txt", c.text);
    PopulationTable list;
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
    ImportResult r = ImportPopulation(ctx_, 4, Path("pop.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    // With position 0, rfind looks only at the start, so this asks whether the message begins with
    // the expected text.
    EXPECT_EQ(r.message.rfind(c.message_start, 0), 0u) << r.message;
    EXPECT_EQ(r.population.cases, c.cases_counted);
    EXPECT_TRUE(r.population.name.empty());
    // MORV.LST must not appear either, as it did not exist before the import.
    EXPECT_EQ(Files(), (std::vector<std::string>{"pop.txt"}));
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
    EXPECT_EQ(list[3], PopulationRecord{});
  }
}

TEST_F(Import, ALongLineCutInAFieldItDoesNotNeedIsTaken) {
  // The third field of a two-variable population crosses the 255th character.
  WriteText("pop.txt", "1 2\n3 4" + std::string(250, ' ') + "12345.6\n");
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ImportResult r = ImportPopulation(ctx_, 1, Path("pop.txt"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.cases, 2);
  EXPECT_EQ(r.variables[1].maximum, 4.0f);
}

TEST_F(Import, TheDataFileIsFoundWhateverItsCase) {
  WriteText("pop.txt", "1 2\n");
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  // On a file system that tells case apart no file has this exact name, so the import has to find
  // pop.txt by a search that ignores case.
  ImportResult r = ImportPopulation(ctx_, 1, Path("POP.TXT"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.cases, 1);
}

TEST_F(Import, AnUnreadableFileIsAProblemWithFiles) {
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ImportResult r = ImportPopulation(ctx_, 1, Path("missing.txt"));
  // The message is the same as for a short line, so the error code is what tells the two apart.
  EXPECT_EQ(r.error, ImportError::kFileError);
  EXPECT_EQ(r.message, kProblemWithFiles);
}

TEST_F(Import, ExtraFieldsAreIgnoredAndDosLineEndsAccepted) {
  WriteText("pop.txt", "1 2\r\n3 4 99\r\n5 x\r\n");
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ImportResult r = ImportPopulation(ctx_, 2, Path("pop.txt"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.cases, 3);
  EXPECT_EQ(r.population.variables, 2);
  EXPECT_EQ(r.variables[1].count, 2);
  EXPECT_EQ(Bytes("DATA.P02").size(), 24u);
}

TEST_F(Import, AFailedWriteTakesBackWhatTheImportWrote) {
  // given a good data file and, in the place of one of the files the import writes, a
  // directory (with a file in it, so it cannot be written nor taken away)
  // when slot 4 is imported
  // then the import fails with "Problem with files!", the slot stays free in MORV.LST and
  // nothing of the slot is left beside the blocking directory
  for (const std::string& blocked : {DataFileName(4), VariableFileName(4), ExperimentFileName(4),
                                     BivariateFileName(4), HistogramFileName(4)}) {
    SCOPED_TRACE(blocked);
    // Each round needs an empty directory, since the blocking directory of the round before would
    // otherwise show up in the listing at the end.
    TearDown();
    SetUp();
    WriteText("pop.txt", "1 2\n3 4\n5 6\n");
    // Which name is blocked can change how much is already written when the failure comes, so the
    // five rounds test the clean-up from different points.
    std::filesystem::create_directory(Path(blocked));
    WriteText(blocked + "/keep", "x");
    PopulationTable list;
    ASSERT_TRUE(LoadPopulationList(ctx_, list));

    const ImportResult r = ImportPopulation(ctx_, 4, Path("pop.txt"));

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, ImportError::kFileError);
    EXPECT_EQ(r.message, kProblemWithFiles);
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
    EXPECT_EQ(list[3], PopulationRecord{});
    std::vector<std::string> left = {"pop.txt", blocked};
    // Files() gives the names in byte order, so DATA.P04 comes before pop.txt. The list has no
    // MORV.LST, so the failed import may not leave that behind either.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Files(), left);
  }
}

}  // namespace
}  // namespace morv
