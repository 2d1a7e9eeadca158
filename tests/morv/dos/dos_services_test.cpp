// DOS names on a case-sensitive file system, wildcard search, the equipment word, the
// printer ports and the exit-handler chain.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "morv/dos/bios.h"
#include "morv/dos/dos_files.h"
#include "morv/dos/exit_chain.h"
#include "morv/dos/printer_port.h"

namespace morv {
namespace {

// Gives each test a directory of its own and takes it away afterwards. dir_ ends with a slash, so
// a test builds a path by joining a bare file name to it. DosFiles and Printer are aliases of this
// one fixture, which groups the tests by subject without a second class.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::string(TEST_TMP_DIR) + "/dosXXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // buffer. dir_ is set after this check, and stays empty if no directory was made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  void Touch(const std::string& name, const std::string& content = "x") {
    // The stream is a temporary, closed at the end of this statement, so the content is in the
    // file before the next call looks for it.
    std::ofstream(dir_ + name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

using DosFiles = TempDir;

TEST_F(DosFiles, AFileIsFoundWhateverTheCaseOfItsName) {
  Touch("morv.cfg", "lower");
  EXPECT_EQ(ResolveDosPath(dir_ + "MORV.CFG"), dir_ + "morv.cfg");
  EXPECT_TRUE(DosFileExists(dir_ + "Morv.Cfg"));
  // An exact spelling wins over another case.
  Touch("MORV.CFG", "upper");
  EXPECT_EQ(ResolveDosPath(dir_ + "MORV.CFG"), dir_ + "MORV.CFG");
  // A missing file keeps the name it was asked for, so creating it uses that name.
  EXPECT_EQ(ResolveDosPath(dir_ + "DATA.P01"), dir_ + "DATA.P01");
}

TEST_F(DosFiles, OpeningAndCreatingUseTheExistingFileOfAnotherCase) {
  Touch("exp.lst", "old");
  DosFile file;
  ASSERT_TRUE(file.Open(dir_ + "EXP.LST", DosOpenMode::Create));
  const uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_TRUE(file.Write(bytes));
  EXPECT_TRUE(file.Close());
  // Read uses the exact spelling, so this shows that Create wrote into the existing lower-case
  // file instead of putting an EXP.LST beside it.
  EXPECT_EQ(Read("exp.lst"), "new");
  EXPECT_FALSE(DosFileExists(dir_ + "no/EXP.LST"));
  EXPECT_TRUE(DeleteDosFile(dir_ + "EXP.LST"));
  EXPECT_FALSE(DosFileExists(dir_ + "exp.lst"));
  EXPECT_FALSE(DeleteDosFile(dir_ + "EXP.LST"));
}

TEST_F(DosFiles, ReadingFailsOnAShortFileAndOpeningOnAMissingOne) {
  Touch("SHORT", "abc");
  DosFile file;
  ASSERT_TRUE(file.Open(dir_ + "short", DosOpenMode::ReadWrite));
  EXPECT_EQ(file.Size(), 3);
  std::array<uint8_t, 6> six{};
  // Three bytes cannot fill six, and a partial read counts as a failure. The seek then sets the
  // position anew, so the next read takes the bytes at 1 and 2 and stops exactly at the end of the
  // file.
  EXPECT_FALSE(file.Read(six));
  EXPECT_TRUE(file.Seek(1));
  std::array<uint8_t, 2> two{};
  EXPECT_TRUE(file.Read(two));
  EXPECT_EQ(two[0], 'b');
  DosFile missing;
  EXPECT_FALSE(missing.Open(dir_ + "MISSING", DosOpenMode::Read));
  EXPECT_FALSE(missing.Read(two));
}

TEST(DosPattern, MatchesLikeDosWildcardsWithoutCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"DATA.P07", "*.P07", true},    {"varia.p07", "*.P07", true},
      {"DATA.P08", "*.P07", false},   {"DATA.P07", "DATA.P??", true},
      {"DATA.P7", "DATA.P??", false}, {"EXPUE0307", "EXPUE03*", true},
      {"README", "*.*", true},        {"ExpU.P", "EXPU.P", true},
      {"ExpU.P1", "EXPU.P", false},   {"a.p07x", "*.P07", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

TEST_F(DosFiles, WildcardSearchListsOnlyMatchingFiles) {
  Touch("DATA.P07");
  Touch("varia.p07");
  Touch("HISTO.P08");
  // By its name this directory fits the pattern; its absence from the result shows that the search
  // checks the kind of entry too.
  ASSERT_EQ(::mkdir((dir_ + "DIR.P07").c_str(), 0700), 0);
  EXPECT_EQ(FindMatchingFiles(dir_, "*.P07"), (std::vector<std::string>{"DATA.P07", "varia.p07"}));
  EXPECT_TRUE(FindMatchingFiles(dir_ + "missing/", "*.*").empty());
}

TEST(DosDirectories, TheCurrentDirectoryEndsWithTheSeparator) {
  const std::string current = CurrentDirectory();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.front(), '/');
  EXPECT_EQ(current.back(), '/');
  EXPECT_TRUE(EndsWithSeparator("/tmp/data/"));
  EXPECT_FALSE(EndsWithSeparator("/tmp/data"));
  EXPECT_FALSE(EndsWithSeparator("A:"));  // DOS drive and separator are plain characters
  EXPECT_FALSE(EndsWithSeparator("C:\\DATA\\"));
}

TEST(Equipment, MonochromeForTheMonoOptionAndTheHerculesCard) {
  struct Case {
    host::Adapter adapter;
    bool monochrome;
    bool mono_expected;
    uint8_t text_mode;
  };
  const Case cases[] = {
      {host::Adapter::Vga, false, false, kBiosModeColourText},
      {host::Adapter::Ega, false, false, kBiosModeColourText},
      {host::Adapter::Vga, true, true, kBiosModeMonoText},
      {host::Adapter::Hercules, false, true, kBiosModeMonoText},
  };
  // One structure serves all cases, so each reset has to overwrite what the case before left, not
  // just fill in a fresh one.
  BiosVideoData bios_video;
  for (const Case& c : cases) {
    host::Options options;
    options.adapter = c.adapter;
    options.monochrome = c.monochrome;
    const uint16_t word = EquipmentWord(options);
    EXPECT_EQ(EquipmentReportsMonochrome(word), c.mono_expected);
    // Bits 4 and 5 of the PC's equipment word give the initial video mode: both set (0x30) for
    // 80-column monochrome, bit 5 alone (0x20) for 80-column colour.
    EXPECT_EQ(word & kEquipmentVideoMask, c.mono_expected ? 0x30 : 0x20);
    bios_video.columns = 40;  // what a program may have left
    ResetBiosVideo(bios_video, options);
    EXPECT_EQ(bios_video.video_mode, c.text_mode);
    EXPECT_EQ(bios_video.columns, 80);
    EXPECT_EQ(bios_video.rows_minus_one, 24);
  }
}

using Printer = TempDir;

TEST_F(Printer, PortsAreFilesThatTakeEachByteAtOnce) {
  EXPECT_EQ(PrinterPortFileName("/spool", 2), "/spool/LPT2.PRN");
  EXPECT_EQ(PrinterPortFileName("/spool/", 3), "/spool/LPT3.PRN");
  // Ports 1 to 3 have files; for port 4 the answer is an empty name, which a caller must not take
  // for a path.
  EXPECT_EQ(PrinterPortFileName("/spool", 4), "");
  {
    // The block ends the first port's life before a second one opens the same file, as two
    // separate jobs would.
    PrinterPort port;
    EXPECT_EQ(port.Initialise(dir_, 1), kPrinterReady);
    const uint8_t bytes[] = {0x1B, '*', 4};
    for (uint8_t byte : bytes) EXPECT_EQ(port.PrintCharacter(byte), kPrinterTookByte);
    EXPECT_EQ(port.Status(), kPrinterReady);
  }
  {
    PrinterPort again;  // a second job is appended
    EXPECT_EQ(again.Initialise(dir_, 1), kPrinterReady);
    EXPECT_EQ(again.PrintCharacter('!'), kPrinterTookByte);
  }
  // The escape \x04 ends here because '!' is not a hexadecimal digit. A digit or a letter from a
  // to f in its place would be read as part of the escape.
  EXPECT_EQ(Read("LPT1.PRN"), "\x1B*\x04!");
}

TEST_F(Printer, APortThatCannotBeOpenedReportsTimeOutAndIoError) {
  PrinterPort port;
  // 0x09 joins two bits of the BIOS printer status: 0x01 for time-out and 0x08 for an I/O error.
  EXPECT_EQ(port.Initialise(dir_, 4), 0x09);
  EXPECT_EQ(port.PrintCharacter(0), 0x09);
  Touch("file");
  EXPECT_EQ(port.Initialise(dir_ + "file", 1), 0x09);  // the directory is a regular file
  EXPECT_EQ(PrinterPort().PrintCharacter(0), 0x09);    // never initialised
}

TEST_F(Printer, EachBehaviourAnswersAsThatPrinterWould) {
  struct Case {
    PortBehaviour behaviour;
    uint8_t at_start;
    uint8_t after_byte;
    bool file_written;
  };
  // The BIOS status bits are 0x80 not busy, 0x40 acknowledge, 0x20 out of paper, 0x10 selected,
  // 0x08 I/O error and 0x01 time-out, so paper out reads 0x20 + 0x10 + 0x08 = 0x38. Slow lacks the
  // acknowledge bit after a byte although its file exists. Error answers like Ready here because
  // its failure comes later in a job.
  const Case cases[] = {
      {PortBehaviour::Ready, 0x90, 0xC0, true},     {PortBehaviour::Slow, 0x90, 0x90, true},
      {PortBehaviour::PaperOut, 0x38, 0x38, false}, {PortBehaviour::NotReady, 0x10, 0x11, false},
      {PortBehaviour::Offline, 0x08, 0x08, false},  {PortBehaviour::Error, 0x90, 0xC0, true},
  };
  for (const Case& c : cases) {
    // Each behaviour gets its own directory; in a shared one the file left by Ready would make the
    // check for a missing file fail in the later cases.
    const std::string dir = dir_ + std::to_string(static_cast<int>(c.behaviour));
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    {
      PrinterPort port(c.behaviour);
      EXPECT_EQ(port.Initialise(dir, 2), c.at_start) << dir;
      EXPECT_EQ(port.PrintCharacter('x'), c.after_byte) << dir;
    }
    struct stat info;
    EXPECT_EQ(::stat((dir + "/LPT2.PRN").c_str(), &info) == 0, c.file_written) << dir;
  }
}

TEST_F(Printer, AFailingPrinterTakesTheStartOfAJobThenReportsAnIoError) {
  PrinterPort port(PortBehaviour::Error);
  ASSERT_EQ(port.Initialise(dir_, 1), kPrinterReady);
  for (size_t i = 0; i < kPortErrorAfterBytes; ++i) ASSERT_EQ(port.PrintCharacter('a'), 0xC0);
  // The byte that meets the error is not stored, and the error stays in the status afterwards: the
  // file read below holds just the accepted run of 'a'.
  EXPECT_EQ(port.PrintCharacter('b'), kPrinterIoError);
  EXPECT_EQ(port.Status(), kPrinterIoError);
  port.Close();
  EXPECT_EQ(Read("LPT1.PRN"), std::string(kPortErrorAfterBytes, 'a'));
}

TEST(ExitChain, HandlersRunLastInstalledFirstAndOnlyOnce) {
  std::vector<int> order;
  ExitChain chain;
  chain.Install([&] { order.push_back(1); });
  chain.Install([&] {
    order.push_back(2);
    // The outer run calls 3 and then 2; this inner run calls 1, and the outer one finds nothing
    // left. That works because a handler leaves the chain before it is called; otherwise 2 would
    // call itself without end.
    chain.Run();  // a handler that ends the program again runs the rest once
  });
  chain.Install([&] { order.push_back(3); });
  chain.Run();
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(chain.Count(), 0);
}

class FileExistsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The directory name is the same in every run, so SetUp first removes what an interrupted run
    // may have left there.
    dir_ = std::filesystem::path(TEST_TMP_DIR) / "file_exists";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub.dir");
    std::ofstream(dir_ / "DATA.P") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(FileExistsTest, FindsReadableFilesWhateverTheirCase) {
  EXPECT_TRUE(FileExists((dir_ / "DATA.P").string()));
  EXPECT_TRUE(FileExists((dir_ / "data.p").string()));
  EXPECT_FALSE(FileExists((dir_ / "VARIA.P").string()));
  // The dot makes this name look like a file's, but a directory does not count as one.
  EXPECT_FALSE(FileExists((dir_ / "sub.dir").string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists((dir_ / "nowhere" / "DATA.P").string()));
}

}  // namespace
}  // namespace morv
