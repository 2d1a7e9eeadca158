// The screen dump in the real program, run headless: Alt-P, YES to
// "Confirm Printing", and the job lands in LPTn.PRN in the --lpt-dir directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/scenario/morv_scenario.h"

namespace morv {
namespace {

using scenario::MorvRun;
using scenario::ReadFile;

class PrintScenario : public scenario::MorvScenario {
 protected:
  // A screen that reads its keys through the toolkit, Alt-P, the answer, and time enough
  // for the whole job to go out.
  MorvRun PrintWith(std::vector<std::string> args, const std::string& answer = "y") {
    args.insert(args.begin(), {"--demo=toolkit", LptOption()});
    return Run(args, {"key Alt-P", "key " + answer, "wait 600000"});
  }
};

constexpr size_t kEpsonHeader = 8 + 5 + 1 + 3;

// Byte x of Epson band b (rows 8b to 8b + 7) in a job of the given width.
uint8_t EpsonBandByte(const std::string& job, int width, int band, int x) {
  return static_cast<uint8_t>(job[kEpsonHeader + static_cast<size_t>(band) * (width + 5) + 4 + x]);
}

TEST_F(PrintScenario, AltPThenYesPrintsTheScreenOnTheEpsonOnLpt1) {
  const MorvRun run = PrintWith({});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string job = Printed(1);
  ASSERT_EQ(job.size(), kEpsonHeader + 44 * (640 + 5) + 1);
  EXPECT_EQ(job.substr(0, kEpsonHeader), std::string("\t\t\t\t\t\t\t\tNOTES\r\x1b"
                                                     "3\x17"));
  for (int band = 0; band < 44; ++band) {
    EXPECT_EQ(job.substr(kEpsonHeader + static_cast<size_t>(band) * 645, 4),
              std::string("\x1bL\x80\x02"))
        << band;
  }
  EXPECT_EQ(job.back(), '\f');
  // Across band 5 (rows 40 to 47): the white screen border and area 1's yellow frame
  // print; the black gap between them and the blue fill inside the frame do not.
  const std::vector<std::pair<int, uint8_t>> columns = {
      {1, 0xFF}, {5, 0x00}, {8, 0xFF}, {10, 0x00}};
  for (const auto& [x, expected] : columns) EXPECT_EQ(EpsonBandByte(job, 640, 5, x), expected) << x;
  // The middle of the screen is area 2's empty blue fill: the "Printing!" notice that is
  // up there while the job goes out is not in it.
  for (int band = 19; band <= 24; ++band) {
    for (int x = 200; x < 620; ++x)
      ASSERT_EQ(EpsonBandByte(job, 640, band, x), 0) << band << " " << x;
  }
}

TEST_F(PrintScenario, TheSetupChoosesTheLaserJetAndThePort) {
  // Music, sounds, LaserJet, LPT2, generic numbers, mouse.
  WriteSetup(std::string("\x00\x00\x02\x02\x05\x01", 6));
  const MorvRun run = PrintWith({});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(PortFileExists(1));
  const std::string job = Printed(2);
  const std::string start = "\x1b*p90x10Y\x1b*t100R\x1b*r0F\x1b*r1A";
  const std::string end = "\x1b*rB\x1b&l0H";
  ASSERT_EQ(job.size(), start.size() + 350 * (6 + 80) + end.size());
  EXPECT_EQ(job.substr(0, start.size()), start);
  for (int row = 0; row < 350; ++row) {
    EXPECT_EQ(job.substr(start.size() + static_cast<size_t>(row) * 86, 6), "\x1b*b80W") << row;
  }
  EXPECT_EQ(job.substr(job.size() - end.size()), end);
}

TEST_F(PrintScenario, TheHerculesScreenPrints720Columns) {
  const MorvRun run = PrintWith({"--adapter=hercules"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string job = Printed(1);
  ASSERT_EQ(job.size(), kEpsonHeader + 44 * (720 + 5) + 1);
  EXPECT_EQ(job.substr(kEpsonHeader, 4), std::string("\x1bL\xd0\x02"));  // 720 = 2 x 256 + 208
  EXPECT_EQ(job.substr(kEpsonHeader + 43 * 725, 4), std::string("\x1bL\xd0\x02"));
}

TEST_F(PrintScenario, MonochromeRulesPrintWhatIsLit) {
  // "/M" draws the screen in black and white (lit pixels in colour 15): the frame prints,
  // the black fill inside it does not.
  const MorvRun run = PrintWith({"/M"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string job = Printed(1);
  ASSERT_EQ(job.size(), kEpsonHeader + 44 * (640 + 5) + 1);
  EXPECT_EQ(EpsonBandByte(job, 640, 5, 8), 0xFF);
  EXPECT_EQ(EpsonBandByte(job, 640, 5, 10), 0x00);
}

TEST_F(PrintScenario, NoToConfirmPrintingPrintsNothing) {
  const MorvRun run = PrintWith({}, "n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(PortFileExists(1));
}

TEST_F(PrintScenario, EachPrinterStatusOfTheOptionGetsWhatThatPrinterTakes) {
  struct Case {
    const char* status;
    bool file_written;
    size_t bytes;  // of the whole job's start
  };
  const size_t whole = kEpsonHeader + 44 * (640 + 5) + 1;
  const Case cases[] = {
      {"ready", true, whole},  {"slow", true, whole}, {"paper-out", false, 0},
      {"not-ready", false, 0}, {"offline", false, 0}, {"error", true, 1000},
  };
  std::string whole_job;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ::unlink((LptDir() + "/LPT1.PRN").c_str());
    const MorvRun run = PrintWith({std::string("--lpt-status=") + c.status});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(PortFileExists(1), c.file_written);
    const std::string job = Printed(1);
    ASSERT_EQ(job.size(), c.bytes);
    if (whole_job.empty()) whole_job = job;
    EXPECT_EQ(job, whole_job.substr(0, c.bytes));
  }
}

TEST_F(PrintScenario, AReadyPortIsDoneWithinMomentsASlowPrinterTakesItsTime) {
  for (const char* status : {"ready", "slow"}) {
    SCOPED_TRACE(status);
    const MorvRun run = Run({"--demo=toolkit", LptOption(), std::string("--lpt-status=") + status},
                            {"shot " + root_ + "before.png", "key Alt-P", "key y", "wait 1500",
                             "shot " + root_ + "soon.png", "wait 600000"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // 1.5 s into the job's sending: the ready port has taken it all and the notice is gone;
    // the slow printer is still at it.
    const bool notice_gone = ReadFile(root_ + "before.png") == ReadFile(root_ + "soon.png");
    EXPECT_EQ(notice_gone, std::string(status) == "ready");
    EXPECT_EQ(Printed(1).size(), kEpsonHeader + 44 * (640 + 5) + 1);
    ::unlink((LptDir() + "/LPT1.PRN").c_str());
  }
}

TEST_F(PrintScenario, APrinterThatIsNotThereStopsTheJobAndTheProgramGoesOn) {
  const MorvRun run = Run({"--demo=toolkit", "--lpt-dir=" + root_ + "missing"},
                          {"key Alt-P", "key y", "wait 600000"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  struct stat info;
  EXPECT_NE(::stat((root_ + "missing/LPT1.PRN").c_str(), &info), 0);
}

}  // namespace
}  // namespace morv
