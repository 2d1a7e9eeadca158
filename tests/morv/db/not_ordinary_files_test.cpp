// Database files that are not ordinary files (a named pipe, a link to /dev/zero, a
// folder): every reader refuses them at once, without waiting or reading without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "morv/db/database.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

enum class NotOrdinary { kPipe, kLinkToZero, kFolder };

struct NotOrdinaryCase {
  const char* name;
  NotOrdinary kind;
};
void PrintTo(const NotOrdinaryCase& c, std::ostream* out) {
  *out << c.name;
}

class NotOrdinaryFiles : public WorkDirTest, public ::testing::WithParamInterface<NotOrdinaryCase> {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    WriteText("in.txt", "1 2\n3 4\n5 6\n");
    ASSERT_TRUE(ImportPopulation(ctx_, 1, Path("in.txt")).ok);
    ExperimentTable experiments{};
    experiments[0] = ExperimentRecord{"Saved", 10, {}};
    ASSERT_TRUE(SaveExperimentFiles(ctx_, 1, 1, ConditionSet{}, experiments));
  }
  // Puts the file that is not an ordinary one in the place of `name`.
  void Replace(const std::string& name) {
    std::filesystem::remove(Path(name));
    switch (GetParam().kind) {
      case NotOrdinary::kPipe:
        ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
        break;
      case NotOrdinary::kLinkToZero:
        std::filesystem::create_symlink("/dev/zero", Path(name));
        break;
      case NotOrdinary::kFolder:
        std::filesystem::create_directory(Path(name));
        break;
    }
  }
};

TEST_P(NotOrdinaryFiles, AreRefusedByEveryReader) {
  struct Reader {
    std::string file;
    std::function<bool(const DbContext&)> read;
  };
  const std::vector<Reader> readers = {
      {"MORV.LST",
       [](const DbContext& ctx) {
         PopulationTable list{};
         return LoadPopulationList(ctx, list);
       }},
      {"VARIA.P01",
       [](const DbContext& ctx) {
         VariableTable variables{};
         return LoadVariables(ctx, 1, variables);
       }},
      {"HISTO.P01",
       [](const DbContext& ctx) {
         HistogramTable histograms{};
         return LoadHistograms(ctx, 1, histograms);
       }},
      {"ExpU.P01",
       [](const DbContext& ctx) {
         ExperimentTable experiments{};
         return LoadExperiments(ctx, 1, experiments);
       }},
      {"EXPUE01.P01",
       [](const DbContext& ctx) {
         ConditionSet conditions{};
         return LoadConditions(ctx, 1, 1, conditions);
       }},
      {"DATA.P01",
       [](const DbContext& ctx) {
         std::vector<float> values;
         return ReadVariableValues(ctx, 1, 2, 1, values);
       }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.file);
    TearDown();
    SetUp();
    Replace(reader.file);
    EXPECT_FALSE(reader.read(ctx_));
    EXPECT_TRUE(IsDamagedFile(ctx_, reader.file));
  }
  EXPECT_EQ(CheckValueFile(ctx_, 1), ValueFileState::kDamaged);
  EXPECT_EQ(DamagedFileMessage("MORV.LST"),
            "The database file MORV.LST is damaged: it is not an ordinary file. Nothing was read "
            "from it.");
}

TEST_P(NotOrdinaryFiles, AreNeitherWrittenNorFollowedByAChange) {
  Replace("MORV.LST");
  EXPECT_FALSE(SavePopulationRecord(ctx_, 1, PopulationRecord{"New name", 3, 2, 1, 0}));
  EXPECT_EQ(DeletePopulation(ctx_, 2), DeleteOutcome::kRecordNotSaved);
  Replace("ExpU.P01");
  EXPECT_FALSE(SaveExperimentRecord(ctx_, 1, 1, ExperimentRecord{"New name", 10, {}}));
}

// One in the place of a free slot's file: the slot is passed over as one with files, so an
// import goes on to the next slot instead of failing there every time, and clear takes away
// what it can (a name; never a folder, whose contents are not the database's).
TEST_P(NotOrdinaryFiles, InAFreeSlotPassItOverAndClearTakesWhatItCan) {
  Replace("DATA.P02");
  EXPECT_TRUE(SlotHasFiles(ctx_, 2));
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  const SlotChoice choice = ChooseFreeSlot(ctx_, list);
  EXPECT_EQ(choice.slot, 3);
  EXPECT_NE(choice.note.find("Slot 2 is free"), std::string::npos) << choice.note;
  EXPECT_TRUE(ImportPopulation(ctx_, choice.slot, Path("in.txt")).ok);

  int removed = 0;
  const ClearOutcome cleared = ClearSlot(ctx_, 2, removed);
  if (GetParam().kind == NotOrdinary::kFolder) {
    EXPECT_EQ(cleared, ClearOutcome::kFolderLeft);
    EXPECT_TRUE(std::filesystem::is_directory(Path("DATA.P02")));
  } else {
    EXPECT_EQ(cleared, ClearOutcome::kCleared);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(SlotHasFiles(ctx_, 2));
    EXPECT_TRUE(ImportPopulation(ctx_, 2, Path("in.txt")).ok);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotOrdinaryFiles,
                         ::testing::Values(NotOrdinaryCase{"NamedPipe", NotOrdinary::kPipe},
                                           NotOrdinaryCase{"LinkToDevZero",
                                                           NotOrdinary::kLinkToZero},
                                           NotOrdinaryCase{"Folder", NotOrdinary::kFolder}),
                         [](const ::testing::TestParamInfo<NotOrdinaryCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace morv
