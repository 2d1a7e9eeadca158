/*
 * Checks how a database of numbered population slots is kept on disk: the file names, the slot
 * list in MORV.LST, the tables and value files of a slot, and deletion. The fixture tests work on
 * real files in the directory behind ctx_ and judge a call both by what loads back and by the
 * names and bytes left there. Calls count slots, experiments and variables from 1 while the tables
 * count from 0, so slot 7 is list[6]. A list record can be saved only once MORV.LST exists, which
 * the later tests get by importing a population first.
 */
#include <gtest/gtest.h>

#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/database.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "morv/dos/dos_files.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

using DatabaseFiles = WorkDirTest;

TEST(DbFileNames, UseTwoDigitSlots) {
  DbContext ctx;
  EXPECT_EQ(ListFileName(ctx), "MORV.LST");
  EXPECT_EQ(DataFileName(1), "DATA.P01");
  EXPECT_EQ(VariableFileName(17), "VARIA.P17");
  EXPECT_EQ(HistogramFileName(7), "HISTO.P07");
  EXPECT_EQ(ExperimentFileName(2), "ExpU.P02");
  EXPECT_EQ(BivariateFileName(2), "ExpB.P02");
  // The experiment comes first here and the population second. SaveConditions and LoadConditions
  // take the two numbers the other way round, so 1, 3 there means this same file.
  EXPECT_EQ(ConditionFileName(3, 1), "EXPUE03.P01");
  EXPECT_EQ(AsWorkDir("/tmp/w"), "/tmp/w/");
  EXPECT_EQ(AsWorkDir(""), "./");
}

// The pattern has to cover the whole name, so *.P07 refuses DATA.P071, and both digits of the slot
// count, so it refuses DATA.P17 too.
TEST(DbFileNames, WildcardsMatchLikeDosIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.P07", "DATA.P07", true},           {"*.P07", "expue03.p07", true},
      {"*.P07", "DATA.P17", false},          {"*.P07", "DATA.P071", false},
      {"*.P07", "MORV.LST", false},          {"EXPUE04.P02", "EXPUE04.P02", true},
      {"EXPUE04.P02", "EXPUE04.P03", false}, {"?ATA.P01", "DATA.P01", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match) << c.pattern << " " << c.name;
  }
}

TEST_F(DatabaseFiles, AMissingListReadsAs17FreeSlotsAndIsNotCreatedByAReader) {
  PopulationTable list;
  list[4].cases = 9;  // whatever was in memory is replaced by the free slots
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_FALSE(Exists("MORV.LST"));
  for (const PopulationRecord& p : list) EXPECT_EQ(p, PopulationRecord{});
}

// A directory in the list's place exists but cannot be read as a file. If it were treated like a
// missing list, the caller would see 17 free slots and could import over a population; instead the
// load fails and the table keeps its 3.
TEST_F(DatabaseFiles, AListThatExistsButCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(Path("MORV.LST"));
  PopulationTable list;
  list[0].cases = 3;
  EXPECT_FALSE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[0].cases, 3);
  EXPECT_TRUE(std::filesystem::is_directory(Path("MORV.LST")));
}

TEST_F(DatabaseFiles, SavingARecordNeedsTheListAndRewritesOnlyThatRecord) {
  EXPECT_FALSE(SavePopulationRecord(ctx_, 2, PopulationRecord{"x", 1, 1, 0, 0}));
  EXPECT_FALSE(Exists("MORV.LST"));
  // 510 bytes are 17 records of 30 bytes each.
  WriteText("MORV.LST", std::string(510, '\0'));
  PopulationTable list;
  ASSERT_TRUE(SavePopulationRecord(ctx_, 2, PopulationRecord{"Population 2", 10, 3, 0, 0}));
  std::vector<uint8_t> bytes = Bytes("MORV.LST");
  ASSERT_EQ(bytes.size(), 510u);
  // Record 2 starts at byte (2 - 1) x 30 = 30 with the length of its name, 12 for "Population 2".
  // The 10 is at offset 23 of the record, so at byte 53.
  EXPECT_EQ(bytes[30], 12);
  EXPECT_EQ(bytes[53], 10);
  EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + 30, 0), 30);
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[1].name, "Population 2");
}

// On a file system that tells case apart, opening MORV.LST by its exact name would miss morv.lst,
// and the save would be refused as it is without a list.
TEST_F(DatabaseFiles, FilesAreFoundWhateverTheirCase) {
  PopulationTable list;
  WriteText("morv.lst", std::string(510, '\0'));
  ASSERT_TRUE(SavePopulationRecord(ctx_, 1, PopulationRecord{"Lower", 5, 1, 0, 0}));
  EXPECT_EQ(Files(), std::vector<std::string>{"morv.lst"});  // no second list appeared
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[0].name, "Lower");
}

TEST_F(DatabaseFiles, ShortFilesReadAsZerosAndUnreadableOnesLeaveTheRecords) {
  WriteText("VARIA.P01", std::string(70, '\0'));  // one record and a bit
  VariableTable variables;
  variables[5].count = 42;
  // The file ends before record 6, so its count becomes 0 instead of staying 42: a successful load
  // replaces old contents even where the file has no bytes for them.
  ASSERT_TRUE(LoadVariables(ctx_, 1, variables));
  EXPECT_EQ(variables[5].count, 0);

  ExperimentTable experiments;
  experiments[0].samples = 7;
  // Slot 9 has no experiment file. Unlike a missing MORV.LST this is a failure, and the table
  // keeps its 7.
  EXPECT_FALSE(LoadExperiments(ctx_, 9, experiments));
  EXPECT_EQ(experiments[0].samples, 7);
}

TEST_F(DatabaseFiles, ConditionsRoundTripThroughTheirFile) {
  ConditionSet conditions;
  conditions[2].active = 1;
  conditions[2].means[112] = 3.25f;
  conditions[3].histograms[3].counts[14] = 77;
  ASSERT_TRUE(SaveConditions(ctx_, 1, 3, conditions));
  // The size pins the file format. A layout change made alike in saving and loading would still
  // pass the round trip below.
  EXPECT_EQ(Bytes("EXPUE03.P01").size(), 4672u);
  ConditionSet loaded;
  ASSERT_TRUE(LoadConditions(ctx_, 1, 3, loaded));
  EXPECT_EQ(loaded, conditions);
}

TEST_F(DatabaseFiles, CreatingAPopulationWritesFourFilesOfZeroRecords) {
  ASSERT_TRUE(CreatePopulationFiles(ctx_, 5));
  EXPECT_EQ(Bytes("VARIA.P05"), std::vector<uint8_t>(1020, 0));
  EXPECT_EQ(Bytes("HISTO.P05"), std::vector<uint8_t>(510, 0));
  EXPECT_EQ(Bytes("ExpU.P05"), std::vector<uint8_t>(833, 0));
  EXPECT_EQ(Bytes("ExpB.P05"), std::vector<uint8_t>(1224, 0));
}

TEST_F(DatabaseFiles, ValuesOfOneVariableAreEveryVthSingle) {
  // 3 variables, 4 cases: 48 bytes; variable 2 of case 3 is missing.
  ByteWriter out;
  // Case c, variable v is 10c + v, stored case by case: 11 12 13, 21 22 23, 31 missing 33, 41 42
  // 43.
  for (int c = 1; c <= 4; ++c) {
    for (int v = 1; v <= 3; ++v) out.Single(c == 3 && v == 2 ? MissingValue : 10.0f * c + v);
  }
  ASSERT_EQ(out.bytes().size(), 48u);
  ASSERT_TRUE(WriteWholeFile(Path("DATA.P01"), out.bytes()));
  std::vector<float> values;
  // Starting at the second single and stepping by 3 gives 12, 22, missing, 42. The missing one is
  // dropped, so a position in the result is not a case number.
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 3, 2, values));
  EXPECT_EQ(values, (std::vector<float>{12, 22, 42}));
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 3, 3, values));
  EXPECT_EQ(values, (std::vector<float>{13, 23, 33, 43}));

  // A last case cut short by whole values still gives the values it holds.
  std::vector<uint8_t> short_case(out.bytes().begin(), out.bytes().end() - 4);
  // 44 bytes remain, which is 11 singles. Only 43, variable 3 of case 4, is gone, so variable 2
  // still finds its 42.
  ASSERT_TRUE(WriteWholeFile(Path("DATA.P01"), short_case));
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 3, 2, values));
  EXPECT_EQ(values, (std::vector<float>{12, 22, 42}));
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 3, 3, values));
  EXPECT_EQ(values, (std::vector<float>{13, 23, 33}));
  // The state depends on whole 4-byte values, not on whole cases: 44 divides by 4, though not by
  // the 12 bytes of a case.
  EXPECT_EQ(CheckValueFile(ctx_, 1), ValueFileState::kWhole);

  // Cut inside a value (1 to 3 bytes short): damaged, and nothing is read from it.
  for (int missing = 1; missing <= 3; ++missing) {
    std::vector<uint8_t> cut(out.bytes().begin(), out.bytes().end() - missing);
    ASSERT_TRUE(WriteWholeFile(Path("DATA.P01"), cut));
    // On the first round values still holds the numbers of the read before, so finding it empty
    // shows that a refused read clears it.
    EXPECT_FALSE(ReadVariableValues(ctx_, 1, 3, 3, values)) << missing;
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(CheckValueFile(ctx_, 1), ValueFileState::kDamaged);
  }
  EXPECT_EQ(CheckValueFile(ctx_, 2), ValueFileState::kUnreadable);
  EXPECT_FALSE(ReadVariableValues(ctx_, 2, 3, 1, values));  // no such file
  EXPECT_FALSE(ReadVariableValues(ctx_, 1, 3, 4, values));  // no such variable
}

// A population in slot `slot` with experiments 1 and 4 saved.
void AddPopulationWithExperiments(const DbContext& ctx, WorkDirTest& test, int slot) {
  test.WriteText("in.txt", "1 2\n3 4\n");
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx, list));
  // A failing ASSERT returns only from this helper; the calling test carries on after it.
  ASSERT_TRUE(ImportPopulation(ctx, slot, test.Path("in.txt")).ok);
  // The deletion test compares the full directory listing, so the input file must not stay in it.
  std::filesystem::remove(test.Path("in.txt"));
  for (int e : {1, 4}) {
    ASSERT_TRUE(SaveConditions(ctx, slot, e, ConditionSet{}));
    ExperimentRecord record{"Experiment " + std::to_string(e), 100, {}};
    ASSERT_TRUE(SaveExperimentRecord(ctx, slot, e, record));
  }
  // The import has changed the list on disk, so it is read again here. Saving the copy from before
  // the import would put an empty record back in the slot.
  ASSERT_TRUE(LoadPopulationList(ctx, list));
  // The count is set by hand to match experiments 1 and 4; DeleteExperiment is later expected to
  // lower it to 1.
  list[slot - 1].univariate_experiments = 2;
  ASSERT_TRUE(SavePopulationRecord(ctx, slot, list[slot - 1]));
}

// Slots 7 and 17 share their last digit, so a match on that digit alone would take the files of
// slot 17 as well.
TEST_F(DatabaseFiles, DeletingAPopulationErasesExactlyItsFiles) {
  AddPopulationWithExperiments(ctx_, *this, 7);
  AddPopulationWithExperiments(ctx_, *this, 17);
  WriteText("notes.txt", "keep me");
  WriteText("expue09.p07", "copied from a DOS disk in lower case");  // matched all the same
  std::filesystem::create_directory(Path("SUBDIR.P07"));             // directories are not matched
  EXPECT_EQ(DeletePopulation(ctx_, 7), DeleteOutcome::kDeleted);
  // The names are in byte order, capitals before small letters, so EXPUE01.P17 stands before
  // ExpB.P17.
  EXPECT_EQ(Files(), (std::vector<std::string>{"DATA.P17", "EXPUE01.P17", "EXPUE04.P17", "ExpB.P17",
                                               "ExpU.P17", "HISTO.P17", "MORV.LST", "SUBDIR.P07",
                                               "VARIA.P17", "notes.txt"}));
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[6], PopulationRecord{});
  EXPECT_EQ(list[16].cases, 2);
  EXPECT_EQ(DeletePopulation(ctx_, 7), DeleteOutcome::kEmptySlot);
}

TEST_F(DatabaseFiles, Population1IsProtectedUnlessAllowed) {
  AddPopulationWithExperiments(ctx_, *this, 1);
  EXPECT_EQ(DeletePopulation(ctx_, 1), DeleteOutcome::kPopulation1Protected);
  EXPECT_TRUE(Exists("DATA.P01"));
  ctx_.allow_remove_population1 = true;
  EXPECT_EQ(DeletePopulation(ctx_, 1), DeleteOutcome::kDeleted);
  EXPECT_FALSE(Exists("DATA.P01"));
}

TEST_F(DatabaseFiles, DeletingAnExperimentErasesItsFileAndLowersTheCount) {
  AddPopulationWithExperiments(ctx_, *this, 2);
  // Experiment 3 was never saved, so this call must not touch the count; the drop from 2 to 1
  // checked below belongs to experiment 4 alone.
  EXPECT_EQ(DeleteExperiment(ctx_, 2, 3), DeleteOutcome::kEmptySlot);
  EXPECT_EQ(DeleteExperiment(ctx_, 2, 4), DeleteOutcome::kDeleted);
  EXPECT_FALSE(Exists("EXPUE04.P02"));
  EXPECT_TRUE(Exists("EXPUE01.P02"));
  ExperimentTable experiments;
  ASSERT_TRUE(LoadExperiments(ctx_, 2, experiments));
  // The record is emptied in place and experiment 1 keeps its own, so experiment numbers do not
  // shift after a deletion.
  EXPECT_EQ(experiments[3], ExperimentRecord{});
  EXPECT_EQ(experiments[0].samples, 100);
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[1].univariate_experiments, 1);
}

TEST_F(DatabaseFiles, ANewPopulationTakesTheLowestFreeSlot) {
  for (int slot = 1; slot <= 4; ++slot) AddPopulationWithExperiments(ctx_, *this, slot);
  ASSERT_EQ(DeletePopulation(ctx_, 3), DeleteOutcome::kDeleted);
  PopulationTable list;
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  const int slot = LowestFreeSlot(list);
  EXPECT_EQ(slot, 3);
  WriteText("in.txt", "5\n");
  ASSERT_TRUE(ImportPopulation(ctx_, slot, Path("in.txt")).ok);
  EXPECT_TRUE(Exists("DATA.P03"));
  EXPECT_TRUE(Exists("VARIA.P03"));
  // Setting the case count alone is enough to make a slot taken. With no slot free the answer is
  // 0, which cannot be mistaken for a slot because slots start at 1.
  for (PopulationRecord& p : list) p.cases = 1;
  EXPECT_EQ(LowestFreeSlot(list), 0);
}

}  // namespace
}  // namespace morv
