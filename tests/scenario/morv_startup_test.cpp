// The start-up of the real program, run headless in a directory of its
// own: help and credits screens, the setup file, the work directory, the switches and
// the first graphics screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

// Starts the program through the fixture's Run and judges it by what it leaves behind: exit code,
// printed lines, reported settings, the setup file and PNG shots. The suites are aliases of one
// fixture, so they differ in name and share its root_ and work_ paths, which end with a slash
// because names are appended directly. Files and directories a run depends on must be in place
// before Run. Exit code 0 also covers refused start-ups, so those tests look at the message and
// expect empty settings as well.
const std::vector<std::string> kShortHelp = {
    "Parameter Options:",
    "/?  This Message.",
    "/d=x Alternate work directory/path x.",
    "/s=x Alternate setup directory/path x.",
    "/m  Force monochrome display.",
    "/ne Disable expanded memory usage.",
    "/nm Disable music.",
    "/ns Disable sounds.",
    "/px Printer type x.",
    "/lx Parallel port x.",
    "/fx Fixed notation x decimal places.",
    "/g  Generic notation.",
    "/exp Exponential notation.",
    "/rp1 Allow removal of population 1.",
    "/nomouse Disable mouse.",
};

// The piece is a string because a box character such as "─" takes three bytes in UTF-8, which the
// fill constructor of std::string cannot repeat. Zero or fewer times gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Number of characters (code points) of a UTF-8 line.
int CodePoints(const std::string& line) {
  int count = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: "│"
  // is E2 94 82 and adds 1, not 3.
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The width and height in a PNG header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  auto be32 = [&](size_t at) {
    // PNG stores numbers with the high byte first. The uint8_t cast stops a signed char of 0x80 or
    // more from spreading its sign bit: 640 is 00 00 02 80, read as 2 * 256 + 128.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
  };
  // The 8-byte signature and the 8 bytes of the first chunk's length and type put the width at 16
  // and the height at 20, hence at least 24 bytes. "PNG" starts at index 1, after the signature's
  // non-text first byte. Anything else yields 0 by 0, a size no test expects.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

std::string SetupBytes(std::initializer_list<uint8_t> bytes) {
  // Building from the range keeps zero bytes; text taken from a C string would end at the first 0,
  // and the creation record starts with one.
  return std::string(bytes.begin(), bytes.end());
}

using HelpScreens = MorvScenario;

TEST_F(HelpScreens, ShortHelpIsPrintedExactlyAndBeatsTheCredits) {
  // The second and third rows put "/?" last, so help must win over credits and expanded help by
  // rank and not by coming first.
  for (const auto& args : {std::vector<std::string>{"/?"}, {"/I", "/?"}, {"/???", "/?"}}) {
    MorvRun run = Run(args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, kShortHelp);
  }
  EXPECT_FALSE(std::ifstream(work_ + "MORV.CFG")) << "help stops before the setup file";
}

TEST_F(HelpScreens, ExpandedHelpHasTheOptionLinesAndTheClosingLines) {
  MorvRun run = Run({"/???", "/i"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.lines.size(), 21u);
  EXPECT_EQ(run.lines[0], "Expanded Parameter Options:");
  EXPECT_EQ(run.lines[1], "/???  This Message.");
  // Both screens open with a heading and their own switch, so the 13 option lines from index 2 to
  // 14 line up one to one with the short help.
  for (size_t i = 2; i < 15; ++i) EXPECT_EQ(run.lines[i], kShortHelp[i]);
  EXPECT_EQ(run.lines[15], "");
  EXPECT_EQ(run.lines[16], "/??? Expanded Messages.");
  EXPECT_EQ(run.lines[17], "/i   Program Credits.");
  EXPECT_EQ(run.lines[18], "");
  EXPECT_EQ(run.lines[19], "");
  EXPECT_FALSE(run.lines[20].empty());  // the dedication
}

TEST_F(HelpScreens, CreditsAreABoxOfFourteenLinesInBoxCharacters) {
  MorvRun run = Run({"/i"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.lines.size(), 14u);
  EXPECT_EQ(run.lines[0], "┌" + Repeat("─", 49) + "┐");
  EXPECT_EQ(run.lines[13], "└" + Repeat("─", 49) + "┘");
  const std::string blank = "│" + std::string(49, ' ') + "│";
  EXPECT_EQ(run.lines[6], blank);
  EXPECT_EQ(run.lines[7], blank);
  // 22 spaces, 4 letters and 23 spaces fill the 49 columns between the borders.
  EXPECT_EQ(run.lines[1], "│" + std::string(22, ' ') + "MORV" + std::string(23, ' ') + "│");
  for (int i = 1; i <= 12; ++i) {
    // Width is counted in characters, 49 plus two borders. size() would give 55 for a line of
    // plain letters, as each border takes three bytes.
    EXPECT_EQ(CodePoints(run.lines[i]), 51) << i;
    EXPECT_EQ(run.lines[i].rfind("│", 0), 0u) << i;
  }
  EXPECT_NE(run.lines[3].find("Version 4.31a"), std::string::npos);
  EXPECT_NE(run.lines[4].find("PROGRAMMED BY"), std::string::npos);
}

TEST_F(HelpScreens, OnlyWholeArgumentsAreSwitches) {
  // "/?X" and "/II" are not help switches: the program starts.
  MorvRun run = Run({"/?X", "/II"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.settings["ProgramBaseName"], "MORV.");
}

using SetupFile = MorvScenario;

TEST_F(SetupFile, AMissingFileIsCreatedWithTheCreationValues) {
  MorvRun run = Run({});
  EXPECT_EQ(run.exit_code, 0);
  // The record is one byte each for music, sounds, printer type, printer port, number format and
  // mouse. A new file therefore has music and sounds off, type 1, port 1, generic notation (5) and
  // the mouse on.
  EXPECT_EQ(ReadFile(work_ + "MORV.CFG"), SetupBytes({0, 0, 1, 1, 5, 1}));
  EXPECT_EQ(run.settings["SetupFileName"], "MORV.CFG");
  EXPECT_EQ(run.settings["NumberFormat"], "5");
  EXPECT_FALSE(std::ifstream(work_ + "MORV.TMP")) << "the probe file is deleted";
}

TEST_F(SetupFile, AStoredRecordIsTakenAsItIsEvenInAnotherCase) {
  // Type, port and format get three different values, so a mix-up of these bytes would show. The
  // check for a second file needs a file system that tells upper from lower case.
  WriteFile(work_ + "morv.cfg", SetupBytes({1, 1, 2, 3, 6, 1}));
  MorvRun run = Run({});
  EXPECT_EQ(run.settings["Music"], "1");
  EXPECT_EQ(run.settings["PrinterType"], "2");
  EXPECT_EQ(run.settings["PrinterPort"], "3");
  EXPECT_EQ(run.settings["NumberFormat"], "6");
  EXPECT_FALSE(std::ifstream(work_ + "MORV.CFG")) << "no second file beside morv.cfg";
}

TEST_F(SetupFile, AShortFileStopsTheProgramWithTheReadMessage) {
  WriteFile(work_ + "MORV.CFG", SetupBytes({1, 1, 2}));
  MorvRun run = Run({});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.lines, std::vector<std::string>{"Unable to read MORV.CFG"});
  EXPECT_TRUE(run.settings.empty()) << "graphics never started";
  // The three bytes must survive: a short record is neither completed nor replaced by the creation
  // values.
  EXPECT_EQ(ReadFile(work_ + "MORV.CFG"), SetupBytes({1, 1, 2}));
}

TEST_F(SetupFile, AFileThatCannotBeCreatedStopsTheProgram) {
  const std::string missing = root_ + "no/such/dir";
  MorvRun run = Run({"/s=" + missing});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.lines, std::vector<std::string>{"Unable to create " + missing + "/MORV.CFG"});
}

TEST_F(SetupFile, TheSetupDirectoryHoldsTheFileWhateverTheWorkDirectory) {
  const std::string setup_dir = root_ + "Setup";
  ASSERT_EQ(::mkdir(setup_dir.c_str(), 0700), 0);
  // The setup, root and work directories all differ, so the file's place shows which path was
  // used: /S decides it, and neither /D nor the current directory gets a copy.
  MorvRun run = Run({"/S=" + setup_dir, "/D=" + root_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.settings["SetupFileName"], setup_dir + "/MORV.CFG");
  EXPECT_EQ(ReadFile(setup_dir + "/MORV.CFG"), SetupBytes({0, 0, 1, 1, 5, 1}));
  EXPECT_FALSE(std::ifstream(work_ + "MORV.CFG"));
  EXPECT_FALSE(std::ifstream(root_ + "MORV.CFG"));
}

using WorkDirectory = MorvScenario;

TEST_F(WorkDirectory, IsTheCurrentDirectoryOrTheLastDOption) {
  const std::string a = root_ + "Alpha";
  const std::string b = root_ + "Beta/";
  ASSERT_EQ(::mkdir(a.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(b.c_str(), 0700), 0);
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{}, work_},
      {{"/D=" + a}, a + "/"},             // case kept, one separator added
      {{"/d=" + b}, b},                   // already ends with one
      {{"/D=" + b, "/d=" + a}, a + "/"},  // the last one wins
  };
  for (const Case& c : cases) {
    MorvRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.settings["WorkDir"], c.expected);
  }
}

TEST_F(WorkDirectory, ThatCannotTakeAFileStopsTheProgram) {
  // A path below a plain file fails whatever the user's rights, so the test also holds when run as
  // root, who passes ordinary permission checks.
  WriteFile(root_ + "plain", "x");
  for (const std::string& dir : {root_ + "plain/sub", root_ + "missing"}) {
    MorvRun run = Run({"/D=" + dir});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{"Path " + dir + "/ is not writable!"});
    EXPECT_TRUE(run.settings.empty());
  }
}

using Switches = MorvScenario;

TEST_F(Switches, OverrideTheStoredSettingsInTheirOrderOfPrecedence) {
  struct Case {
    std::vector<std::string> args;
    // Holds just the settings a row is about; the others are not compared.
    std::map<std::string, std::string> expected;
  };
  // Stored: music on, sounds on, LASERJET, LPT1, two decimals, mouse on.
  const Case cases[] = {
      {{}, {{"Music", "1"}, {"Sounds", "1"}, {"PrinterType", "2"}, {"NumberFormat", "2"}}},
      {{"/p1"}, {{"PrinterType", "1"}}},
      {{"/P1"}, {{"PrinterType", "1"}}},
      {{"/P1X"}, {{"PrinterType", "2"}}},
      {{"/P1", "/P2"}, {{"PrinterType", "2"}}},
      {{"/F3", "/G"}, {{"NumberFormat", "5"}}},
      {{"/G", "/EXP"}, {{"NumberFormat", "6"}}},
      {{"/exp", "/F1"}, {{"NumberFormat", "6"}}},
      {{"/F4", "/F1"}, {{"NumberFormat", "4"}}},
      {{"/F0"}, {{"NumberFormat", "0"}}},
      {{"/L3", "/L2"}, {{"PrinterPort", "3"}}},
      {{"/P3", "/F5", "/L4", "/NE"},
       {{"PrinterType", "2"}, {"NumberFormat", "2"}, {"PrinterPort", "1"}}},
      {{"/NM", "/ns"}, {{"Music", "0"}, {"Sounds", "0"}}},
      {{"/M"}, {{"ColourDisplay", "0"}, {"ScreenXOffset", "0"}}},
      {{"/RP1"}, {{"AllowRemovePopulation1", "1"}}},
      {{"/nomouse"}, {{"UseMouse", "0"}, {"MousePresent", "0"}}},
  };
  const std::string stored = SetupBytes({1, 1, 2, 1, 2, 1});
  for (const Case& c : cases) {
    // Written again for each row, so that a row starts from the same record whatever the run
    // before it did.
    WriteFile(work_ + "MORV.CFG", stored);
    MorvRun run = Run(c.args);
    ASSERT_EQ(run.exit_code, 0);
    for (const auto& [name, value] : c.expected) {
      EXPECT_EQ(run.settings[name], value) << name << " with " << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(ReadFile(work_ + "MORV.CFG"), stored) << "switches never reach the file";
  }
}

using HostOptions = MorvScenario;

TEST_F(HostOptions, TheHeapBudgetOfTheHugeArraysComesFromHeapBytes) {
  EXPECT_EQ(Run({}).settings["HeapBytes"], "67108864");  // the default, 64 MiB
  MorvRun run = Run({"--heap-bytes=100000"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.settings["HeapBytes"], "100000");
}

TEST_F(HostOptions, ABadHeapBudgetStopsBeforeAnythingStartsWithExitCode2) {
  for (const char* option : {"--heap-bytes=lots", "--heap-bytes=-1",
                             "--heap-bytes=", "--heap-bytes", "--heap-bytes=12k"}) {
    // "/?" is added to prove the order: if help were handled first, its lines would appear and the
    // exit code would be 0.
    MorvRun run = Run({option, "/?"});
    EXPECT_EQ(run.exit_code, 2) << option;
    EXPECT_NE(run.err.find("--heap-bytes needs a whole number of bytes"), std::string::npos)
        << option << ": " << run.err;
    EXPECT_TRUE(run.lines.empty()) << option;
    EXPECT_FALSE(std::ifstream(work_ + "MORV.CFG")) << option;
  }
}

using Graphics = MorvScenario;

TEST_F(Graphics, AHeadlessRunWritesTheDisplayPageAndEndsOnConfirmedEscape) {
  struct Case {
    std::vector<std::string> options;
    uint32_t width, height;
    std::string colour, offset, mouse_window;
  };
  // The mouse window runs from 5,10 to width - 6, height - 11: 634,339 on 640 by 350 and 714,337
  // on 720 by 348. Forcing monochrome changes the colour setting but not the size or offset; the
  // Hercules adapter changes all three.
  const Case cases[] = {
      {{}, 640, 350, "1", "0", "5,10,634,339"},
      {{"--adapter=ega"}, 640, 350, "1", "0", "5,10,634,339"},
      {{"--monochrome"}, 640, 350, "0", "0", "5,10,634,339"},
      {{"--adapter=hercules"}, 720, 348, "0", "39", "5,10,714,337"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("--shot=" + root_ + "shot.png");
    // Esc opens the quit question and y confirms it.
    MorvRun run = Run(args, {"wait 50", "key Esc", "key y", "wait 5000"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(PngSize(ReadFile(root_ + "shot.png")), std::make_pair(c.width, c.height));
    EXPECT_EQ(run.settings["ColourDisplay"], c.colour);
    EXPECT_EQ(run.settings["ScreenXOffset"], c.offset);
    EXPECT_EQ(run.settings["MouseWindow"], c.mouse_window);
    EXPECT_EQ(run.settings["MousePos"], "5,10");
    EXPECT_EQ(run.settings["MousePresent"], "1");
  }
}

TEST_F(Graphics, ConfirmedEscapeEndsTheRunBeforeLaterScriptLines) {
  const std::string late = root_ + "late.png";
  // The shot comes after the n, so its existence proves that the program still carried out script
  // lines then.
  MorvRun run = Run({}, {"key a", "key Esc", "key n", "shot " + late});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(PngSize(ReadFile(late)), std::make_pair(640u, 350u))
      << "other keys, and NO to the quit question, leave it running";
  ::unlink(late.c_str());
  // The first run's picture has to be deleted before this run, or the check below would find the
  // old file and fail.
  run = Run({}, {"key Esc", "key y", "shot " + late});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(std::ifstream(late));
}

}  // namespace
}  // namespace morv::scenario
