// The database screens in process, on a headless screen with a script: what the timed
// messages and the import's progress show while they are up, which a scripted run's
// shots (taken when the program waits for input) never see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/platform.h"
#include "morv/database_screens/database_menu.h"
#include "morv/database_screens/database_state.h"
#include "morv/db/database.h"
#include "morv/db/db_files.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"
#include "morv/ui/message_box.h"
#include "morv/views/grid.h"
#include "tests/morv/gfx/text_match.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

namespace fs = std::filesystem;

constexpr gfx::testing::TextLook kCentred{gfx::kDefaultFont, 1, gfx::HJustify::Center,
                                          gfx::VJustify::Center};

// The camera that also lets another program change the database just before the
// program receives its n-th key (counted from 1).
// `at_message`, when set, runs while each timed message is up.
class KeyWatcher : public ui_test::MessageCamera {
 public:
  KeyWatcher(Ui& ui, host::Platform& inner, std::function<void(int)> before_key,
             std::function<void()> at_message)
      : MessageCamera(ui, inner, true),
        before_key_(std::move(before_key)),
        at_message_(std::move(at_message)) {}
  std::optional<host::PcKey> PollKey() override {
    std::optional<host::PcKey> key = MessageCamera::PollKey();
    if (key && before_key_) before_key_(++keys_);
    return key;
  }
  void SleepMs(uint32_t ms) override {
    if (ms == kMessageShowMs && at_message_) at_message_();
    MessageCamera::SleepMs(ms);
  }

 private:
  std::function<void(int)> before_key_;
  std::function<void()> at_message_;
  int keys_ = 0;
};

class DatabaseScreens : public ui_test::ToolkitTest {
 protected:
  // Runs the database from the main menu's item 3 with the script, in a fresh work
  // directory prepared by `prepare`; ends when the script does. `before_key` runs just
  // before each key reaches the program, with the key's number.
  void RunWith(const std::vector<std::string>& script,
               const std::function<void(const DbContext&)>& prepare = {},
               const std::function<void(int)>& before_key = {},
               const std::function<void()>& at_message = {}) {
    Start(script);
    const std::string work = work_;
    fs::remove_all(work);
    fs::create_directories(work);
    ui().program.work_dir = work;
    DbContext db;
    db.work_dir = work;
    PopulationTable list{};
    LoadPopulationList(db, list);  // an empty database
    if (prepare) prepare(db);
    watched_ = std::make_unique<KeyWatcher>(ui(), platform(), before_key, at_message);
    // The run's parts on the watcher: it sees every key and wait of the run.
    Ui watched{*watched_, ui().program, ui().g, ui().toolkit, ui().bios};
    watched.menu().menu_kind = 3;
    try {
      RunDatabase(watched, database_, experiment_, grid_, heap_);
    } catch (const ui_test::ScriptEnded&) {
    }
  }
  void WriteData(const std::string& name, const std::string& text) const {
    std::ofstream(work_ + name) << text;
  }
  // True when one of the kept pictures shows the text centred on the point in colour c.
  bool Showed(int x, int y, std::string_view text, int c) const {
    for (const std::vector<uint8_t>& picture : watched_->pictures) {
      const auto pixel = [&picture](int px, int py) { return picture[py * 640 + px]; };
      if (gfx::testing::ShowsText(pixel, x, y, text, c, kCentred)) return true;
    }
    return false;
  }
  bool ShowedMessage(std::string_view text) const { return Showed(319, 174, text, 14); }

  // The test's work directory; typed paths name its files in full.
  const std::string work_ = std::string(TEST_TMP_DIR) + "/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  std::unique_ptr<ui_test::MessageCamera> watched_;

 private:
  ExperimentState experiment_;
  GridState grid_;
  DatabaseState database_;
  HugeHeap heap_;
};

std::string Lines(int cases, const std::string& line) {
  std::string text;
  for (int i = 0; i < cases; ++i) text += line;
  return text;
}

TEST_F(DatabaseScreens, EachImportFailureShowsItsMessage) {
  const struct Case {
    const char* what;
    std::string data;
    const char* message;
  } cases[] = {
      {"a short line", "1 2\n3 4\n5\n", "Problem with files! Aborting..."},
      {"a trailing blank line", "1 2\n3 4\n\n", "Problem with files! Aborting..."},
      {"no values on the first line", "\n1 2\n", "No values on the first line! Aborting..."},
      {"a CSV line with another number of fields", "a,b\n1,2\n3\n",
       "Line 3 has 1 field, not 2! Aborting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWith({"key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
            [&](const DbContext&) { WriteData("data.txt", c.data); });
    EXPECT_TRUE(ShowedMessage(c.message));
    TearDown();
  }
}

TEST_F(DatabaseScreens, AnImportSaysWhatItFoundWhenItIsMoreThanPlainText) {
  std::string eighteen;
  for (int v = 1; v <= 18; ++v) eighteen += std::to_string(v) + " ";
  const struct Case {
    const char* what;
    std::string data;
    std::vector<std::string> messages;  // in turn, each for its two seconds
  } cases[] = {
      {"a spreadsheet's CSV with a label column",
       "length,width,species\n1.5,2,setosa\n2.5,3,virginica\n",
       {"CSV: 2 cases, 2 variables", "Names from the first line",
        "Column 3 'species' has no numbers: left out"}},
      {"semicolons and decimal commas",
       "1,5;2\n2,5;3\n",
       {"CSV with semicolons: 2 cases, 2 variables"}},
      {"plain text with 18 fields",
       eighteen + "\n",
       {"Plain text: 1 case, 17 variables", "Field 18 left out: 17 variables at most"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWith({"key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
            [&](const DbContext&) { WriteData("data.txt", c.data); });
    for (const std::string& message : c.messages) EXPECT_TRUE(ShowedMessage(message)) << message;
    TearDown();
  }
  // A plain file that fits imports without a word, as it always did.
  RunWith({"key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
          [&](const DbContext&) { WriteData("data.txt", "1 2\n3 4\n"); });
  EXPECT_FALSE(ShowedMessage("Plain text: 2 cases, 2 variables"));
}

// A message stays up for its seconds: the change it reports on has let the database's lock
// go by then, so another program's change (morvdb's, another morv's) need not wait for it.
TEST_F(DatabaseScreens, AMessageAfterAChangeIsShownWithTheLockLetGo) {
  const struct Case {
    const char* what;
    std::string data;  // of data.txt
    std::vector<std::string> script;
    const char* message;
  } cases[] = {
      {"a deletion refused", "1 2\n", {"key Del", "key y"}, "You may not delete Population 1!"},
      {"what a CSV import found",
       "a,b\n1,2\n3,4\n",
       {"key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
       "Names from the first line"},
      {"an import that failed",
       "1 2\n3\n",
       {"key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
       "Problem with files! Aborting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int messages = 0;
    int locked = 0;
    RunWith(
        c.script,
        [&](const DbContext& db) {
          WriteData("data.txt", c.data);
          ASSERT_TRUE(ImportPopulation(db, 1, work_ + "data.txt").ok || c.data == "1 2\n3\n");
        },
        {},
        [&] {
          DbContext db;
          db.work_dir = work_;
          DatabaseLock other;
          ++messages;
          if (other.Acquire(db, 0) != DatabaseLock::Result::kHeld) ++locked;
        });
    EXPECT_TRUE(ShowedMessage(c.message));
    EXPECT_GT(messages, 0);
    EXPECT_EQ(locked, 0) << "messages shown with the lock held";
    TearDown();
  }
}

TEST_F(DatabaseScreens, AFullDatabaseAndPopulation1AreRefusedWithTheirMessages) {
  RunWith({"key Ins", "key Del", "key y"}, [&](const DbContext& db) {
    WriteData("data.txt", "1 2\n");
    for (int slot = 1; slot <= 17; ++slot)
      ASSERT_TRUE(ImportPopulation(db, slot, work_ + "data.txt").ok);
  });
  EXPECT_TRUE(ShowedMessage("Please delete a population first!"));
  EXPECT_TRUE(ShowedMessage("You may not delete Population 1!"));
}

TEST_F(DatabaseScreens, ASlotWhoseFilesAreStillOnDiskIsNeverTaken) {
  // given a free slot 1 that still has a value file (its list record was lost)
  RunWith({"key Enter", "key Ins", "key y", "text " + work_ + "data.txt", "key Enter"},
          [&](const DbContext&) {
            WriteData("data.txt", "1 2\n3 4\n");
            WriteData("DATA.P01", "kept");
          });
  EXPECT_TRUE(ShowedMessage("This slot still has files! Use another."));
  EXPECT_TRUE(ShowedMessage("Slots with files left were passed over."));
  DbContext db;
  db.work_dir = work_;
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(db, list));
  EXPECT_EQ(list[0].cases, 0);
  EXPECT_EQ(list[1].cases, 2) << "the population went to slot 2";
  std::ifstream kept(work_ + "DATA.P01");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(DatabaseScreens, AnExperimentSlotOpensTheExperimentScreen) {
  // The free slot's form, whose result buttons want a run first.
  RunWith({"key Esc", "key 3", "key Enter", "key Tab", "key Down", "key Down", "key Enter"});
  EXPECT_TRUE(ShowedMessage("Must select samples first!"));
}

TEST_F(DatabaseScreens, ALongImportCountsItsCasesUnderTheNotice) {
  RunWith({"key Ins", "key y", "text " + work_ + "big.txt", "key Enter"},
          [&](const DbContext&) { WriteData("big.txt", Lines(2500, "1.5 2.25 NA\n")); });
  EXPECT_TRUE(Showed(319, 174, "Adding Population!", 14));
  EXPECT_TRUE(Showed(319, 188, "1000 cases", 15));
  EXPECT_TRUE(Showed(319, 188, "2000 cases", 15));
}

TEST_F(DatabaseScreens, AChangeByAnotherProgramShowsWhenTheListFindsIt) {
  constexpr gfx::testing::TextLook kLeft{gfx::kDefaultFont, 1, gfx::HJustify::Left,
                                         gfx::VJustify::Bottom};
  // The rows of the page on show when the script ended.
  const auto shows = [this](int x, int y, std::string_view text, int c,
                            gfx::testing::TextLook look) {
    const std::vector<uint8_t> page = ui_test::PageCopy(ui().g, ui().g.visual_page());
    const auto pixel = [&page](int px, int py) { return page[py * 640 + px]; };
    return gfx::testing::ShowsText(pixel, x, y, text, c, look);
  };
  const auto row_shows = [&](int k, std::string_view name, int c) {
    return shows(49, 11 * k + 42, name, c, kLeft);
  };
  DbContext other;
  other.work_dir = work_;
  const auto prepare = [&](const DbContext& db) {
    WriteData("data.txt", "1 2\n3 4\n");
    ASSERT_TRUE(ImportPopulation(db, 1, work_ + "data.txt").ok);
    ASSERT_TRUE(ImportPopulation(db, 3, work_ + "data.txt").ok);
  };
  {
    SCOPED_TRACE("Enter on a row that another program has just filled");
    RunWith({"key Down", "key Enter"}, prepare, [&](int key) {
      if (key == 2) {
        ASSERT_TRUE(ImportPopulation(other, 2, work_ + "data.txt", "Their Class").ok);
      }
    });
    EXPECT_TRUE(row_shows(2, "Their Class", 11)) << "the list as it is on disk now";
    TearDown();
  }
  {
    SCOPED_TRACE("YES to deleting a population that another program has just deleted");
    RunWith({"key Down", "key Down", "key Del", "key y"}, prepare, [&](int key) {
      if (key == 4) {
        ASSERT_EQ(DeletePopulation(other, 3), DeleteOutcome::kDeleted);
      }
    });
    EXPECT_FALSE(row_shows(3, "Population 3", 11)) << "the deleted row is shown no more";
    EXPECT_TRUE(row_shows(1, "Population 1", 14));
    TearDown();
  }
  {
    SCOPED_TRACE("YES to deleting an experiment that another program has just deleted");
    const auto with_experiment = [&](const DbContext& db) {
      prepare(db);
      ExperimentRecord saved;
      saved.name = "Their Experiment";
      saved.samples = 10;
      ASSERT_TRUE(SaveExperimentRecord(db, 1, 1, saved));
    };
    RunWith({"key Esc", "key 3", "key Up", "key Del", "key y"}, with_experiment, [&](int key) {
      if (key == 5) {
        ASSERT_EQ(DeleteExperiment(other, 1, 1), DeleteOutcome::kDeleted);
      }
    });
    EXPECT_FALSE(shows(49, 11 * 1 + 40, "Their Experiment", 11,
                       {gfx::kSmallFont, 4, gfx::HJustify::Left, gfx::VJustify::Bottom}))
        << "the deleted experiment is shown no more";
  }
}

}  // namespace
}  // namespace morv
