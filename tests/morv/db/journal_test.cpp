// A journal found in the work directory is input like any file there: one that is
// damaged, not a file, or names anything but the database's own files and temporaries is
// not carried out. It never blocks the database, and nothing it names outside the work
// directory, or beside the database in it, is renamed or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "morv/db/database.h"
#include "morv/db/db_change.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

namespace fs = std::filesystem;

struct JournalCase {
  const char* name;
  const char* text;  // the journal's content; "" for the special kinds below
  enum class Kind { kText, kPipe, kLinkToOutside, kLinkToZero } kind = Kind::kText;
};

void PrintTo(const JournalCase& c, std::ostream* out) {
  *out << c.name;
}

using Kind = JournalCase::Kind;

// Every text journal below reads as a whole journal: only its names make it not ours.
const JournalCase kCases[] = {
    {"RemovesTheFolderAbove", "morv change\nremove\t..\nend\n"},
    {"MovesTheWorkDirectory", "morv change\nmove\t.\t.morv-write-aaaaaa\nend\n"},
    {"RemovesAFolderInside", "morv change\nremove\tsub\nend\n"},
    {"RemovesANotesFileInside", "morv change\nremove\tnotes.txt\nend\n"},
    {"MovesANotesFileAside", "morv change\nmove\tnotes.txt\t.morv-write-aaaaaa\nend\n"},
    {"MovesALinkToAFolderOverTheList", "morv change\nmove\tlinked\tMORV.LST\nend\n"},
    {"MovesOneDatabaseFileOverAnother", "morv change\nmove\tVARIA.P01\tMORV.LST\nend\n"},
    {"MovesATemporaryFolderOverTheList", "morv change\nmove\t.morv-write-folder\tMORV.LST\nend\n"},
    {"RemovesAPathOutside", "morv change\nremove\t../outside.txt\nend\n"},
    {"IsCutShort", "morv change\nremove\tMORV.LST\n"},
    {"HasNoHeader", "remove\tMORV.LST\nend\n"},
    {"IsAPipe", "", Kind::kPipe},
    {"IsALinkToDevZero", "", Kind::kLinkToZero},
    // A whole journal of ours, but read through a link out of the work directory.
    {"IsALinkToAJournalOutside", "", Kind::kLinkToOutside},
};

class DamagedJournal : public WorkDirTest, public ::testing::WithParamInterface<JournalCase> {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    outside_ = dir_ + "-outside";
    fs::create_directories(outside_);
    std::ofstream(outside_ + "/outside.txt") << "not the database's";
    std::ofstream(outside_ + "/journal") << "morv change\nremove\tMORV.LST\nend\n";
    WriteText("MORV.LST", std::string(kPopulationRecordSize * kSlots, '\0'));
    WriteText("VARIA.P01", "variables");
    WriteText("notes.txt", "a teacher's notes");
    fs::create_directory(Path("sub"));
    fs::create_directory(Path(".morv-write-folder"));
    fs::create_directory_symlink(outside_, Path("linked"));
    const std::string journal = Path(kJournalName);
    switch (GetParam().kind) {
      case Kind::kText:
        WriteText(kJournalName, GetParam().text);
        break;
      case Kind::kPipe:
        ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
        break;
      case Kind::kLinkToOutside:
        fs::create_symlink(outside_ + "/journal", journal);
        break;
      case Kind::kLinkToZero:
        fs::create_symlink("/dev/zero", journal);
        break;
    }
  }
  void TearDown() override {
    fs::remove_all(outside_);
    WorkDirTest::TearDown();
  }
  std::string outside_;
};

TEST_P(DamagedJournal, IsSetAsideAndTheDatabaseStaysUsable) {
  std::vector<std::string> before = Files();
  before.erase(std::find(before.begin(), before.end(), kJournalName));

  DatabaseLock lock;
  ASSERT_EQ(lock.Acquire(ctx_, 0), DatabaseLock::Result::kHeld);
  EXPECT_FALSE(HasInterruptedChange(ctx_));

  std::vector<std::string> after = Files();
  after.erase(std::find(after.begin(), after.end(), DatabaseLock::kFileName));
  EXPECT_EQ(after, before);
  const std::vector<uint8_t> notes = Bytes("notes.txt");
  EXPECT_EQ(std::string(notes.begin(), notes.end()), "a teacher's notes");
  EXPECT_TRUE(fs::is_directory(Path("sub")));
  EXPECT_TRUE(fs::is_regular_file(outside_ + "/outside.txt"));
  EXPECT_TRUE(fs::is_regular_file(outside_ + "/journal"));
  EXPECT_EQ(Bytes("MORV.LST").size(), kPopulationRecordSize * kSlots);
  // The next change goes through.
  EXPECT_TRUE(SavePopulationRecord(ctx_, 2, PopulationRecord{"Two", 3, 1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedJournal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morv
