// The interpreter: the program area, the line loop that fetches and runs one line after
// another, the statement head, dispatch through the statement table, label searches and
// the common error report. A plain class: tests load a text into it and run it with
// recording devices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pixrun/core/decoded_lines.h"
#include "pixrun/core/device_functions.h"
#include "pixrun/core/devices/devices.h"
#include "pixrun/core/run_state.h"
#include "pixrun/core/run_watchers.h"
#include "pixrun/core/statement_context.h"
#include "pixrun/core/statement_families.h"
#include "pixrun/core/statement_table.h"
#include "pixrun/core/timing.h"
#include "pixrun/core/translated_keys.h"
#include "pixrun/values/expression.h"

namespace pixrun {

inline constexpr int kLineMax = 258;
static_assert(kLineMax + 8 <= data_layout::kLineBufferBytes);

class Interpreter : private ExpressionHost, private RunControl, private ProgramTextWrites {
 public:
  // `byte_limit`: bytes the program area takes (the loaded text must be shorter).
  // `data_segment`: where the values live (the emulated memory at the loader's data
  // segment); by default a segment of the interpreter's own.
  Interpreter(const Devices& devices, uint32_t byte_limit = 32767,
              DataSegmentPlace data_segment = {});

  // Puts a decoded program text into the program area and starts it from its first line:
  // line offsets 0, label table and use stack empty; variables and flags stay. A
  // `file_name` (the start's program, not a linked one) becomes the contents of %b.
  void Load(std::span<const uint8_t> text, const std::string& file_name = "");
  void SetTiming(const MachineTiming& timing) { timing_ = timing; }
  // The random generator's seed at start: the BIOS tick count, low 16 bits sign-extended.
  void SeedRandom(uint32_t tick_count) {
    random_seed_ = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(tick_count)));
  }
  uint32_t random_seed() const { return random_seed_; }

  // Runs the statement loop until the program ends; returns the exit code. With a
  // `step_limit` above 0 the run also stops after that many line fetches.
  int Run(uint64_t step_limit = 0);
  bool StoppedByStepLimit() const { return stopped_by_limit_; }

  // Watchers of the lines run and of the errors reported (nullptr: none). They must
  // outlive the run.
  void WatchLines(LineWatcher* watcher) { line_watcher_ = watcher; }
  void WatchReports(ReportWatcher* watcher) { report_watcher_ = watcher; }

  // ---- State the statements and tests read.
  Values& values() { return values_; }
  const std::vector<uint8_t>& program_area() const { return area_; }
  uint32_t loaded_bytes() const { return loaded_; }
  // The name the program in the area was loaded under ("" when none was given), and how
  // many programs have been loaded so far (L loads another).
  const std::string& program_name() const { return program_name_; }
  uint32_t program_loads() const { return program_loads_; }
  // The line buffer (the current line, NUL-terminated) and where the run stands.
  const uint8_t* line_buffer() const { return line_; }
  const RunState& run_state() const { return run_; }
  const LabelTable& labels() const { return run_.labels; }
  const MachineTiming& timing() const { return timing_; }
  bool match_flag() const { return run_.match_flag; }
  void set_match_flag(bool value) { run_.match_flag = value; }
  bool last_condition() const { return run_.last_condition; }
  bool error_flag() const { return values_.error_flag; }
  // Option I of P: error reports are suppressed (the error flag is still set).
  void set_errors_suppressed(bool value) { run_.errors_suppressed = value; }
  char direction() const { return run_.direction; }
  uint64_t steps() const { return steps_; }
  const ProblemOptions& options() const { return families_.dialogue.options(); }
  // The answer timer of the last A statement (what `tim` reads).
  float answer_timer() const { return families_.dialogue.answer_timer(); }
  // Whether program lines are decoded once (on by default): their heads, expressions and
  // jump targets. Off, every run of a line reads its text, as a reference for tests.
  void DecodeLines(bool on);
  // Lets a test run one statement line given as text (as the X statement does), with the
  // cursor and flags of a line of its own.
  void ExecuteText(const std::string& text);
  // The value of a numeric variable by name (0 when absent), for tests.
  float NumberNamed(const std::string& name);

  // The common error report (every statement's errors come here).
  void ReportError(const char* word) override;

 private:
  // line_loop.cpp
  bool FetchLine();
  void EndOfProgramInSearch();
  void Write(uint8_t code) { devices_.text.WriteChar(code, run_.modifiers.h); }
  void WriteString(const char* text);
  void PutLine(const uint8_t* text, int length);

  // statement_head.cpp
  void DecodeHead(DecodedHead* head) const;
  const DecodedHead& LineHead();
  void ExecuteHead();
  void ExecuteWatchedHead();
  bool ReadModifiers();
  void Dispatch(uint8_t letter);

  // RunControl
  void RunComputedLine(const uint8_t* text, int length) override;
  bool FetchNextLine() override { return FetchLine(); }
  void LoadProgram(std::span<const uint8_t> text, const std::string& name) override;
  uint32_t byte_limit() const override { return byte_limit_; }

  // ProgramTextWrites: a token written into the program area.
  void Rewritten(const uint8_t* at, int count) override;

  // ExpressionHost
  float SystemNumber(char letter) override;
  bool CallFunction(int index, Expression& expression) override;

  TranslatedKeys translated_keys_;  // the keyboard of devices_
  Devices devices_;
  DeviceFunctions functions_;
  MachineTiming timing_;
  uint32_t byte_limit_;
  std::vector<uint8_t> area_;  // the program area, with room for one line fetch past it
  // By line offset, where a line fetched before ends and the next begins (next 0: not
  // fetched since the program was loaded).
  struct LineEnds {
    uint32_t next = 0;
    uint16_t end = 0;
  };
  std::vector<LineEnds> line_ends_;
  DecodedExpressions decoded_expressions_;
  DecodedLines decoded_lines_;
  DecodedHead scratch_head_;  // the head of a line not kept decoded
  uint32_t loaded_ = 0;
  std::string program_name_;
  uint32_t program_loads_ = 0;
  Values values_;
  uint8_t* line_;  // the line buffer, kLineMax + 8 bytes in the data segment
  Cursor cursor_;
  Expression expression_;
  RunState run_;
  std::array<char, kLabelNameMax + 1> line_label_{};
  bool restart_head_ = false;  // X left a computed line in the buffer, to run next

  StatementFamilies families_;
  StatementTable table_;
  StatementContext context_;

  LineWatcher* line_watcher_ = nullptr;
  ReportWatcher* report_watcher_ = nullptr;

  uint32_t random_seed_ = 0;
  uint64_t steps_ = 0;
  bool stopped_by_limit_ = false;
};

}  // namespace pixrun
