// The machine's devices as a lesson reaches them in the real program: the data file and
// the far buffer, the printer files, the speaker (through its log) and machine code.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

using Tones = std::vector<std::pair<uint64_t, uint32_t>>;

class DevicesRun : public PixrunScenario {
 protected:
  std::vector<std::string> Run(const std::vector<std::string>& lesson,
                               const std::string& script = "") {
    WriteLesson("DEV", lesson);
    std::filesystem::create_directory(File("printer"));
    RunResult result = RunLesson("DEV", script, {"--lpt-dir=printer", "--speaker-log=speaker.log"});
    EXPECT_EQ(result.exit_code, 0) << host::testing::Describe(result);
    return NonBlankRows();
  }
  // The speaker log with its times counted from the first tone.
  Tones TonesFromFirst() {
    std::optional<Tones> log = SpeakerLog();
    EXPECT_TRUE(log);
    if (!log || log->empty()) return {};
    Tones tones = *log;
    uint64_t start = tones.front().first;
    for (auto& tone : tones) tone.first -= start;
    return tones;
  }
};

TEST_F(DevicesRun, DataFileWrittenAndReadBackWithBytes255PastItsEnd) {
  std::vector<std::string> rows =
      Run({"D:s$(5)", "FX:scores.dat", "FO:0,\"abc\"", "FI:0,s$",
           "T:#(asc(s$(1)))  #(asc(s$(3)))  #(asc(s$(4)))  #(asc(s$(5)))  #(len(s$))", "FX:"});
  EXPECT_EQ(rows, (std::vector<std::string>{"97 99 255 255 5"}));
  EXPECT_EQ(TextOf("scores.dat"), "abc");
}

TEST_F(DevicesRun, PrinterDeviceAndPrinterEchoGoToTheLptFiles) {
  // FX:prn: prints the text written to it; P:P sends all screen output, the typed answer
  // too, to LPT1 with a line feed after each CR.
  std::vector<std::string> rows =
      Run({"D:x$(20)", "C:x$=\"Dear printer\"", "FX:prn:", "FO:0,x$", "FX:", "P:P", "T:Name?",
           "A:", "T:Hi #%b", "P:L", "T:not printed"},
          "text Ann\nkey Enter\n");
  EXPECT_EQ(rows, (std::vector<std::string>{"Name?", "Ann", "Hi Ann", "not printed"}));
  EXPECT_EQ(TextOf("printer/LPT1.PRN"), "Dear printerName?\r\nAnn\r\nHi Ann\r\n");
}

TEST_F(DevicesRun, FarBufferWritesMustEndBelowItsSize) {
  std::vector<std::string> rows = Run({"FXH:1000", "FOH:990,\"0123456789\"",
                                       "FOH:980,\"0123456789\"", "D:t$(10)", "FIH:980,t$", "T:#t$"},
                                      "key Space\n");
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "subscript error in following line:", "FOH:990,\"0123456789\"",
                      "Hold down Ctrl key and type C to end,", "or press any other key to go on.",
                      "0123456789"}));
}

TEST_F(DevicesRun, NotesRestsAndRepeatsOnTheSpeaker) {
  // 10 units are 50 ms on this machine; 200 is the lower tone (1,193,182 / 2000 Hz).
  Run({"S:100,10;0,10;200"});
  EXPECT_EQ(TonesFromFirst(), (Tones{{0, 1193}, {50, 0}, {100, 597}, {150, 0}}));
  Run({"S:*3(100,2;150,2)"});
  EXPECT_EQ(TonesFromFirst(), (Tones{{0, 1193},
                                     {10, 0},
                                     {10, 795},
                                     {20, 0},
                                     {20, 1193},
                                     {30, 0},
                                     {30, 795},
                                     {40, 0},
                                     {40, 1193},
                                     {50, 0},
                                     {50, 795},
                                     {60, 0}}));
}

TEST_F(DevicesRun, CtrlCStopsALongTuneWithTheSpeakerOff) {
  // 200 notes of 50 ms would take 10 s; the Ctrl-C comes while the first ones play.
  std::vector<std::string> rows =
      Run({"S:*100(100,10;150,10)", "T:after the tune"}, "key Ctrl-C\n");
  EXPECT_TRUE(rows.empty());
  Tones tones = TonesFromFirst();
  ASSERT_FALSE(tones.empty());
  EXPECT_LT(tones.size(), 10u);
  EXPECT_EQ(tones.back().second, 0u);
}

TEST_F(DevicesRun, PortWritesDriveTheSpeakerAndPj97OffStopsIt) {
  // (TS d400 waits about a second.)
  Run({"PJ:67,182", "PJ:66,232", "PJ:66,3", "PJ:97,3", "TS:d400", "PJ:97,0", "TS:d400"});
  Tones tones = TonesFromFirst();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].second, 1193u);
  EXPECT_EQ(tones[1].second, 0u);
  EXPECT_GE(tones[1].first, 1000u);
}

TEST_F(DevicesRun, NamesReachNothingOutsideTheLessonsDirectory) {
  // (GX is tried in text mode 3 here, where it saves the text screen.)
  for (const char* line : {"FX:../escape.dat", "GXS:../escape.scr", "K:\"x\""}) {
    std::vector<std::string> rows = Run({"P:K../escape.rec", line, "T:done"}, "key Space\n");
    ASSERT_FALSE(rows.empty()) << line;
    EXPECT_EQ(rows.front(), "open error in following line:") << line;
    EXPECT_EQ(rows.back(), "done") << line;
  }
  for (const char* name : {"../escape.dat", "../escape.rec", "../escape.scr"}) {
    EXPECT_FALSE(std::filesystem::exists(File(name))) << name;
  }
}

// The lesson's folder holds links out of it: to a file, dangling (its target would be
// made outside), to a folder. Every statement that names a file refuses them with its own
// error word, and nothing outside is read, made or changed.
TEST_F(DevicesRun, LinksOutOfTheLessonsFolderAreRefused) {
  namespace fs = std::filesystem;
  host::testing::TempDir outside_dir("outside");
  const std::string outside = outside_dir.path();
  {
    std::ofstream(outside + "/victim.txt") << "original";
    std::ofstream(outside + "/other.pix") << "x";
  }
  fs::create_symlink(outside + "/victim.txt", File("victim.txt"));
  fs::create_symlink("../" + fs::path(outside).filename().string() + "/created.txt",
                     File("new.txt"));
  fs::create_symlink(outside + "/created.rec", File("rec.txt"));
  fs::create_symlink(outside, File("etc"));
  struct Case {
    const char* line;
    const char* word;
  } cases[] = {
      {"FX:victim.txt", "open"},       {"FX:VICTIM.TXT", "open"},      {"FX:new.txt", "open"},
      {"FX:etc/victim.txt", "open"},   {"FX:etc/created.txt", "open"}, {"K:\"answer\"", "open"},
      {"GXS:etc/created.txt", "open"}, {"GX:victim.txt", "open"},      {"L:etc/other", "link"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows =
        Run({"P:Krec.txt", c.line, "FO:0,\"PWNED\"", "T:size #(fiz(\"victim.txt\"))"},
            "key Space\nkey Space\n");  // and for FO: no file is open
    ASSERT_FALSE(rows.empty()) << c.line;
    EXPECT_EQ(rows.front(), std::string(c.word) + " error in following line:") << c.line;
    if (std::string(c.word) != "link") {
      EXPECT_EQ(rows.back(), "size -1") << c.line;
    }
  }
  EXPECT_EQ(host::testing::ReadTextFile(outside + "/victim.txt"), "original");
  EXPECT_FALSE(fs::exists(outside + "/created.txt"));
  EXPECT_FALSE(fs::exists(outside + "/created.rec"));
}

TEST_F(DevicesRun, MachineCodeIsRefusedAndTheLessonGoesOnAfterTheKey) {
  std::vector<std::string> rows = Run({"D:c$(16)", "V:c$", "T:went on"}, "key x\n");
  EXPECT_EQ(rows, (std::vector<std::string>{"machine code error in following line:", "V:c$",
                                            "Hold down Ctrl key and type C to end,",
                                            "or press any other key to go on.", "went on"}));
}

}  // namespace
}  // namespace scenario
