// Sending the job: the status bits of each byte, the checks at the start, the messages,
// stopping between bytes, and the whole dump of the display page on a printer of the
// test's own and on the port files.
#include "morv/print/send_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "morv/print/print_screen.h"
#include "morv/store/huge_array.h"
#include "morv/ui/message_box.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

// A printer that answers with the statuses it is given and keeps every character it was
// handed (a character sent again is kept again).
class FakePrinter : public PrinterDevice {
 public:
  uint8_t start_status = kPrinterReady;
  std::vector<uint8_t> attempt_statuses;  // the first attempts' answers
  uint8_t byte_status = kPrinterReady;    // every later answer
  std::function<void()> on_character;
  std::vector<uint8_t> received;
  int initialised = 0;

  void Initialise() override { ++initialised; }
  uint8_t PrintCharacter(uint8_t character) override {
    // The index is taken before the character is stored, so the first call gets
    // attempt_statuses[0]. It counts attempts, not bytes of the job: a repeated byte uses up
    // another answer.
    const size_t attempt = received.size();
    received.push_back(character);
    // The hook runs after the character is stored, so during the first call it sees a size of 1.
    if (on_character) on_character();
    return attempt < attempt_statuses.size() ? attempt_statuses[attempt] : byte_status;
  }
  uint8_t ReadStatus() override { return start_status; }
};

std::vector<uint8_t> Job(size_t n) {
  std::vector<uint8_t> job(n);
  // The values run 1, 8, 15 and so on, modulo 256. As 7 is odd, any 256 bytes in a row are all
  // different, so a lost, repeated or swapped byte shows up in a comparison.
  for (size_t i = 0; i < n; ++i) job[i] = static_cast<uint8_t>(i * 7 + 1);
  return job;
}

class SendTest : public ui_test::ToolkitTest {
 protected:
  // A headless screen whose script, after its own lines, lets the program's clock run
  // long enough for any job: the stop check polls the keyboard after every byte.
  void Begin(std::vector<std::string> script = {}, ui_test::ScreenSetup display = {}) {
    script.push_back("wait 1000000000");
    Start(script, display);
  }
  // This is the program's own clock, not real time, which is why the tests can compare waits to
  // the exact millisecond.
  uint64_t Now() { return platform().NowMs(); }
};

struct StatusCase {
  const char* name;
  std::vector<uint8_t> answers;  // one per attempt
  bool sent;
  size_t attempts;
  uint32_t waited_ms;
};

// Selected (10h) costs 3 ms even when the byte then fails, as 18h and 91h show. Time-out (01h) and
// I/O error (08h) fail the byte whatever else is set. Out of paper (20h) fails it only without
// 10h. Otherwise 10h, 80h or 40h counts as sent, and an answer with none of these bits leads to
// another attempt, up to kSendAttempts.
TEST_F(SendTest, EachStatusBitDecidesInItsOrder) {
  Begin({});
  const std::vector<uint8_t> undecided(kSendAttempts, 0x00);
  std::vector<uint8_t> late(2, 0x06);  // bits 04h and 02h decide nothing
  late.push_back(kPrinterNotBusy);
  const std::vector<StatusCase> cases = {
      {"ready", {0x90}, true, 1, 3},
      {"not busy", {0x80}, true, 1, 0},
      {"acknowledge", {0x40}, true, 1, 0},
      {"out of paper", {0x20}, false, 1, 0},
      {"out of paper but selected", {0x30}, true, 1, 3},
      {"selected", {0x10}, true, 1, 3},
      {"selected with I/O error", {0x18}, false, 1, 3},
      {"not busy with I/O error", {0x88}, false, 1, 0},
      {"time-out", {0x01}, false, 1, 0},
      {"ready with time-out", {0x91}, false, 1, 3},
      {"undecided twice, then not busy", late, true, 3, 0},
      {"never decided", undecided, false, kSendAttempts, 0},
  };
  for (const StatusCase& c : cases) {
    FakePrinter printer;
    printer.attempt_statuses = c.answers;
    // After the scripted answers the printer stays undecided rather than ready, so an attempt too
    // many cannot pass for a success.
    printer.byte_status = 0x00;
    const uint64_t before = Now();
    const ByteResult result = SendByte(platform(), printer, 65);
    EXPECT_EQ(result.sent, c.sent) << c.name;
    // The result carries the status of the last attempt, not of the first: the case decided on its
    // third attempt reports 80h.
    EXPECT_EQ(result.status, c.answers.back()) << c.name;
    EXPECT_EQ(printer.received, std::vector<uint8_t>(c.attempts, 65)) << c.name;
    EXPECT_EQ(Now() - before, c.waited_ms) << c.name;
  }
}

TEST(PrinterMessages, TextsForTheStartAndForAByte) {
  EXPECT_EQ(StartProblemText(0x90, 1, 1), std::nullopt);
  EXPECT_EQ(StartProblemText(0x38, 1, 1), "Printer out of paper!");
  // At the start, out of paper is reported for 38h but not for 20h alone, which counts as not
  // ready. Selected alone (10h) is not enough either, although SendByte accepts it for a byte.
  EXPECT_EQ(StartProblemText(0x09, 1, 1), "EPSON not ready on LPT1");
  EXPECT_EQ(StartProblemText(0x10, 2, 3), "LASERJET not ready on LPT3");
  EXPECT_EQ(StartProblemText(0x20, 2, 2), "LASERJET not ready on LPT2");
  // The status is printed in decimal, padded to two places: 9 gets an extra space and 20h becomes
  // 32.
  EXPECT_EQ(ByteErrorText(9), "Printer Error  9");
  EXPECT_EQ(ByteErrorText(0x20), "Printer Error 32");
}

TEST_F(SendTest, AReadyPrinterGetsTheWholeJobAndTheScreenIsLeftAsItWas) {
  Begin({});
  // Noise makes almost any pixel that the notice fails to put back visible, which a blank screen
  // would hide.
  ui_test::PaintNoise(ui().g);
  const std::vector<uint8_t> screen = ui_test::PageCopy(ui().g, 0);
  FakePrinter printer;
  const std::vector<uint8_t> job = Job(300);
  const uint64_t before = Now();
  EXPECT_EQ(SendJob(ui(), job, printer, 1, 1), job.size());
  EXPECT_EQ(printer.initialised, 1);
  EXPECT_EQ(printer.received, job);
  // The wait after initialising, and 3 ms for each byte the selected printer took.
  EXPECT_EQ(Now() - before, kPrinterInitialiseWaitMs + 3 * job.size());
  EXPECT_EQ(ui_test::PageCopy(ui().g, 0), screen);
  EXPECT_FALSE(ui().keys().print_busy);
}

TEST_F(SendTest, APrinterNotReadyAtTheStartGetsNothing) {
  for (uint8_t status : {0x38, 0x09, 0x10, 0x00}) {
    Begin({});
    ui_test::PaintNoise(ui().g);
    const std::vector<uint8_t> screen = ui_test::PageCopy(ui().g, 0);
    FakePrinter printer;
    printer.start_status = status;
    const uint64_t before = Now();
    EXPECT_EQ(SendJob(ui(), Job(50), printer, 1, 1), 0u) << int{status};
    EXPECT_TRUE(printer.received.empty()) << int{status};
    // Two messages: the reason and "Printing Aborted!".
    EXPECT_EQ(Now() - before, kPrinterInitialiseWaitMs + 2 * kMessageShowMs) << int{status};
    EXPECT_EQ(ui_test::PageCopy(ui().g, 0), screen) << int{status};
    // Each status needs a toolkit and clock of its own, so the test tears down by hand before the
    // next Begin. The framework calls TearDown once more at the end, so it must tolerate having
    // nothing left to release.
    TearDown();
  }
}

TEST_F(SendTest, AFailedByteDropsTheRestOfTheJob) {
  Begin({});
  FakePrinter printer;
  // 28h has the paper and error bits without selected, so the fourth byte fails at once and adds
  // no 3 ms wait. It was still handed over, so the printer holds four characters while SendJob
  // reports three.
  printer.attempt_statuses = {0x90, 0x90, 0x90, 0x28};  // the fourth byte: out of paper
  const std::vector<uint8_t> job = Job(40);
  const uint64_t before = Now();
  EXPECT_EQ(SendJob(ui(), job, printer, 2, 1), 3u);
  EXPECT_EQ(printer.received, std::vector<uint8_t>(job.begin(), job.begin() + 4));
  EXPECT_EQ(Now() - before, kPrinterInitialiseWaitMs + 3 * 3 + kMessageShowMs);  // one message
}

TEST_F(SendTest, YesToStopPrintingEndsTheJobBetweenBytes) {
  // The first key interrupts the job and brings up the question; the second one answers it.
  Begin({"key a", "key y"});
  ui_test::PaintNoise(ui().g);
  const std::vector<uint8_t> screen = ui_test::PageCopy(ui().g, 0);
  FakePrinter printer;
  const std::vector<uint8_t> job = Job(500);
  const size_t sent = SendJob(ui(), job, printer, 1, 1);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, 10u);
  // The count returned must match what the printer holds: the stop falls between bytes, with none
  // half done or uncounted.
  EXPECT_EQ(printer.received, std::vector<uint8_t>(job.begin(), job.begin() + sent));
  EXPECT_EQ(ui_test::PageCopy(ui().g, 0), screen);
}

TEST_F(SendTest, NoToStopPrintingGoesOn) {
  Begin({"key a", "key n"});
  FakePrinter printer;
  const std::vector<uint8_t> job = Job(500);
  EXPECT_EQ(SendJob(ui(), job, printer, 1, 1), job.size());
  // After NO the job resumes at the next byte; one repeated or skipped around the question would
  // break this equality.
  EXPECT_EQ(printer.received, job);
}

class PrintScreenTest : public SendTest {
 protected:
  // PrintScreenOn takes its job buffer from this heap, so a test can make it run short by setting
  // the budget.
  HugeHeap heap_;
};

TEST_F(PrintScreenTest, PrintsTheDisplayPageNotTheDrawingPage) {
  Begin({});
  gfx::Graphics& g = ui().g;
  // The two pages are filled with opposite results in mind: colour 15 prints black and blue stays
  // white. Dumping the drawing page by mistake would therefore give an almost solid black job.
  g.SetActivePage(1);
  g.SetFillStyle(gfx::kSolidFill, 15);
  g.Bar(0, 0, g.GetMaxX(), g.GetMaxY());
  g.SetActivePage(0);
  g.SetFillStyle(gfx::kSolidFill, 1);  // blue does not print
  g.Bar(0, 0, g.GetMaxX(), g.GetMaxY());
  g.PutPixel(0, 0, 14);
  g.PutPixel(639, 349, 15);
  g.SetActivePage(1);
  g.SetVisualPage(0);
  const int hide_level = MouseHideLevel(ui());

  FakePrinter printer;
  PrintScreenOn(ui(), heap_, printer);
  // The expected bytes are rendered after printing, so this also relies on the display page being
  // back to what it was.
  const std::vector<uint8_t> expected = RenderEpsonJob(DisplayedScreen(ui().g), true);
  ASSERT_EQ(printer.received, expected);
  // The size is 17 bytes of header, 44 bands of 4 + 640 + 1 bytes, and the closing form feed: 17 +
  // 28380 + 1.
  ASSERT_EQ(expected.size(), 28398u);
  const size_t first_band = 17 + 4;
  EXPECT_EQ(expected[first_band], 0x80);
  EXPECT_EQ(expected[first_band + 1], 0x00);
  // The job ends with the last column's byte, a line feed and a form feed, so the picture's last
  // byte is third from the end.
  EXPECT_EQ(expected[expected.size() - 3], 0x04);  // row 349: 6th row of the last band
  EXPECT_EQ(MouseHideLevel(ui()), hide_level);
}

TEST_F(PrintScreenTest, HerculesScreenPrints720ColumnsOfLitPixels) {
  Begin({}, ui_test::ScreenSetup{host::Adapter::Hercules, false});
  ui().setup().printer_type = kPrinterTypeLaserJet;
  ui().g.PutPixel(5, 0, 1);
  ui().g.PutPixel(719, 347, 1);
  FakePrinter printer;
  PrintScreenOn(ui(), heap_, printer);
  const std::vector<uint8_t>& job = printer.received;
  const size_t header = 26;
  // Each of the 348 rows has 6 bytes of announcement and 720 / 8 = 90 of pixels; 9 closing bytes
  // follow.
  ASSERT_EQ(job.size(), header + 348 * (6 + 90) + 9);
  EXPECT_EQ(std::string(job.begin() + header + 1, job.begin() + header + 6), "*b90W");
  // Within a byte the leftmost pixel is the top bit: column 5 gives 80h >> 5 = 04h. Column 719 is
  // the eighth pixel of its byte and gives 01h.
  EXPECT_EQ(job[header + 6], 0x04);
  EXPECT_EQ(job[job.size() - 10], 0x01);  // the last byte of the last row
}

TEST_F(PrintScreenTest, WithoutMemoryForTheBufferNothingIsPrinted) {
  Begin({});
  // One byte short of the buffer is the closest failing case. The memory is asked for before the
  // printer is touched, so neither the initialising nor its wait takes place.
  heap_.set_budget(kJobBufferBytes - 1);
  FakePrinter printer;
  const uint64_t before = Now();
  PrintScreenOn(ui(), heap_, printer);
  EXPECT_EQ(printer.initialised, 0);
  EXPECT_TRUE(printer.received.empty());
  EXPECT_EQ(Now() - before, kMessageShowMs);  // "Not enough memory to print!"
}

TEST_F(PrintScreenTest, ACallDuringAJobReturnsAtOnce) {
  Begin({});
  FakePrinter inner;
  FakePrinter printer;
  printer.on_character = [&] {
    // The nested call is made on the first character only, while the outer job is still running.
    // It must return without reaching its printer and without disturbing the outer job.
    if (printer.received.size() == 1) PrintScreenOn(ui(), heap_, inner);
  };
  PrintScreenOn(ui(), heap_, printer);
  EXPECT_EQ(inner.initialised, 0);
  EXPECT_TRUE(inner.received.empty());
  EXPECT_EQ(printer.received.size(), 28398u);
  // Once the job is over, printing works again.
  PrintScreenOn(ui(), heap_, inner);
  EXPECT_EQ(inner.received.size(), 28398u);
}

TEST_F(PrintScreenTest, AltPDuringAJobStartsNoSecondJob) {
  Begin({"key Alt-P", "key y"});
  FakePrinter printer;
  int jobs_started = 0;
  ui().toolkit.print_screen_handler = [](Ui&) {
    // If the handler ran, the whole test program would stop here, so it cannot go unnoticed.
    std::abort();
  };  // not reached: the notice blocks Alt-P
  // The count is taken again at every character, so a second initialising followed by any byte
  // would leave 2 here.
  printer.on_character = [&] { jobs_started = printer.initialised; };
  PrintScreenOn(ui(), heap_, printer);
  EXPECT_EQ(jobs_started, 1);
  // Alt-P arrived as a key, so the stop question came and YES stopped the job.
  EXPECT_LT(printer.received.size(), 28398u);
}

using PortPrinterTest = SendTest;

TEST_F(PortPrinterTest, APortFileTakesTheJob) {
  Begin({});
  const std::string dir = std::string(TEST_TMP_DIR) + "/ports";
  ::mkdir(dir.c_str(), 0700);
  const std::string file = dir + "/LPT2.PRN";
  // The port file is appended to, so one left by an earlier run would add its bytes to the
  // comparison.
  std::remove(file.c_str());
  for (int job = 0; job < 2; ++job) {  // a second job is appended
    PortPrinter printer(dir, 2);
    // Initialising here lets the status be read before the job. SendJob then runs its own start
    // sequence on the same printer, and the file must still hold each job just once.
    printer.Initialise();
    EXPECT_EQ(printer.ReadStatus(), kPrinterReady);
    EXPECT_EQ(SendJob(ui(), Job(20), printer, 1, 2), 20u);
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<uint8_t> expected = Job(20);
  // The copy is needed because inserting a vector's own range into itself is not allowed: growing
  // it may invalidate the source iterators.
  const std::vector<uint8_t> once = expected;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST_F(PortPrinterTest, APortThatCannotBeOpenedIsNotReady) {
  Begin({});
  const std::string missing = std::string(TEST_TMP_DIR) + "/no such directory";
  for (int port : {1, 4}) {
    // A directory that does not exist is not reported by the constructor or Initialise; it shows
    // only in the status, and SendJob then sends nothing.
    PortPrinter printer(missing, port);
    printer.Initialise();
    EXPECT_EQ(StartProblemText(printer.ReadStatus(), 1, port),
              "EPSON not ready on LPT" + std::to_string(port));
    EXPECT_EQ(SendJob(ui(), Job(5), printer, 1, port), 0u);
  }
}

// The port answers as the printer of --lpt-status would, on the program's clock.
class PortStatusTest : public SendTest {
 protected:
  void SetUp() override {
    std::string pattern = std::string(TEST_TMP_DIR) + "/statusXXXXXX";
    // mkdtemp replaces the X characters in place, so the string holds the real directory name
    // afterwards. This SetUp does not start the toolkit; each test calls Begin itself.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    SendTest::TearDown();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // The toolkit context of the run on another machine (a camera in front of the run's).
  Ui Through(host::Platform& host) {
    // Only the host is exchanged; the program, graphics, toolkit and BIOS parts come from the
    // running context, so the camera sees the calls that go through the host.
    return Ui{host, ui().program, ui().g, ui().toolkit, ui().bios};
  }
  std::string Captured() {
    // A file that cannot be opened reads as an empty string, so a printer that took nothing passes
    // whether or not its file was created.
    std::ifstream in(dir_ + "/LPT1.PRN", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::string dir_;
  HugeHeap heap_;
};

TEST_F(PortStatusTest, AReadyPortTakesAWholeScreenWithinTheWaitAfterInitialising) {
  for (const PortBehaviour behaviour : {PortBehaviour::Ready, PortBehaviour::Slow}) {
    const bool slow = behaviour == PortBehaviour::Slow;
    Begin({});
    ::unlink((dir_ + "/LPT1.PRN").c_str());
    const uint64_t before = Now();
    {
      // The inner block ends the printer's life before Captured reads its file.
      PortPrinter printer(dir_, 1, behaviour);
      PrintScreenOn(ui(), heap_, printer);
    }
    // A slow printer is selected after each byte: 3 ms before the next one.
    const std::vector<uint8_t> job = RenderEpsonJob(DisplayedScreen(ui().g), true);
    ASSERT_EQ(job.size(), 28398u);
    // A ready port adds no wait per byte, while the slow one adds 3 * 28398 = 85194 ms on the
    // program's clock.
    EXPECT_EQ(Now() - before, kPrinterInitialiseWaitMs + (slow ? 3 * job.size() : 0)) << slow;
    EXPECT_TRUE(Captured() == std::string(job.begin(), job.end())) << slow;
    // The base class's TearDown is named on purpose: the override would also delete dir_, which
    // the next pass still needs.
    SendTest::TearDown();
  }
}

// Each case runs twice from the same noise: once through SendJob with the failing port, once by
// opening the notice and showing the expected messages directly. Equal pictures prove the texts,
// their order and their place on the screen without reading any text back.
TEST_F(PortStatusTest, EachFailingPrinterGivesItsMessagesAndKeepsTheRestOfTheJob) {
  struct Case {
    PortBehaviour behaviour;
    std::vector<std::string> messages;
    size_t bytes_taken;
  };
  const std::vector<Case> cases = {
      {PortBehaviour::PaperOut, {"Printer out of paper!", "Printing Aborted!"}, 0},
      {PortBehaviour::NotReady, {"EPSON not ready on LPT1", "Printing Aborted!"}, 0},
      {PortBehaviour::Offline, {"EPSON not ready on LPT1", "Printing Aborted!"}, 0},
      {PortBehaviour::Error, {"Printer Error  8"}, kPortErrorAfterBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages.front());
    ::unlink((dir_ + "/LPT1.PRN").c_str());
    Begin({});
    ui_test::PaintNoise(ui().g);
    ui_test::MessageCamera sending(ui(), platform());
    Ui sending_ui = Through(sending);
    // The job must be longer than kPortErrorAfterBytes, or the Error case would finish before the
    // printer fails.
    const std::vector<uint8_t> job = Job(3000);
    {
      PortPrinter printer(dir_, 1, c.behaviour);
      EXPECT_EQ(SendJob(sending_ui, job, printer, kPrinterTypeEpson, 1), c.bytes_taken);
    }
    EXPECT_TRUE(Captured() == std::string(job.begin(), job.begin() + c.bytes_taken));
    SendTest::TearDown();

    // The same messages over the notice, shown directly.
    Begin({});
    // The comparison relies on PaintNoise producing the same pixels here as in the first run.
    ui_test::PaintNoise(ui().g);
    ui_test::MessageCamera showing(ui(), platform());
    Ui showing_ui = Through(showing);
    // The notice goes up first because SendJob shows its messages over it; without it the
    // background of the pictures would differ.
    OpenNotice(showing_ui, "Printing!");
    for (const std::string& message : c.messages) ShowMessage(showing_ui, message);
    CloseNotice(showing_ui, "Printing!");
    // The number of pictures is checked first, so a missing or additional message is told apart
    // from one that looks different.
    ASSERT_EQ(sending.pictures.size(), c.messages.size());
    EXPECT_TRUE(sending.pictures == showing.pictures);
    SendTest::TearDown();
  }
}

}  // namespace
}  // namespace morv
