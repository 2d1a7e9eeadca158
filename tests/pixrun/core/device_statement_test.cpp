// F, S, PX, PJ and V on stand-in devices: files in a directory of the test's own, a
// memory and ports that keep what is written, a printer that keeps what it prints, a
// clock that moves only when the interpreter sleeps.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/testing/temp_dir.h"
#include "pixrun/core/device_statements.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;
using testing::RecordingConsole;

// AllocateParagraphs hands out this segment, so byte p of the far buffer lies in `memory` at
// linear address 0x50000 + p.
constexpr uint16_t kFarSegment = 0x5000;

// Gives the interpreter real files but fake hardware. File calls go to `files_`, which is handed
// this same object, so text written to a device name such as prn: or con: comes back through this
// console. Memory, ports, printer and clock are public fields that a test can set before the run
// and read after it.
class DeviceConsole : public RecordingConsole {
 public:
  DeviceConsole(std::vector<int> keys, const std::string& dir)
      : RecordingConsole(std::move(keys)), files_(*this, *this, *this, dir + "/") {}

  std::unique_ptr<DataFile> OpenDataFile(const std::string& name) override {
    return files_.OpenDataFile(name);
  }
  bool AppendRecord(const std::string& name, std::optional<std::string_view> line) override {
    return files_.AppendRecord(name, line);
  }
  std::optional<std::vector<uint8_t>> ReadLessonFile(const std::string& name,
                                                     size_t max_bytes) override {
    return files_.ReadLessonFile(name, max_bytes);
  }
  bool Print(int port, uint8_t byte) override {
    printed[size_t(port)] += char(byte);
    return true;
  }
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override {
    // The map's operator[] adds a missing address with value 0, so memory that was never poked
    // reads as 0. The far buffer tests count on those zeros around what they wrote.
    return memory[Linear(segment, offset)];
  }
  void PokeMemory(uint16_t segment, uint16_t offset, uint8_t value) override {
    memory[Linear(segment, offset)] = value;
  }
  // Port 0x61 reads back its last written value, because the speaker is switched through two of
  // its bits and the others have to survive. Any other port reads 0xFF.
  uint8_t InPort(uint16_t port) override { return port == 0x61 ? port61 : 0xFF; }
  void OutPort(uint16_t port, uint8_t value) override {
    // One list for all ports keeps the order between them, which the sound tests compare.
    port_writes.emplace_back(port, value);
    if (port == 0x61) port61 = value;
  }
  std::optional<uint16_t> AllocateParagraphs(uint32_t paragraphs) override {
    // Counted before the size check, so a refused request counts too.
    ++allocations;
    // 0x1000 paragraphs are 64 KB, and exactly that many are still granted. FXH:2000000 would need
    // about 125000.
    if (paragraphs > 0x1000) return std::nullopt;
    return kFarSegment;
  }
  uint64_t NowMs() override { return now_ms; }
  void SleepMs(uint32_t ms) override { now_ms += ms; }
  // Ctrl-C typed at the look `break_at_look` (counted from 1; 0: never).
  bool BreakRequestedNow() override { return ++break_looks == break_at_look; }

  // Real-mode addressing: 0xB800:2 becomes 0xB8002. Different segment and offset pairs for the
  // same byte meet in one map key.
  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return (uint32_t(segment) << 4) + offset;
  }

  // Indexed by the port number itself: prn: prints to 1 and LPT2: to 2.
  std::array<std::string, 4> printed;
  std::map<uint32_t, uint8_t> memory;
  std::vector<std::pair<uint16_t, uint8_t>> port_writes;
  // Bits 0 and 1, which gate the speaker, start clear. A tone makes the value 0x33, and silence
  // brings it back to 0x30.
  uint8_t port61 = 0x30;
  int allocations = 0;
  uint64_t now_ms = 0;
  int break_looks = 0;
  int break_at_look = 0;

 private:
  // Declared last, so it is built after, and destroyed before, the fields that its calls back into
  // this console fill.
  DiskFiles files_;
};

// One lesson with its own directory and devices. The constructor loads the lesson but does not run
// it, so a test can still create files or set console fields before Run. Member order matters: the
// console needs `dir`, the interpreter needs the console, and `text` outlives the interpreter that
// was given a span of it.
struct DeviceRun {
  explicit DeviceRun(const std::vector<std::string>& lines, std::vector<int> keys = {})
      : console(std::move(keys), dir.path()), interpreter(console.devices()) {
    for (const std::string& line : lines) text += line + "\r\n";
    interpreter.SetTiming(MachineTiming{});
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  std::string Run() {
    interpreter.Run(10000);
    return console.Text();
  }
  // The characters of a string variable up to its capacity.
  std::string Chars(const std::string& name) {
    // The name must be a variable the lesson has created, since the result of Find is used as an
    // index unchecked. Reading goes on past the string's end, which lets tests see the 0 or 255
    // bytes behind it.
    Variable& v = interpreter.values().variables[interpreter.values().variables.Find(name)];
    return std::string(reinterpret_cast<const char*>(v.Text()), size_t(v.capacity));
  }
  // Binary mode keeps \r\n as written, and a file that does not exist gives an empty string. Tests
  // call this while the interpreter is alive, so written data must have reached the disk when Run
  // returns.
  std::string FileText(const std::string& name) {
    std::ifstream in(dir.File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  host::testing::TempDir dir{"fstmt"};
  std::string text;
  DeviceConsole console;
  Interpreter interpreter;
};

TEST(DataFile, WrittenTextReadsBackWithBytes255PastTheEnd) {
  DeviceRun run({"D:s$(5)", "FX:scores.dat", "FO:0,\"abc\"", "FI:0,s$"});
  EXPECT_EQ(run.Run(), "");
  EXPECT_EQ(run.FileText("scores.dat"), "abc");
  EXPECT_EQ(run.Chars("s$"), std::string("abc\xFF\xFF"));
}

TEST(DataFile, PositionsByByteAndKeepsTheDirectionForLaterStatements) {
  // An existing file is found without case and opened, not emptied; F before any I or
  // O only positions; once O was given a later F writes (the direction stays).
  DeviceRun run({"D:s$(3)", "FX:SCORES.DAT", "F:1", "FO:2,\"XY\"", "F:4,\"Z\"", "FI:1,s$"});
  // The temporary stream closes at the end of this statement, so the six bytes are on disk before
  // the run. They become abXYef, then abXYZf, and three bytes from position 1 are bXY.
  std::ofstream(run.dir.File("scores.dat"), std::ios::binary) << "abcdef";
  EXPECT_EQ(run.Run(), "");
  EXPECT_EQ(run.FileText("scores.dat"), "abXYZf");
  EXPECT_EQ(run.Chars("s$"), "bXY");
}

TEST(DataFile, NumbersAreWrittenAsTheirText) {
  DeviceRun run({"C:n=12.5", "FX:n.dat", "FO:0,n", "FO:4,n*2"});
  run.Run();
  // "12.5" fills positions 0 to 3, and n*2 puts "25" at 4.
  EXPECT_EQ(run.FileText("n.dat"), "12.525");
}

TEST(DataFile, ThePrinterDevicesPrintWhatIsWritten) {
  DeviceRun run({"D:x$(20)", "C:x$=\"on paper\"", "FX:prn:", "FO:0,x$", "FX:LPT2:", "FO:0,\"two\"",
                 "FX:nul:", "FO:0,\"gone\"", "FX:"});
  EXPECT_EQ(run.Run(), "");
  // x$ has room for 20 characters, but only the 8 it holds are printed.
  EXPECT_EQ(run.console.printed[1], "on paper");
  EXPECT_EQ(run.console.printed[2], "two");
}

TEST(DataFile, RecordFilesFollowTheSameNames) {
  // K to a device prints its line; a name outside the lesson's directory is not opened.
  DeviceRun run({"P:Kprn", "K:\"to paper\"", "P:Knul:", "K:\"gone\"", "P:Kscores.rec", "K:\"kept\"",
                 "P:K../x.rec", "K:\"outside\""},
                {'x'});
  // The report quotes the K line: P:K accepts the outside name, and only the attempt to write
  // fails.
  EXPECT_EQ(run.Run(), ErrorReport("open", "K:\"outside\"") + "\n");
  EXPECT_EQ(run.console.printed[1], "to paper\r\n");
  EXPECT_EQ(run.FileText("scores.rec"), "kept\r\n");
}

TEST(DataFile, TheConsoleWritesOnTheScreenAndReadsATypedLine) {
  DeviceRun run({"D:s$(8)", "FX:con:", "FO:0,\"hi\"", "FI:0,s$"}, {'o', 'k', 13});
  EXPECT_EQ(run.Run(), "hiok\n");
  // Enter is stored as \r\n, and the rest of the capacity is filled with 255, as at the end of a
  // file.
  EXPECT_EQ(run.Chars("s$"), std::string("ok\r\n\xFF\xFF\xFF\xFF"));
}

TEST(DataFile, CtrlCWhileTheConsoleReadsALineEndsTheRun) {
  DeviceRun run({"D:s$(8)", "FX:con:", "FI:0,s$", "T:went on"}, {'o', kCtrlC, 'k', 13});
  // Neither the line's end nor the T appears: the break ends the lesson, not just the F statement.
  EXPECT_EQ(run.Run(), "o");
}

TEST(DataFile, ErrorWords) {
  struct Case {
    std::vector<std::string> lines;
    std::string word;
    std::string line;
  } cases[] = {
      {{"D:s$(5)", "FI:0,s$"}, "file", "FI:0,s$"},
      {{"FX:../outside.dat"}, "open", "FX:../outside.dat"},
      {{"FX:/tmp/x.dat"}, "open", "FX:/tmp/x.dat"},
      {{"FX:abc:"}, "open", "FX:abc:"},
      {{"FX:a.dat", "FI:0,n"}, "var", "FI:0,n"},
      {{"FX:a.dat", "FI:0"}, "var", "FI:0"},
      {{"FX:a.dat", "F:"}, "syntax", "F:"},
      {{"FX:a.dat", "FO:0,"}, "syntax", "FO:0,"},
      {{"FX:a.dat", "F:-1"}, "subscript", "F:-1"},
      {{"FXH:-5"}, "xspace", "FXH:-5"},
      {{"FXH:2000000"}, "xspace", "FXH:2000000"},
      {{"FXH:"}, "syntax", "FXH:"},
      {{"FXH:100", "FOH:95,\"abcde\""}, "subscript", "FOH:95,\"abcde\""},
      {{"FXH:100", "FOH:-1,\"a\""}, "subscript", "FOH:-1,\"a\""},
      {{"FOH:0,\"a\""}, "subscript", "FOH:0,\"a\""},
  };
  // Each case gets a fresh directory and interpreter, so no a.dat or far buffer carries over. The
  // failing line is the last of its lesson, and 'x' is the key for the report.
  for (const Case& c : cases) {
    DeviceRun run(c.lines, {'x'});
    EXPECT_EQ(run.Run(), ErrorReport(c.word, c.line) + "\n") << c.lines.back();
  }
}

TEST(FarBuffer, WritesMustEndBelowItsSize) {
  DeviceRun run(
      {"FXH:1000", "FOH:990,\"0123456789\"", "FOH:980,\"0123456789\"", "D:t$(12)", "FIH:978,t$"},
      {'x'});
  // 990 + 10 reaches 1000 and is refused, while 980 + 10 ends at 990 and is written.
  EXPECT_EQ(run.Run(), ErrorReport("subscript", "FOH:990,\"0123456789\"") + "\n");
  EXPECT_EQ(run.console.allocations, 1);
  // 1000 div 16 + 1 paragraphs: position p is paragraph p div 16, offset p mod 16.
  EXPECT_EQ(run.console.memory[DeviceConsole::Linear(kFarSegment + 61, 4)], '0');
  // Positions 978 and 979 were never written and read 0. The literal is split because \0 followed
  // by the digits 01 would be taken as one octal escape, and the length 12 is given because the
  // text starts with zeros.
  EXPECT_EQ(run.Chars("t$"), std::string("\0\0"
                                         "0123456789",
                                         12));
}

TEST(FarBuffer, PlainStringVariablesGiveTheirCapacityAndALengthOverridesIt) {
  DeviceRun run({"FXH:100", "FXH:5000", "D:a$(6)", "C:a$=\"ab\"", "FOH:0,a$", "FOH:10,a$,1",
                 "FOH:20,\"xyz\",5", "D:r$(12)", "D:q$(8)", "D:s$(6)", "FIH:0,r$", "FIH:18,q$",
                 "FIH:96,s$"});
  EXPECT_EQ(run.Run(), "");
  // The second FXH does nothing: the buffer is made once.
  EXPECT_EQ(run.console.allocations, 1);
  // Covers positions 0 to 11: "ab" at 0, then zeros, and at 10 only the "a", because the length 1
  // leaves out the "b".
  EXPECT_EQ(run.Chars("r$"), std::string("ab\0\0\0\0\0\0\0\0a\0", 12));
  EXPECT_EQ(run.Chars("q$"), std::string("\0\0xyz\0\0\0", 8));
  // Past the end of the buffer bytes read as 255.
  EXPECT_EQ(run.Chars("s$"), std::string("\0\0\0\0\xFF\xFF", 6));
}

TEST(Sound, NotesProgramChannel2AndGateTheSpeakerForTheirDuration) {
  DeviceRun run({"S:100,10;0,10;200"});
  run.Run();
  // The tone, then the speaker off; the rest leaves it off; the third note keeps the
  // duration of 10 units (50 ms on this timing table's 1500 loops... see NoteMs).
  double unit_ms = NoteMs(1, MachineTiming{}.sound_count);
  EXPECT_EQ(run.console.now_ms, uint64_t(30 * unit_ms));
  // The divisor is ten times the note, low byte first: 100 gives 1000, or 0x03E8, and 200 gives
  // 2000, or 0x07D0. A note of 0 sends divisor 0 and never sets the gate bits. The last write of
  // 0x30 comes after the third note's own switch-off, at the end of the statement.
  std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x43, 0xB6}, {0x42, 0xE8}, {0x42, 0x03}, {0x61, 0x33}, {0x61, 0x30},
      {0x43, 0xB6}, {0x42, 0x00}, {0x42, 0x00}, {0x61, 0x30}, {0x43, 0xB6},
      {0x42, 0xD0}, {0x42, 0x07}, {0x61, 0x33}, {0x61, 0x30}, {0x61, 0x30},
  };
  EXPECT_EQ(run.console.port_writes, expected);
}

TEST(Sound, RepeatsAndDurations) {
  // A note without a duration takes the one before it, and a tune starts at 2 units: 100;100,4;100
  // lasts 2 + 4 + 4 = 10. Durations of -5 and 257 both last 1 unit.
  struct Case {
    const char* line;
    int tones;
    int units;
  } cases[] = {
      {"S:*3(100,2;150,2)", 6, 12}, {"S:*3(100,2;150);200", 7, 14}, {"S:100,-5", 1, 1},
      {"S:100,257", 1, 1},          {"S:100;100,4;100", 3, 10},     {"S:", 0, 0},
  };
  for (const Case& c : cases) {
    DeviceRun run({c.line});
    EXPECT_EQ(run.Run(), "") << c.line;
    int tones = 0;
    // A tone is a write to 0x61 with both gate bits set, so switch-offs are not counted.
    for (auto [port, value] : run.console.port_writes) tones += port == 0x61 && (value & 3) == 3;
    EXPECT_EQ(tones, c.tones) << c.line;
    EXPECT_EQ(run.console.now_ms, uint64_t(c.units * NoteMs(1, MachineTiming{}.sound_count)))
        << c.line;
  }
}

TEST(Sound, CtrlCStopsALongTuneBetweenNotesWithTheSpeakerOff) {
  DeviceRun run({"S:*100(100,10;150,10)", "T:after the tune"});
  // Looks 1 and 2 find nothing and the third reports Ctrl-C, when 2 of the tune's 200 notes have
  // sounded.
  run.console.break_at_look = 3;
  EXPECT_EQ(run.Run(), "");
  int tones = 0;
  for (auto [port, value] : run.console.port_writes) tones += port == 0x61 && (value & 3) == 3;
  EXPECT_EQ(tones, 2);
  EXPECT_EQ(run.console.port61, 0x30);
}

TEST(Sound, ABadNoteIsASyntaxErrorAfterTheNotesBeforeIt) {
  DeviceRun run({"S:100;\"x\"(", "T:on"}, {'x'});
  EXPECT_EQ(run.Run(), ErrorReport("syntax", "S:100;\"x\"(") + "\non\n");
  // The error path, too, must leave the speaker off.
  EXPECT_EQ(run.console.port61, 0x30);
}

TEST(PokeAndPort, PxWritesAtSegmentPercentAAndPjToThePort) {
  DeviceRun run({"C:%a=47104", "PX:2,65", "PX:3 300", "PJ:97,0", "PJ:888 513"});
  run.Run();
  // 47104 is 0xB800. A comma or a space may separate the operands, and values keep their low byte:
  // 300 is stored as 44 and 513 goes out as 1.
  EXPECT_EQ(run.console.memory[DeviceConsole::Linear(0xB800, 2)], 65);
  EXPECT_EQ(run.console.memory[DeviceConsole::Linear(0xB800, 3)], 300 & 255);
  std::vector<std::pair<uint16_t, uint8_t>> expected = {{97, 0}, {888, 1}};
  EXPECT_EQ(run.console.port_writes, expected);
}

TEST(MachineCode, IsRefusedAndTheLessonGoesOnWithTheNextLine) {
  DeviceRun run({"D:c$(20)", "V:c$", "T:next", "V:n", "V:"}, {'x', 'x', 'x'});
  // A string variable gets as far as the machine code refusal, while a number or an empty operand
  // is already a "var" error. Three reports take three keys.
  EXPECT_EQ(run.Run(), ErrorReport("machine code", "V:c$") + "\nnext\n" +
                           ErrorReport("var", "V:n") + "\n" + ErrorReport("var", "V:") + "\n");
}

}  // namespace
}  // namespace pixrun
