// The setup menu's parts without the program: the cells' value texts and what the keys
// do to the settings, the save over the setup file and its failures, and, on a headless
// screen, the message the save shows and the settings the rest of the program reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/temp_dir.h"
#include "morv/app/setup_cells.h"
#include "morv/app/setup_file.h"
#include "morv/app/setup_menu.h"
#include "morv/base/numbers.h"
#include "morv/ui/message_box.h"
#include "morv/views/grid.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

// The arguments come in the order of the first five bytes of the encoded record, as `stored_`
// further down shows for (1, 0, 2, 3, 6). Whatever else SetupRecord holds keeps its default, so
// records built from the same arguments encode alike.
SetupRecord RecordOf(uint8_t music, uint8_t sounds, uint8_t type, uint8_t port, uint8_t format) {
  SetupRecord record;
  record.music = music;
  record.sounds = sounds;
  record.printer_type = type;
  record.printer_port = port;
  record.number_format = format;
  return record;
}

TEST(SetupCells, EachCellShowsItsSettingAndAStarForAValueWithoutAName) {
  // Values beyond the named ones are here on purpose, since a setup file can hold any byte. Music
  // and sounds read YES for every nonzero value tried (1, 7, 255), while printer types 0 and 3,
  // ports 0 and 4 and format 7 have no name and show a star.
  const struct {
    SetupRecord record;
    std::vector<std::string> texts;  // cells 1..6
  } cases[] = {
      {RecordOf(0, 0, 1, 1, 5), {"NO", "NO", "EPSON", "LPT1", "Generic", "Update"}},
      {RecordOf(1, 7, 2, 3, 6), {"YES", "YES", "LASERJET", "LPT3", "Exponent", "Update"}},
      {RecordOf(255, 1, 0, 0, 0), {"YES", "YES", "*", "*", "Fixed 0", "Update"}},
      {RecordOf(0, 0, 3, 4, 7), {"NO", "NO", "*", "*", "*", "Update"}},
      {RecordOf(0, 0, 1, 2, 4), {"NO", "NO", "EPSON", "LPT2", "Fixed 4", "Update"}},
  };
  for (const auto& c : cases) {
    for (int cell = 1; cell <= kSetupCells; ++cell) {
      // Cells count from 1 and the vector from 0, so cell 6, the update cell, is checked against
      // texts[5].
      EXPECT_EQ(SetupValueText(c.record, cell), c.texts[cell - 1]) << "cell " << cell;
      EXPECT_LE(SetupValueText(c.record, cell).size(), 11u);
    }
  }
  // The label is padded with two blanks to the 7 characters of "Numbers", so the values beside
  // both labels can start in the same column. The update cell has a value text but no label.
  EXPECT_EQ(SetupCellLabel(kMusicCell), "Music  ");
  EXPECT_EQ(SetupCellLabel(kNumbersCell), "Numbers");
  EXPECT_TRUE(SetupCellLabel(kUpdateCell).empty());
}

TEST(SetupCells, SpaceStepsEverySettingRoundItsValues) {
  const struct {
    int cell;
    uint8_t SetupRecord::*field;
    // Each entry is the result of pressing Space on the one before it: {5, 6, 0, ...} means
    // Generic, then Exponent, then round to Fixed 0. The rows starting at 9, 0, 4 and 200 begin
    // outside the cell's usual values and show that one Space brings them back in: port 4 becomes
    // 1, format 200 becomes 0.
    std::vector<uint8_t> from;  // a value, then what Space makes of it
  } cases[] = {
      {kMusicCell, &SetupRecord::music, {0, 1, 0}},
      {kMusicCell, &SetupRecord::music, {9, 0}},
      {kSoundsCell, &SetupRecord::sounds, {0, 1, 0}},
      {kPrinterCell, &SetupRecord::printer_type, {1, 2, 1}},
      {kPrinterCell, &SetupRecord::printer_type, {0, 1}},
      {kPortCell, &SetupRecord::printer_port, {1, 2, 3, 1}},
      {kPortCell, &SetupRecord::printer_port, {4, 1}},
      {kNumbersCell, &SetupRecord::number_format, {5, 6, 0, 1, 2, 3, 4, 5}},
      {kNumbersCell, &SetupRecord::number_format, {200, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    SetupRecord record;
    record.*c.field = c.from.front();
    for (size_t i = 1; i < c.from.size(); ++i) {
      // The copy lets the test compare the whole encoded record and not only the field that
      // stepped.
      const SetupRecord before = record;
      EXPECT_EQ(ApplySetupKey(record, c.cell, kKeySpace), SetupKeyResult::kChanged);
      EXPECT_EQ(record.*c.field, c.from[i]) << "step " << i;
      // The stepped field is put back for the comparison, so that a difference in the encoding can
      // only come from another setting. It then gets its new value again, because the next Space
      // must start from there.
      record.*c.field = before.*c.field;
      EXPECT_EQ(EncodeSetupRecord(record), EncodeSetupRecord(before)) << "no other setting moves";
      record.*c.field = c.from[i];
    }
  }
  SetupRecord record;
  EXPECT_EQ(ApplySetupKey(record, kUpdateCell, kKeySpace), SetupKeyResult::kOther);
}

TEST(SetupCells, YesNoActOnMusicAndSoundsAndDigitsOnThePortOnly) {
  // The result of each key on cells 1..6: C changed, I ignored, O other (the menu's).
  const struct {
    uint16_t key;
    // One letter for each cell, read with results[cell - 1]: "IIICII" for '1' means changed on
    // cell 4, the port, and ignored on the other five. C says that the cell took the key, not that
    // the value differs: 'N' on music that is already 0 and '1' on port 1 both count as changed.
    const char* results;
  } cases[] = {
      {'Y', "CCIIII"}, {'y', "CCIIII"}, {'N', "CCIIII"},       {'n', "CCIIII"},
      {'1', "IIICII"}, {'2', "IIICII"}, {'3', "IIICII"},       {'4', "OOOOOO"},
      {'0', "OOOOOO"}, {'*', "OOOOOO"}, {kKeyEnter, "OOOOOO"}, {kKeyEsc, "OOOOOO"},
  };
  for (const auto& c : cases) {
    for (int cell = 1; cell <= kSetupCells; ++cell) {
      SCOPED_TRACE(std::to_string(c.key) + " on cell " + std::to_string(cell));
      SetupRecord record = RecordOf(0, 1, 1, 1, 5);
      const SetupKeyResult result = ApplySetupKey(record, cell, c.key);
      const char expected = c.results[cell - 1];
      EXPECT_EQ(result, expected == 'C'   ? SetupKeyResult::kChanged
                        : expected == 'I' ? SetupKeyResult::kIgnored
                                          : SetupKeyResult::kOther);
      // A key that is ignored or left to the menu must leave every setting as it was.
      if (result != SetupKeyResult::kChanged) {
        EXPECT_EQ(EncodeSetupRecord(record), EncodeSetupRecord(RecordOf(0, 1, 1, 1, 5)));
      }
    }
  }
  // The loop above checks only the result codes of accepted keys; here their values are checked.
  // The three keys act on one record in turn, taking music 0 to 1, sounds 1 to 0 and the port 1 to
  // 3, with the printer type and number format unmoved.
  SetupRecord record = RecordOf(0, 1, 1, 1, 5);
  ApplySetupKey(record, kMusicCell, 'y');
  ApplySetupKey(record, kSoundsCell, 'n');
  ApplySetupKey(record, kPortCell, '3');
  EXPECT_EQ(EncodeSetupRecord(record), EncodeSetupRecord(RecordOf(1, 0, 1, 3, 5)));
}

TEST(SetupNotSavedText, NamesTheFileAndFitsAMessageBox) {
  EXPECT_EQ(SetupNotSavedText("MORV.CFG"), "Unable to update MORV.CFG");
  const std::string name = "/home/teacher/course/statistics/settings/MORV.CFG";
  const std::string text = SetupNotSavedText(name);
  // The 47 characters are 17 of "Unable to update ", 3 dots and the last 27 of the path. The path
  // has 49 characters, so its first 22 are dropped and the end, which holds the file's name, stays
  // readable.
  EXPECT_EQ(text.size(), 47u);
  EXPECT_EQ(text.substr(0, 20), "Unable to update ...");
  EXPECT_EQ(name.substr(name.size() - 27), text.substr(20));
}

class UpdateSetupFileTest : public ::testing::Test {
 protected:
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  host::testing::TempDir dir_{"setup"};
  const SetupRecord record_ = RecordOf(1, 0, 2, 3, 6);
  // The explicit length is needed because the second byte is zero: without it the string would end
  // after "\1". The first five bytes are record_'s settings in order, followed by a sixth that is
  // 1.
  const std::string stored_ = std::string("\1\0\2\3\6\1", 6);
};

TEST_F(UpdateSetupFileTest, WritesOverTheFirstRecordOfTheExistingFile) {
  const std::string path = dir_.File("MORV.CFG");
  // Ten bytes: a six-byte record with other settings, then "tail". The tail must survive, so an
  // update that truncated or rewrote the whole file would fail here.
  std::ofstream(path, std::ios::binary) << std::string("\0\1\1\1\5\1tail", 10);
  EXPECT_TRUE(UpdateSetupFile(dir_.File("morv.cfg"), record_)) << "found without case";
  EXPECT_EQ(Read(path), stored_ + "tail");
}

TEST_F(UpdateSetupFileTest, AMissingFileOrADirectoryInItsPlaceIsNotWritten) {
  // An update needs an existing file. It reports false both when nothing is there and when a
  // directory has the name, and leaves the directory in place.
  EXPECT_FALSE(UpdateSetupFile(dir_.File("MORV.CFG"), record_));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("MORV.CFG"))) << "not created";
  std::filesystem::create_directory(dir_.File("MORV.CFG"));
  EXPECT_FALSE(UpdateSetupFile(dir_.File("MORV.CFG"), record_));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("MORV.CFG")));
}

class SetupMenuScreen : public ui_test::ToolkitTest {
 protected:
  // Runs the setup menu on a headless screen with the script, watching its messages.
  void RunWith(const std::vector<std::string>& script, const std::string& setup_file) {
    // The file name has to be set before RunSetupMenu, as the menu's update goes to that file. The
    // camera is a member because the tests read its pictures after this function has returned,
    // while `watched` is needed only during the run.
    Start(script);
    ui().program.setup_file_name = setup_file;
    camera_ = std::make_unique<ui_test::MessageCamera>(ui(), platform());
    Ui watched = Watched(*camera_);
    RunSetupMenu(watched, grid_);
  }
  // The run's parts on a camera's machine.
  Ui Watched(ui_test::MessageCamera& camera) {
    // Only the host is replaced. Program state, graphics, toolkit and BIOS are the fixture's own,
    // so settings changed through the watched Ui are seen through ui() afterwards.
    return Ui{camera, ui().program, ui().g, ui().toolkit, ui().bios};
  }
  // The pixels of message box `i` a camera saw.
  std::vector<uint8_t> BoxOf(const ui_test::MessageCamera& camera, size_t i) {
    // Cuts the message's rectangle out of the page picture taken with it. Both corners belong to
    // the box, hence <=, and a pixel is found at y * width + x. An index the camera has no message
    // for throws from at().
    std::vector<uint8_t> pixels;
    const Rect box = camera.mouse_windows.at(i);
    const std::vector<uint8_t>& page = camera.pictures.at(i);
    for (int y = box.y1; y <= box.y2; ++y) {
      for (int x = box.x1; x <= box.x2; ++x) pixels.push_back(page[y * ui().g.width() + x]);
    }
    return pixels;
  }
  // The box of the message the run showed first, against `text` shown on its own.
  std::vector<uint8_t> BoxOfMessage(std::string_view text) {
    // A second camera photographs the expected text, so the comparison needs no stored picture.
    // The count is checked with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; the empty vector then avoids indexing a picture that was not taken.
    ui_test::MessageCamera alone(ui(), platform());
    Ui watched = Watched(alone);
    ShowMessage(watched, text);
    EXPECT_EQ(alone.pictures.size(), 1u);
    return alone.pictures.empty() ? std::vector<uint8_t>{} : BoxOf(alone, 0);
  }
  std::unique_ptr<ui_test::MessageCamera> camera_;
  host::testing::TempDir dir_{"setup-screen"};

 private:
  GridState grid_;
};

TEST_F(SetupMenuScreen, UpdateShowsSetupUpdated) {
  const std::string file = dir_.File("MORV.CFG");
  // The file must exist beforehand, or the update would fail and show the other message.
  std::ofstream(file, std::ios::binary) << std::string("\0\0\1\1\5\1", 6);
  RunWith({"key Tab", "key Enter", "key Esc"}, file);
  ASSERT_EQ(camera_->pictures.size(), 1u);
  EXPECT_EQ(BoxOf(*camera_, 0), BoxOfMessage("Setup Updated!"));
}

TEST_F(SetupMenuScreen, AFailedUpdateNamesTheFileAndKeepsTheChangeInMemory) {
  const std::string file = dir_.File("MORV.CFG");  // never created
  RunWith({"key Up", "key Up", "key Space", "key Tab", "key Enter", "key Esc"}, file);
  ASSERT_EQ(camera_->pictures.size(), 1u);
  EXPECT_EQ(BoxOf(*camera_, 0), BoxOfMessage(SetupNotSavedText(file)));
  // Guards the comparison above: if both messages gave the same pixels, matching one of them would
  // prove nothing.
  EXPECT_NE(BoxOfMessage(SetupNotSavedText(file)), BoxOfMessage("Setup Updated!"));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Two Ups reach the Numbers cell and Space steps Generic (5) to Exponent (6). The failed save
  // does not undo that.
  EXPECT_EQ(ui().setup().number_format, kExponent);
}

TEST_F(SetupMenuScreen, TheNextNumberDrawnUsesTheNewFormat) {
  RunWith({"key Up", "key Up", "key Space", "key Space", "key Space", "key Esc"},
          dir_.File("MORV.CFG"));  // Generic, then Exponent, Fixed 0, Fixed 1
  EXPECT_EQ(ui().setup().number_format, kFixed1);
  const uint8_t format = ui().setup().number_format;
  // With one decimal the number reads 1234.6, and in the generic notation 1234.56, so the two
  // checks tell the new format from the one the menu started with.
  EXPECT_EQ(FormatNumber(1234.56, 8, format), FormatNumber(1234.56, 8, kFixed1));
  EXPECT_NE(FormatNumber(1234.56, 8, format), FormatNumber(1234.56, 8, kGeneric));
  EXPECT_TRUE(camera_->pictures.empty()) << "Esc saves nothing";
}

}  // namespace
}  // namespace morv
