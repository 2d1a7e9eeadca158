// Changes of the database that fail or meet another program: nothing is lost or mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "morv/db/database.h"
#include "morv/db/import.h"
#include "morv/base/numbers.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

// Runs `change` in a child process whose files cannot grow beyond `limit_bytes`, as on
// a disk that is full; returns what the change reported.
bool WithFileSizeLimit(rlim_t limit_bytes, const std::function<bool()>& change) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
    rlimit limit{limit_bytes, limit_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(change() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DatabaseChanges : public WorkDirTest {
 protected:
  // Every file of the work directory with its bytes.
  std::map<std::string, std::vector<uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : Files()) {
      if (std::filesystem::is_regular_file(Path(name))) files[name] = Bytes(name);
    }
    return files;
  }
  void ImportTwoVariables(int slot, int cases) {
    std::string text;
    for (int i = 1; i <= cases; ++i) text += std::to_string(i) + " " + std::to_string(i % 5) + "\n";
    WriteText("in.txt", text);
    ASSERT_TRUE(ImportPopulation(ctx_, slot, Path("in.txt")).ok);
    std::filesystem::remove(Path("in.txt"));
  }
};

TEST_F(DatabaseChanges, AFailedSaveLeavesTheSlotAndTheListAsTheyWere) {
  ImportTwoVariables(3, 40);
  ExperimentTable experiments{};
  experiments[1] = ExperimentRecord{"Old design", 100, {}};
  ConditionSet old_results{};
  old_results[0].exp_ob = 12.5;
  ASSERT_TRUE(SaveExperimentFiles(ctx_, 3, 2, old_results, experiments));
  const auto before = Snapshot();

  ConditionSet new_results{};
  new_results[0].exp_ob = 99;
  for (int slot : {2, 5}) {  // over the saved experiment, and into a free slot
    ExperimentTable changed = experiments;
    changed[slot - 1] = ExperimentRecord{"New design", 300, {}};
    EXPECT_FALSE(WithFileSizeLimit(
        1000, [&] { return SaveExperimentFiles(ctx_, 3, slot, new_results, changed); }));
    EXPECT_EQ(Snapshot(), before) << "slot " << slot;
  }
  // With room on the disk the same save goes through, count and all.
  experiments[4] = ExperimentRecord{"New design", 300, {}};
  ASSERT_TRUE(SaveExperimentFiles(ctx_, 3, 5, new_results, experiments));
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[2].univariate_experiments, 2);
  ConditionSet loaded{};
  ASSERT_TRUE(LoadConditions(ctx_, 3, 5, loaded));
  EXPECT_EQ(loaded[0].exp_ob, 99);
}

TEST_F(DatabaseChanges, AFailedImportWritesNothing) {
  ImportTwoVariables(1, 10);
  const auto before = Snapshot();
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "1.5 2.5 3.5\n";  // 24,000 bytes of values
  WriteText("big.txt", text);
  EXPECT_FALSE(
      WithFileSizeLimit(4000, [&] { return ImportPopulation(ctx_, 2, Path("big.txt")).ok; }));
  std::filesystem::remove(Path("big.txt"));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DatabaseChanges, OnlyRegularFilesAreImported) {
  std::filesystem::create_directory(Path("folder"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  const auto before = Snapshot();
  for (const std::string& path : {Path("folder"), Path("pipe"), std::string("/dev/zero")}) {
    // A pipe without a writer would block an open for reading: this returns at once.
    ImportResult r = ImportPopulation(ctx_, 1, path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ(r.error, ImportError::kNotRegularFile) << path;
    EXPECT_EQ(r.message, NotRegularFileMessage(path));
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DatabaseChanges, ASlotWithFilesTheListDoesNotKnowIsNotFree) {
  ImportTwoVariables(1, 10);
  const std::vector<uint8_t> old_values = Bytes("DATA.P01");
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(ChooseFreeSlot(ctx_, list).slot, 2);
  EXPECT_EQ(ChooseFreeSlot(ctx_, list).note, "");

  std::filesystem::remove(Path("MORV.LST"));  // the list is lost
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  SlotChoice choice = ChooseFreeSlot(ctx_, list);
  EXPECT_EQ(choice.slot, 2);
  EXPECT_EQ(choice.note,
            "Slot 1 is free in the population list but still has files (*.P01); they were left "
            "alone, and the population goes into slot 2.");
  ImportTwoVariables(choice.slot, 4);
  EXPECT_EQ(Bytes("DATA.P01"), old_values);

  for (int slot = 3; slot <= kSlots; ++slot)
    WriteText("DATA.P" + TwoDigits(static_cast<uint8_t>(slot)), "");
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  choice = ChooseFreeSlot(ctx_, list);
  EXPECT_EQ(choice.slot, 0);
  EXPECT_EQ(choice.note.rfind("Slots 1, 3, 4,", 0), 0u) << choice.note;
}

TEST_F(DatabaseChanges, TheLockIsOneProgramsAtATimeAndClearsStaleTemporaries) {
  WriteText(std::string(kTemporaryPrefix) + "a1B2c3", "left by a program killed mid-save");
  WriteText("keep.txt", "not ours");
  {
    DatabaseLock first;
    ASSERT_EQ(first.Acquire(ctx_), DatabaseLock::Result::kHeld);
    EXPECT_EQ(Files(), (std::vector<std::string>{".morv-lock", "keep.txt"}));
    DatabaseLock second;  // another open of the lock file: as another program
    EXPECT_EQ(second.Acquire(ctx_, 30), DatabaseLock::Result::kBusy);
  }
  DatabaseLock after_release;
  EXPECT_EQ(after_release.Acquire(ctx_, 0), DatabaseLock::Result::kHeld);
}

}  // namespace
}  // namespace morv
