// G, GX and N parsing: which commands each line hands to the graphics device, in order,
// and the error words (with the commands before them done).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixrun/core/graphics_statements.h"
#include "tests/pixrun/core/case_names.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;

// Records every graphics call as a short item ("f40", "c1,2", "table2300", "save[pic]",
// "font[1,2,3]", "N200:ff81...") on a display in graphics mode 4 (or `mode`).
class GraphicsRecorder : public testing::RecordingConsole {
 public:
  // The item is the operation's letter followed by its first arg_count arguments, joined by commas
  // with none before the first, so "G: g10,10" gives "g10,10" and a bare "e" gives "e". Slots of
  // args beyond arg_count are not read.
  void RunGraphicsCommand(const GraphicsCommand& command) override {
    std::string item(1, LetterOf(command.operation));
    for (int i = 0; i < command.arg_count; ++i) {
      item += (i ? "," : "") + std::to_string(command.args[size_t(i)]);
    }
    trace.push_back(item);
  }
  // Calls the source once and keeps only the length of what it returns, which is enough to tell a
  // table from a sprite number: "table2218" against "s5".
  void SetSpriteTable(ByteSource table) override {
    trace.push_back("table" + std::to_string(table().size()));
  }
  bool SaveScreenFile(const std::string& name) override { return Record("save[" + name + "]"); }
  bool LoadScreenFile(const std::string& name) override { return Record("load[" + name + "]"); }
  bool SaveScreenBuffer() override { return Record("save"); }
  bool RestoreScreenBuffer() override { return Record("restore"); }
  // Each of the eight rows becomes two hex digits, high half first, so a full character always
  // adds 16 digits after the code.
  bool DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows) override {
    std::string item = "N" + std::to_string(code) + ":";
    for (uint8_t row : rows) {
      static const char* kHex = "0123456789abcdef";
      item += kHex[row >> 4];
      item += kHex[row & 15];
    }
    return Record(item);
  }
  // The font's bytes are not fetched; only the colours are logged. The flag set here is what
  // FontSelected answers until LeaveFont clears it.
  void SelectFont(ByteSource /*font*/, const std::array<int, 3>& colours) override {
    font = true;
    trace.push_back("font[" + std::to_string(colours[0]) + "," + std::to_string(colours[1]) + "," +
                    std::to_string(colours[2]) + "]");
  }
  bool FontSelected() override { return font; }
  void LeaveFont(bool to_cells) override {
    font = false;
    trace.push_back(to_cells ? "nofont-cells" : "nofont");
  }
  void SetFontSteps(int row_step, int column_step) override {
    trace.push_back("steps" + std::to_string(row_step) + "," + std::to_string(column_step));
  }
  int VideoMode() override { return mode; }
  // Logs the request without sleeping, so the w1000 case costs no real time and its length can be
  // compared.
  void SleepMs(uint32_t ms) override { trace.push_back("sleep" + std::to_string(ms)); }

  // The item is logged before the result is given, so a call told to fail still shows in the
  // trace. That is why the failing GX:PIC case expects "load[PIC]".
  bool Record(const std::string& item) {
    trace.push_back(item);
    return succeed;
  }

  std::vector<std::string> trace;
  int mode = 4;
  // The answer of every call that goes through Record; calls that return nothing are not affected.
  bool succeed = true;
  bool font = false;
};

// Loads and runs the whole lesson in its constructor, so a test only inspects the trace, the
// screen text and the error flag afterwards.
struct GraphicsRun {
  explicit GraphicsRun(const std::string& text, int mode = 4, bool succeed = true)
      : interpreter(console.devices()) {
    // Both settings must be in place before Run, because the lesson's statements meet them while
    // they execute.
    console.mode = mode;
    console.succeed = succeed;
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    interpreter.Run(1000);
  }
  std::string Trace() const {
    std::string all;
    for (const std::string& item : console.trace) all += (all.empty() ? "" : " ") + item;
    return all;
  }
  // Must stay declared before the interpreter: members are built in declaration order, and the
  // interpreter is built from console.devices().
  GraphicsRecorder console;
  Interpreter interpreter;
};

struct TraceCase {
  std::string lines;
  std::string trace;
};

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const TraceCase& c, std::ostream* os) {
  *os << testing::LineCaseName(c.lines, 0);
}

class GraphicsTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(GraphicsTrace, HandsTheCommandsOverInOrder) {
  GraphicsRun run(GetParam().lines);
  EXPECT_EQ(run.Trace(), GetParam().trace) << GetParam().lines;
  EXPECT_FALSE(run.interpreter.error_flag()) << run.console.Text();
}

// Eight rows of eight cells, "/" for a set bit and "." for a clear one, leftmost cell highest: the
// first row is ff, the next six are 00 and "/./././." is 10101010, or aa.
const std::string k64 = std::string(8, '/') + std::string(48, '.') + "/./././.";

// The N case cuts k64 into 10, 40 and 14 cells, and the space that opens its third line must not
// count as a cell.
INSTANTIATE_TEST_SUITE_P(
    Lines, GraphicsTrace,
    ::testing::Values(
        TraceCase{"G:h90;f40\r\n", "h90 f40"}, TraceCase{"G:x4;Y4;h0;F10\r\n", "x4 y4 h0 f10"},
        TraceCase{"G: g10,10 ; d10 50;c2;c2,3;c 1 0\r\n", "g10,10 d10,50 c2 c2,3 c1,0"},
        TraceCase{"G:p1;b5,6;a100,360;e;j2;s17\r\n", "p1 b5,6 a100,360 e j2 s17"},
        TraceCase{"G:*4(f40;r90)\r\n", "f40 r90 f40 r90 f40 r90 f40 r90"},
        TraceCase{"C:n=3\r\nG:f n*10;l(n)\r\n", "f30 l3"},
        // s with a string variable sets the table; a numeric one is a sprite number.
        TraceCase{"D:t$(2218)\r\nC:k=5\r\nG:s t$;s k\r\n", "table2218 s5"},
        // GS starts with s.
        TraceCase{"D:t$(2300)\r\nGS:t$;f4\r\nGS:17\r\n", "table2300 f4 s17"},
        TraceCase{"G:w1000;h1\r\n", "sleep990 h1"},
        TraceCase{"GX:pic.scr rest\r\nGXS:PIC\r\nGX:\r\nGXS:\r\n",
                  "load[pic.scr] save[PIC] restore save"},
        // N: the code as it stands, then 64 cells over as many lines as they take.
        TraceCase{("N:\xC8" + k64.substr(0, 10) + "\r\n" + k64.substr(10, 40) + "\r\n " +
                   k64.substr(50) + "\r\n"),
                  "N200:ff000000000000aa"},
        TraceCase{"D:f$(40)\r\nC:f$=\"font\"\r\nNS:f$\r\nNS:f$,4, 5 6\r\nNS:\r\nNS:\r\n",
                  "font[1,2,3] font[4,5,6] nofont-cells nofont"},
        TraceCase{"NH:0,12\r\n", "steps1,12"}),
    [](const ::testing::TestParamInfo<TraceCase>& info) {
      return testing::LineCaseName(info.param.lines, info.index);
    });

struct ErrorCase {
  // Written without a final line end, which the test adds. The last line must be the failing one,
  // since the report is expected to quote it.
  const char* lines;
  const char* word;
  // Only the start of the trace is compared with this, so an empty string makes no demand on what
  // was recorded.
  const char* done_before;
  int mode = 4;
  bool succeed = true;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << testing::LineCaseName(c.lines, 0);
}

class GraphicsErrors : public ::testing::TestWithParam<ErrorCase> {};

// The added "G:h9" line is a marker: no keys are supplied to get past the report, so h9 in the
// trace would mean that the run went on after the error.
TEST_P(GraphicsErrors, ReportTheWordAfterTheEarlierCommands) {
  const ErrorCase& c = GetParam();
  std::string text = c.lines;
  GraphicsRun run(text + "\r\nG:h9\r\n", c.mode, c.succeed);
  EXPECT_TRUE(run.interpreter.error_flag());
  // With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken.
  std::string last_line = text.substr(text.rfind('\n') + 1);
  EXPECT_NE(run.console.Text().find(ErrorReport(c.word, last_line)), std::string::npos)
      << run.console.Text();
  std::string trace = run.Trace();
  EXPECT_EQ(trace.substr(0, std::string(c.done_before).size()), c.done_before) << trace;
  EXPECT_EQ(trace.find("h9"), std::string::npos) << trace;
}

// The 2217-byte string is one short of the 2218 that GraphicsTrace accepts as a sprite table. Both
// failing NS cases expect "nofont" first, so font mode is left before the argument is refused.
INSTANTIATE_TEST_SUITE_P(
    Words, GraphicsErrors,
    ::testing::Values(ErrorCase{"G:f10", "mode", "", 3}, ErrorCase{"G:f10;q", "syntax", "f10"},
                      ErrorCase{"G:g10", "syntax", ""}, ErrorCase{"G:c", "syntax", ""},
                      ErrorCase{"D:t$(2217)\r\nG:h1;s t$", "sprite", "h1"},
                      ErrorCase{"GX:PIC", "open", "load[PIC]", 4, false},
                      ErrorCase{"GXS:", "mspace", "save", 4, false},
                      ErrorCase{"N:A........", "syntax", ""},
                      ErrorCase{"N:\xC8////x", "syntax", ""},
                      ErrorCase{"N:\xC8"
                                "////////////////////////////////////////////////////"
                                "////////////",
                                "xspace", "N200", 4, false},
                      ErrorCase{"C:v=1\r\nNS:v", "var", "nofont"},
                      ErrorCase{"D:f$(9)\r\nC:f$=\"tont\"\r\nNS:f$", "font", "nofont"},
                      ErrorCase{"NX:97", "syntax", ""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
      return testing::LineCaseName(info.param.lines, info.index);
    });

// GX works in text modes too; G does not, and NS there only leaves font mode.
TEST(GraphicsModes, TextModesRefuseGButMoveScreenImages) {
  // Mode 3 stands for the text modes here. The exact trace also shows that no font was selected
  // from f$, and that this raises no error.
  GraphicsRun run("GXS:\r\nD:f$(9)\r\nC:f$=\"f\"\r\nNS:f$\r\n", 3);
  EXPECT_EQ(run.Trace(), "save nofont");
  EXPECT_FALSE(run.interpreter.error_flag());
}

// NX fills the table; A reads through it unless it has modifier X; NXS starts afresh.
TEST(KeyTranslation, AppliesToEveryKeyReadUnlessModifierX) {
  // The keys form three answers, each ended by 13. The first is read with 97 to 65 and 98 to 66,
  // giving "AB"; the second is read raw; for the third only 99 to 67 is left, giving "abC".
  testing::LessonRun run("NX:97,65;98 66\r\nAJ:\r\nAJX:\r\nNXS:99,67\r\nAJ:\r\n",
                         {'a', 'b', 13, 'a', 'b', 13, 'a', 'b', 'c', 13});
  EXPECT_EQ(run.Run(), "AB\nab\nabC\n");  // the echoes of the keys as read
}

}  // namespace
}  // namespace pixrun
