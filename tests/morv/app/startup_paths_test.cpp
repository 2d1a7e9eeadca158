// Names the start-up derives from the program's path and the directory options, the
// setup record's bytes, and the switch rules, without running the program.
#include <gtest/gtest.h>

#include "morv/app/command_line.h"
#include "morv/app/setup_file.h"
#include "morv/app/startup_paths.h"
#include "morv/app/switches.h"

namespace morv {
namespace {

// The directory part ends at the last slash or backslash, so a DOS path works on any host.
// "/opt/sampling-tutor" gives "SAMPLING.", its first eight characters, the length of a DOS base
// name.
TEST(ProgramBaseName, IsTheFileNameWithoutExtensionInCapitalsWithTheDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/local/bin/morv", "MORV."},
      {"C:\\MORV\\MORV.EXE", "MORV."},
      {"./Morv.exe", "MORV."},
      {"morv", "MORV."},
      {"/opt/sampling-tutor", "SAMPLING."},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(ProgramBaseNameFor(path), expected) << path;
}

TEST(WorkDir, GetsOneSeparatorAndKeepsItsCase) {
  // Only "/" counts as a separator already there: "c:\data\" ends in a backslash and still gets
  // one. An empty option falls back to the first argument just as a missing one does.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "/home/student/"}, {"/data/Pop", "/data/Pop/"},
      {"/data/Pop/", "/data/Pop/"},     {"a:", "a:/"},
      {"c:\\data\\", "c:\\data\\/"},    {"", "/home/student/"},
  };
  for (const auto& [option, expected] : cases) {
    EXPECT_EQ(WorkDirFor("/home/student/", option), expected);
  }
  // The fallback directory gets its separator too when it comes without one.
  EXPECT_EQ(WorkDirFor("/home/student", std::nullopt), "/home/student/");
}

TEST(SetupFileName, StandsInTheSetupDirectoryOrTheCurrentOne) {
  // The base name brings its own dot, so only "CFG" is appended.
  EXPECT_EQ(SetupFileNameFor("MORV.", std::nullopt), "MORV.CFG");
  EXPECT_EQ(SetupFileNameFor("MORV.", std::string("/etc/Morv")), "/etc/Morv/MORV.CFG");
  EXPECT_EQ(SetupFileNameFor("MORV.", std::string("/etc/Morv/")), "/etc/Morv/MORV.CFG");
}

TEST(DirectoryOption, TheLastArgumentWithThePrefixWinsInTheCaseTyped) {
  // "/d=" matches "/D=" without regard to case, yet "/D=/Two" comes later and wins. "/DATA" is
  // later still but lacks the "=", so it does not match.
  const ProgramArgs args = {"/d=/One", "/X", "/D=/Two", "/S=/Cfg", "/DATA"};
  EXPECT_EQ(DirectoryOption(args, "/D="), "/Two");
  EXPECT_EQ(DirectoryOption(args, "/S="), "/Cfg");
  EXPECT_EQ(DirectoryOption({"/P1"}, "/D="), std::nullopt);
}

TEST(SetupRecordBytes, OneByteAFieldInTheStoredOrder) {
  // Different values in the first five fields make any swap of two of them show up in the bytes.
  SetupRecord record;
  record.music = 1;
  record.sounds = 2;
  record.printer_type = 3;
  record.printer_port = 4;
  record.number_format = 5;
  record.use_mouse = 0;
  const auto bytes = EncodeSetupRecord(record);
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 0}));
  const SetupRecord back = DecodeSetupRecord(bytes);
  EXPECT_EQ(EncodeSetupRecord(back), bytes);
  // A fresh record is not all zeros: the printer type and port start at 1, the number format at 5
  // and the mouse at 1.
  EXPECT_EQ(EncodeSetupRecord(SetupRecord{}), (std::array<uint8_t, 6>{0, 0, 1, 1, 5, 1}));
}

TEST(SetupFileLines, NameTheFile) {
  EXPECT_EQ(SetupFileFailureLine(SetupFileResult::CannotRead, "MORV.CFG"),
            "Unable to read MORV.CFG");
  EXPECT_EQ(SetupFileFailureLine(SetupFileResult::CannotCreate, "/x/MORV.CFG"),
            "Unable to create /x/MORV.CFG");
  EXPECT_EQ(SetupFileFailureLine(SetupFileResult::CannotAccess, "MORV.CFG"),
            "Unable to access MORV.CFG");
  // Creating the file is no failure, so the line is empty.
  EXPECT_EQ(SetupFileFailureLine(SetupFileResult::Created, "MORV.CFG"), "");
}

TEST(SwitchRules, ASwitchGivenTwiceCountsOnce) {
  // The letter's case is ignored, and the repeat leaves the value at 2 instead of adding to it or
  // toggling it.
  const SwitchSettings settings = ApplySwitches({"/F2", "/f2", "/L2", "/l2"}, SwitchSettings{});
  EXPECT_EQ(settings.setup.number_format, 2);
  EXPECT_EQ(settings.setup.printer_port, 2);
  EXPECT_TRUE(settings.colour_display);
  EXPECT_FALSE(settings.allow_remove_population1);
}

}  // namespace
}  // namespace morv
