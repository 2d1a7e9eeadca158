// Changes of the database stopped at each of their file steps, by a failure or by a kill:
// the next change under the lock finds the database as it was before or as the change
// made it, never between, with every slot usable and every experiment whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "morv/base/numbers.h"
#include "morv/db/database.h"
#include "morv/db/db_change.h"
#include "morv/db/deletion.h"
#include "morv/db/file_ops.h"
#include "morv/db/import.h"
#include "morv/dos/dos_files.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

// The file system's steps, but step `at` fails (kFail) or, as if the program were killed
// there, neither it nor any later step happens (kKill). kCount only counts.
class FaultyOps : public FileOps {
 public:
  enum class Mode { kCount, kFail, kKill };
  FaultyOps(Mode mode, int at) : mode_(mode), at_(at) {}
  int steps() const { return steps_; }

  bool Finish(std::FILE* stream) override {
    if (Stopped()) {
      std::fclose(stream);  // the memory only: a killed program's buffers are lost anyway
      return false;
    }
    return FileOps::Finish(stream);
  }
  bool Link(const std::string& from, const std::string& to) override {
    return !Stopped() && FileOps::Link(from, to);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return !Stopped() && FileOps::Rename(from, to);
  }
  bool Remove(const std::string& path) override { return !Stopped() && FileOps::Remove(path); }

 private:
  bool Stopped() {
    ++steps_;
    if (mode_ == Mode::kFail) return steps_ == at_;
    if (mode_ == Mode::kKill) return steps_ >= at_;
    return false;
  }
  Mode mode_;
  int at_;
  int steps_ = 0;
};

using FileContents = std::map<std::string, std::vector<uint8_t>>;

// The names whose content differs from `before` and from `after`, for a failure's message.
std::string Difference(const FileContents& now, const FileContents& before,
                       const FileContents& after) {
  std::string text;
  for (const FileContents* other : {&before, &after}) {
    text += other == &before ? "not as before:" : "; not as after:";
    std::map<std::string, bool> names;
    for (const auto& [name, bytes] : now) names[name] = true;
    for (const auto& [name, bytes] : *other) names[name] = true;
    for (const auto& [name, unused] : names) {
      const auto a = now.find(name), b = other->find(name);
      if (a == now.end() || b == other->end() || a->second != b->second) text += " " + name;
    }
  }
  return text;
}

class Interruptions;

struct ChangeCase {
  const char* name;
  std::function<void(Interruptions&)> setup;
  std::function<bool(const DbContext&)> change;
  bool usable_before = true;  // false: the change is what makes the database usable
};
void PrintTo(const ChangeCase& change, std::ostream* out) {
  *out << change.name;
}
const char* ModeName(FaultyOps::Mode mode) {
  switch (mode) {
    case FaultyOps::Mode::kCount:
      return "Counting";
    case FaultyOps::Mode::kFail:
      return "Failing";
    case FaultyOps::Mode::kKill:
      return "Killed";
  }
  return "?";
}
void PrintTo(FaultyOps::Mode mode, std::ostream* out) {
  *out << ModeName(mode);
}

class Interruptions
    : public WorkDirTest,
      public ::testing::WithParamInterface<std::tuple<ChangeCase, FaultyOps::Mode>> {
 public:
  // Every file of the work directory but the lock file, with its bytes.
  FileContents Snapshot() const {
    FileContents files;
    for (const std::string& name : WorkDirTest::Files()) {
      if (name != DatabaseLock::kFileName) files[name] = Bytes(name);
    }
    return files;
  }
  void Restore(const FileContents& files) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& [name, bytes] : files)
      WriteText(name, std::string(bytes.begin(), bytes.end()));
  }
  void Import(int slot, int cases) {
    std::string text;
    for (int i = 1; i <= cases; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    WriteText("in.txt", text);
    ASSERT_TRUE(ImportPopulation(ctx_, slot, Path("in.txt")).ok);
  }
  void SaveExperiment(int population, int slot, const char* name, int samples) {
    ExperimentTable experiments{};
    ASSERT_TRUE(LoadExperiments(ctx_, population, experiments));
    experiments[slot - 1] = ExperimentRecord{name, static_cast<int16_t>(samples), {}};
    ConditionSet results{};
    results[0].active = 1;
    results[0].exp_ob = samples / 10.0;
    ASSERT_TRUE(SaveExperimentFiles(ctx_, population, slot, results, experiments));
  }

  // What every change must leave: each listed population has its files, each free slot
  // none (so an import can use it), and each named experiment its condition file, with
  // the count in the list.
  void ExpectUsable() const {
    PopulationTable list{};
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
    EXPECT_EQ(ChooseFreeSlot(ctx_, list).note, "");
    for (int slot = 1; slot <= kSlots; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const std::string tail = ".P" + TwoDigits(static_cast<uint8_t>(slot));
      if (list[slot - 1].cases == 0) {
        EXPECT_TRUE(FindMatchingFiles(ctx_.work_dir, "*" + tail).empty());
        continue;
      }
      for (const std::string& name : {DataFileName(slot), VariableFileName(slot),
                                      HistogramFileName(slot), ExperimentFileName(slot)}) {
        EXPECT_TRUE(Exists(name)) << name;
      }
      ExperimentTable experiments{};
      ASSERT_TRUE(LoadExperiments(ctx_, slot, experiments));
      int named = 0;
      for (int e = 1; e <= kSlots; ++e) {
        const bool saved = !experiments[e - 1].name.empty();
        named += saved ? 1 : 0;
        EXPECT_EQ(Exists(ConditionFileName(e, slot)), saved) << "experiment " << e;
      }
      EXPECT_EQ(list[slot - 1].univariate_experiments, named);
    }
  }
};

// Experiment 1 of population 1 saved again: 300 samples, and results that say so (an
// expected value of a tenth of the samples, as Interruptions::SaveExperiment writes).
bool SaveNewOverOld(const DbContext& ctx) {
  ExperimentTable experiments{};
  LoadExperiments(ctx, 1, experiments);
  experiments[0] = ExperimentRecord{"New", 300, {}};
  ConditionSet results{};
  results[0].exp_ob = 30;
  return SaveExperimentFiles(ctx, 1, 1, results, experiments);
}

const ChangeCase kChanges[] = {
    {"ImportIntoAnEmptyDatabase", [](Interruptions& t) { t.WriteText("in.txt", "1 2\n3 4\n"); },
     [](const DbContext& ctx) { return ImportPopulation(ctx, 1, ctx.work_dir + "in.txt").ok; }},
    {"ImportBesideAPopulation", [](Interruptions& t) { t.Import(1, 30); },
     [](const DbContext& ctx) { return ImportPopulation(ctx, 2, ctx.work_dir + "in.txt").ok; }},
    {"SaveOverAnExperiment",
     [](Interruptions& t) {
       t.Import(1, 30);
       t.SaveExperiment(1, 1, "Old", 100);
     },
     SaveNewOverOld},
    {"SaveIntoAFreeExperimentSlot",
     [](Interruptions& t) {
       t.Import(1, 30);
       t.SaveExperiment(1, 1, "Old", 100);
     },
     [](const DbContext& ctx) {
       ExperimentTable experiments{};
       LoadExperiments(ctx, 1, experiments);
       experiments[3] = ExperimentRecord{"Fourth", 50, {}};
       return SaveExperimentFiles(ctx, 1, 4, ConditionSet{}, experiments);
     }},
    {"DeleteAPopulation",
     [](Interruptions& t) {
       t.Import(1, 30);
       t.Import(2, 20);
       t.SaveExperiment(2, 1, "One", 100);
       t.SaveExperiment(2, 3, "Three", 100);
     },
     [](const DbContext& ctx) { return DeletePopulation(ctx, 2) == DeleteOutcome::kDeleted; }},
    {"DeleteAnExperiment",
     [](Interruptions& t) {
       t.Import(1, 30);
       t.SaveExperiment(1, 1, "One", 100);
       t.SaveExperiment(1, 2, "Two", 200);
     },
     [](const DbContext& ctx) { return DeleteExperiment(ctx, 1, 2) == DeleteOutcome::kDeleted; }},
    {"RenameAPopulation", [](Interruptions& t) { t.Import(1, 30); },
     [](const DbContext& ctx) {
       PopulationTable list{};
       LoadPopulationList(ctx, list);
       list[0].name = "Renamed";
       return SavePopulationRecord(ctx, 1, list[0]);
     }},
    {"ClearASlotNoListKnows",
     [](Interruptions& t) {
       t.Import(1, 30);
       t.WriteText("DATA.P05", "left");
       t.WriteText("EXPUE02.P05", "behind");
     },
     [](const DbContext& ctx) {
       int removed = 0;
       return ClearSlot(ctx, 5, removed) == ClearOutcome::kCleared && removed == 2;
     },
     false},
};

TEST_P(Interruptions, LeaveTheDatabaseAsBeforeOrAsAfterWithEverySlotUsable) {
  const auto& [change, mode] = GetParam();
  change.setup(*this);
  const FileContents before = Snapshot();

  FaultyOps counting(FaultyOps::Mode::kCount, 0);
  DbContext counted = ctx_;
  counted.file_ops = &counting;
  ASSERT_TRUE(change.change(counted));
  const FileContents after = Snapshot();
  ASSERT_NE(after, before);
  ASSERT_GT(counting.steps(), 0);

  for (int k = 1; k <= counting.steps(); ++k) {
    SCOPED_TRACE("stopped at step " + std::to_string(k) + " of " +
                 std::to_string(counting.steps()));
    Restore(before);
    FaultyOps faulty(mode, k);
    DbContext stopped = ctx_;
    stopped.file_ops = &faulty;
    const bool made = change.change(stopped);
    {
      DatabaseLock next;  // the next change, with the file system's own steps
      ASSERT_EQ(next.Acquire(ctx_, 0), DatabaseLock::Result::kHeld);
    }
    const FileContents now = Snapshot();
    EXPECT_TRUE(now == before || now == after) << Difference(now, before, after);
    if (mode == FaultyOps::Mode::kFail) {
      EXPECT_EQ(now == after, made) << "a change reported as made is there, a failed one not";
    }
    if (change.usable_before || now == after) ExpectUsable();
  }
}

// A reader (as `morvdb show`) after a save killed at any step: the header and the results
// it reads belong to one save, the old or the new, and the killed save is finished.
TEST_F(Interruptions, AReaderAfterAKilledSaveSeesOneWholeExperiment) {
  Import(1, 30);
  SaveExperiment(1, 1, "Old", 100);
  const FileContents before = Snapshot();
  FaultyOps counting(FaultyOps::Mode::kCount, 0);
  DbContext counted = ctx_;
  counted.file_ops = &counting;
  ASSERT_TRUE(SaveNewOverOld(counted));
  for (int k = 1; k <= counting.steps(); ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    Restore(before);
    FaultyOps killing(FaultyOps::Mode::kKill, k);
    DbContext killed = ctx_;
    killed.file_ops = &killing;
    SaveNewOverOld(killed);
    ExperimentTable experiments{};
    ASSERT_TRUE(LoadExperiments(ctx_, 1, experiments));
    ConditionSet results{};
    ASSERT_TRUE(LoadConditions(ctx_, 1, 1, results));
    EXPECT_EQ(results[0].exp_ob, experiments[0].samples / 10.0) << experiments[0].name;
    EXPECT_FALSE(HasInterruptedChange(ctx_));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, Interruptions,
                         ::testing::Combine(::testing::ValuesIn(kChanges),
                                            ::testing::Values(FaultyOps::Mode::kFail,
                                                              FaultyOps::Mode::kKill)),
                         [](const ::testing::TestParamInfo<Interruptions::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  ModeName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace morv
