// lptview turns a captured job back into a picture of the page: the
// screen the real program printed comes back dot for dot under the print rules, from an
// Epson and from a LaserJet job; captures of several jobs give one picture a page; files
// that are no print job are refused with a message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/png.h"
#include "host/testing/run_program.h"
#include "morv/print/print_job.h"
#include "tests/scenario/morv_scenario.h"

namespace morv {
namespace {

using scenario::ReadFile;
using scenario::WriteFile;

// Each test writes or captures a job, hands it to View, and reads the picture back. Dots and
// PrintedDots bring the two sides to one form, row after row with one byte a dot, so that a whole
// page is compared with a single EXPECT_EQ.
class LptView : public scenario::MorvScenario {
 protected:
  host::testing::RunResult View(const std::string& job, const std::string& out) {
    host::testing::RunOptions options;
    options.add_headless = false;
    return host::testing::RunProgram(scenario::kLptviewBinary, {job, out}, std::nullopt, options);
  }
  bool Exists(const std::string& path) {
    struct stat info;
    // True for a directory or a pipe as well as for a file, since only the success of stat counts.
    return ::stat(path.c_str(), &info) == 0;
  }
  // The page lptview wrote, as 1 (black) and 0 (paper) a dot.
  std::vector<uint8_t> Dots(const host::PngImage& page) {
    std::vector<uint8_t> dots;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        const host::Rgb colour = page.ColourAt(x, y);
        // The check does not end the loop: a dot of some other colour fails the test but still
        // goes in as 0, so the result keeps width times height entries.
        EXPECT_TRUE(colour == (host::Rgb{0, 0, 0}) || colour == (host::Rgb{255, 255, 255}));
        dots.push_back(colour == host::Rgb{0, 0, 0} ? 1 : 0);
      }
    }
    return dots;
  }
  // The screen in a shot under the print rules, `rows` high (rows past the screen white).
  std::vector<uint8_t> PrintedDots(const host::PngImage& shot, bool colour, int rows) {
    // The vector starts all white, so rows the loop does not reach stay 0. With a shot of 350 rows
    // and 352 asked for, the last two rows, 1280 dots at width 640, are left that way.
    std::vector<uint8_t> dots(static_cast<size_t>(shot.width) * rows, 0);
    // The first limit keeps the reads inside the shot, the second keeps the writes inside `dots`.
    for (int y = 0; y < shot.height && y < rows; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        dots[static_cast<size_t>(y) * shot.width + x] = PrintsBlack(shot.At(x, y), colour) ? 1 : 0;
      }
    }
    return dots;
  }
};

struct ScreenCase {
  const char* name;
  std::string setup;  // MORV.CFG
  std::vector<std::string> switches;
  bool colour;
  // An Epson job goes in bands of 8 rows, so 350 screen rows take 44 bands and the page has 352.
  // The LaserJet page has the 350 rows themselves.
  int page_rows;
  const char* kind;
};

TEST_F(LptView, GivesBackThePrintedScreenFromEitherKindOfJob) {
  // The setups hold zero bytes, the very first among them, so each string is built with its length
  // of 6. Without it the string would end up empty.
  const std::vector<ScreenCase> cases = {
      {"Epson", std::string("\x00\x00\x01\x01\x05\x01", 6), {}, true, 352, "Epson"},
      {"LaserJet", std::string("\x00\x00\x02\x01\x05\x01", 6), {}, true, 350, "LaserJet"},
      {"monochrome Epson", std::string("\x00\x00\x01\x01\x05\x01", 6), {"/M"}, false, 352, "Epson"},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    WriteFile(work_ + "MORV.CFG", c.setup);
    std::vector<std::string> args = {"--demo=toolkit", "--lpt-dir=" + work_};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    // The shot comes before Alt-P, so it holds the screen as it stood before the print keys.
    const scenario::MorvRun run =
        Run(args, {"shot " + root_ + "screen.png", "key Alt-P", "key y", "wait 600000"});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const host::testing::RunResult view = View(work_ + "LPT1.PRN", root_ + "page.png");
    ASSERT_EQ(view.exit_code, 0) << host::testing::Describe(view);
    EXPECT_NE(view.out.find(c.kind), std::string::npos) << view.out;
    const auto shot = host::ReadPng(root_ + "screen.png");
    const auto page = host::ReadPng(root_ + "page.png");
    // Both results are dereferenced below, so an unreadable picture has to end the test here.
    ASSERT_TRUE(shot && page);
    ASSERT_EQ(page->width, 640);
    ASSERT_EQ(page->height, c.page_rows);
    const std::vector<uint8_t> printed = PrintedDots(*shot, c.colour, c.page_rows);
    // Without this, a blank page would match a blank expectation and the case would prove nothing.
    ASSERT_NE(std::count(printed.begin(), printed.end(), 1), 0);  // something prints
    EXPECT_EQ(Dots(*page), printed);
  }
}

// A small picture whose dots are known, as a job of either kind.
std::vector<uint8_t> Picture(int width, int rows) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * rows, 1);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      // Gives diagonal stripes five dots apart: row 0 has colour 14 at x 0, 5, 10 and so on, row 1
      // at x 1, 6, 11.
      if ((x * 7 + y * 3) % 5 == 0 || x == y) pixels[static_cast<size_t>(y) * width + x] = 14;
    }
  }
  return pixels;
}

TEST_F(LptView, ACaptureOfSeveralJobsGivesOnePictureAPage) {
  // 16 rows are exactly two Epson bands, so no white rows are added and one expected picture
  // serves both kinds of job.
  const std::vector<uint8_t> pixels = Picture(24, 16);
  const ScreenPicture screen{24, 16, pixels};
  std::string capture;
  // The order makes the reader change from Epson to LaserJet and back within one capture.
  for (int type : {kPrinterTypeEpson, kPrinterTypeLaserJet, kPrinterTypeEpson}) {
    const std::vector<uint8_t> job = RenderJob(screen, type, true);
    capture.append(job.begin(), job.end());
  }
  WriteFile(root_ + "LPT1.PRN", capture);
  const host::testing::RunResult view = View(root_ + "LPT1.PRN", root_ + "page.png");
  ASSERT_EQ(view.exit_code, 0) << host::testing::Describe(view);
  std::vector<uint8_t> expected;
  for (uint8_t pixel : pixels) expected.push_back(PrintsBlack(pixel, true) ? 1 : 0);
  // The first page takes the name given; later ones get their number before the extension.
  for (const char* name : {"page.png", "page-2.png", "page-3.png"}) {
    const auto page = host::ReadPng(root_ + name);
    ASSERT_TRUE(page) << name;
    EXPECT_EQ(Dots(*page), expected) << name;
    EXPECT_NE(view.out.find(name), std::string::npos) << view.out;
  }
  EXPECT_FALSE(Exists(root_ + "page-4.png"));
}

TEST_F(LptView, AJobStoppedHalfWayShowsWhatWasPrinted) {
  const std::vector<uint8_t> pixels = Picture(16, 24);
  // The part kept is 50 bytes. A band of 16 columns takes 21: 4 of command, 16 of data and a line
  // feed. The last 12 bytes are thus the second band's command and its first 8 columns.
  const std::vector<uint8_t> job =
      RenderJob(ScreenPicture{16, 24, pixels}, kPrinterTypeEpson, true);
  // The header, the first band and half of the second.
  WriteFile(root_ + "LPT1.PRN", std::string(job.begin(), job.begin() + 17 + 21 + 12));
  const host::testing::RunResult view = View(root_ + "LPT1.PRN", root_ + "page.png");
  // A job cut short is still a success; the note about it goes to the standard output.
  ASSERT_EQ(view.exit_code, 0) << host::testing::Describe(view);
  EXPECT_NE(view.out.find("stops before the end"), std::string::npos) << view.out;
  const auto page = host::ReadPng(root_ + "page.png");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->width, 16);
  // The third band was not begun, so the page ends after 16 of the 24 rows.
  EXPECT_EQ(page->height, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Rows 0 to 7 are complete, rows 8 to 15 only up to column 7. The dot at (3, 10) follows its
      // pixel; the one at (10, 10) must be white whatever its pixel.
      const bool black =
          y < 8 || x < 8 ? PrintsBlack(pixels[static_cast<size_t>(y) * 16 + x], true) : false;
      EXPECT_EQ(page->ColourAt(x, y) == (host::Rgb{0, 0, 0}), black) << x << " " << y;
    }
  }
}

TEST_F(LptView, WritesEachPageAsItEndsAndRefusesAPageLargerThanAnyPrinters) {
  // given a LaserJet capture of two small pages, then one that skips to row 8,000 and
  // sends a row of 8,192 dots (1 KB of job for a 64 MB page)
  const std::string small_page = std::string("\x1b*r1A\x1b*b1W\xf0") + "\x1b*rB\x1b&l0H";
  const std::string huge_page =
      std::string("\x1b*r1A\x1b*b8000Y\x1b*b1024W") + std::string(1024, '\xff') + "\x1b&l0H";
  WriteFile(root_ + "big.prn", small_page + small_page + huge_page + small_page);
  const host::testing::RunResult view = View(root_ + "big.prn", root_ + "page.png");
  // then the two pages before it are written, and the large one is refused with the reason
  EXPECT_EQ(view.exit_code, 1);
  EXPECT_TRUE(Exists(root_ + "page.png"));
  EXPECT_TRUE(Exists(root_ + "page-2.png"));
  EXPECT_FALSE(Exists(root_ + "page-3.png"));
  EXPECT_NE(view.err.find("after page 2: a page larger than any LaserJet printer's (5100 x 8400 "
                          "dots, 8.5 x 14 inches at 600 dots per inch)"),
            std::string::npos)
      << view.err;
  // An Epson band wider than the widest carriage is refused the same way.
  WriteFile(root_ + "wide.prn", std::string("\x1b@\x1bL\x00\x10", 6) + std::string(4096, '\x01'));
  const host::testing::RunResult wide = View(root_ + "wide.prn", root_ + "wide.png");
  EXPECT_EQ(wide.exit_code, 1);
  EXPECT_NE(wide.err.find("a page larger than any Epson printer's (3264 x 1584 dots"),
            std::string::npos)
      << wide.err;
  EXPECT_FALSE(Exists(root_ + "wide.png"));
}

TEST_F(LptView, ReadsEmptyRowsAndBandsAndRefusesPositionsBeyondAnyPage) {
  struct EdgeCase {
    const char* name;
    std::string bytes;
    int width;  // of the page written; 0: refused as larger than any printer's
    int height;
  };
  const std::vector<EdgeCase> cases = {
      // A blank raster row is one of no bytes; an Epson band may have no columns.
      {"an empty LaserJet row", std::string("\x1b*r1A\x1b*b0W\x1b*b1W\xff\x1b&l0H"), 8, 2},
      {"an Epson band of no columns", std::string("\x1b@\x1bK\x00\x00\x1bK\x01\x00\xff\x0c", 12), 1,
       8},
      {"an empty LaserJet row past the longest page",
       std::string("\x1b*b1W\xff\x1b*b8400Y\x1b*b0W\x1b&l0H"), 0, 0},
      {"an Epson band of no columns past the widest carriage",
       std::string("\x1b@\x1bK\x01\x00\xff") + std::string(300, 'x') +
           std::string("\x1bK\x00\x00\x0c", 5),
       0, 0},
      // Far more line feeds than any form has, then a band: no position wraps round.
      {"line feeds beyond any count",
       std::string("\x1b@\x1b"
                   "A\xff") +
           std::string(8500000, '\n') + std::string("\x1bK\x01\x00\xff\x0c", 6),
       0, 0},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((root_ + "edge.png").c_str());
    WriteFile(root_ + "edge.prn", c.bytes);
    const host::testing::RunResult view = View(root_ + "edge.prn", root_ + "edge.png");
    EXPECT_EQ(view.err.find("runtime error"), std::string::npos) << view.err;
    if (c.width == 0) {
      EXPECT_EQ(view.exit_code, 1);
      EXPECT_NE(view.err.find("a page larger than any"), std::string::npos) << view.err;
      EXPECT_FALSE(Exists(root_ + "edge.png"));
      continue;
    }
    EXPECT_EQ(view.exit_code, 0) << host::testing::Describe(view);
    const auto page = host::ReadPng(root_ + "edge.png");
    if (!page) {
      ADD_FAILURE() << "no page written";
      continue;
    }
    EXPECT_EQ(page->width, c.width);
    EXPECT_EQ(page->height, c.height);
  }
}

TEST_F(LptView, RefusesWhatIsNoPrintJob) {
  struct Refusal {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The binary case has a zero byte and so gives its length, 10; its literal is split because the
  // E of ELF would be read as another hex digit. Several cases contain valid printer commands,
  // which alone do not make a job acceptable.
  const std::vector<Refusal> cases = {
      {"empty", "", "empty"},
      {"text", "Dear teacher,\r\nthe results are attached.\r\n", "no printer commands"},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\x00\x1b@",
                   10),
       "unexpected byte 7Fh"},
      {"an unknown Epson command", "\x1b@\x1bx\x01", "unknown Epson command ESC \"x\""},
      {"commands but no graphics", "\x1b@Hello\r\n\x0c", "no graphics"},
      {"compressed raster", "\x1b*r1A\x1b*b2M\x1b*b2W\x01\x02", "compressed"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(root_ + "in.prn", c.bytes);
    const host::testing::RunResult view = View(root_ + "in.prn", root_ + "out.png");
    EXPECT_EQ(view.exit_code, 1) << host::testing::Describe(view);
    EXPECT_NE(view.err.find("not an Epson or LaserJet print job"), std::string::npos) << view.err;
    EXPECT_NE(view.err.find(c.reason), std::string::npos) << view.err;
    // out.png is not removed between rounds, so one wrongly written picture fails the later rounds
    // too.
    EXPECT_FALSE(Exists(root_ + "out.png"));
  }
  const host::testing::RunResult missing = View(root_ + "none.prn", root_ + "out.png");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  // The picture never takes the place of the capture.
  const std::string one_column("\x1b@\x1bL\x01\x00\xff\x0a\x0c", 9);
  WriteFile(root_ + "LPT1.PRN", one_column);
  // The two paths differ as text but name one file, so comparing the strings would not be enough.
  const host::testing::RunResult same = View(root_ + "LPT1.PRN", root_ + "./LPT1.PRN");
  EXPECT_EQ(same.exit_code, 1);
  EXPECT_NE(same.err.find("is the print job itself"), std::string::npos) << same.err;
  EXPECT_EQ(ReadFile(root_ + "LPT1.PRN"), one_column);
  // What is no file is refused at once, without reading: a directory, a named pipe.
  ASSERT_EQ(::mkdir((root_ + "Jobs").c_str(), 0755), 0);
  // Nothing opens the pipe for writing, so an ordinary open for reading would block and the run
  // would hang.
  ASSERT_EQ(::mkfifo((root_ + "jobs.fifo").c_str(), 0644), 0);
  for (const auto& [name, reason] : {std::pair<const char*, const char*>{"Jobs", "a directory"},
                                     {"jobs.fifo", "not an ordinary file"}}) {
    const host::testing::RunResult refused = View(root_ + name, root_ + "out.png");
    EXPECT_EQ(refused.exit_code, 1) << name;
    EXPECT_NE(refused.err.find(reason), std::string::npos) << refused.err;
  }
  host::testing::RunOptions options;
  options.add_headless = false;
  // View passes two arguments, so this run is started directly. Wrong usage gives 2, apart from
  // the 1 of a refused job.
  EXPECT_EQ(host::testing::RunProgram(scenario::kLptviewBinary, {"only-one"}, std::nullopt, options)
                .exit_code,
            2);
}

}  // namespace
}  // namespace morv
