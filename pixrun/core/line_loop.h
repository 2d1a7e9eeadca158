// The interpreter: the program area, the line loop that fetches and runs one line after
// another, the statement head, dispatch, label searches and the common error report.
// A plain class: tests load a text into it and run it with recording devices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pixrun/core/device_functions.h"
#include "pixrun/core/devices/devices.h"
#include "pixrun/core/labels.h"
#include "pixrun/core/problem_options.h"
#include "pixrun/core/timing.h"
#include "pixrun/values/expression.h"

namespace pixrun {

inline constexpr int kLineMax = 258;
inline constexpr int kUseStackEntries = 32;

// Search mode of the line loop.
enum class Search : uint8_t { None, Label, Offset };

class Interpreter : private ExpressionHost {
 public:
  // `byte_limit`: bytes the program area takes (the loaded text must be shorter).
  Interpreter(const Devices& devices, uint32_t byte_limit = 32767);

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

  // ---- State the statements and tests read.
  Values& values() { return values_; }
  const std::vector<uint8_t>& program_area() const { return area_; }
  uint32_t loaded_bytes() const { return loaded_; }
  const LabelTable& labels() const { return labels_; }
  const MachineTiming& timing() const { return timing_; }
  bool match_flag() const { return match_flag_; }
  void set_match_flag(bool value) { match_flag_ = value; }
  bool last_condition() const { return last_condition_; }
  bool error_flag() const { return values_.error_flag; }
  // Option I of P: error reports are suppressed (the error flag is still set).
  void set_errors_suppressed(bool value) { errors_suppressed_ = value; }
  char direction() const { return direction_; }
  uint64_t steps() const { return steps_; }
  const ProblemOptions& options() const { return options_; }
  // The answer timer of the last A statement (what `tim` reads).
  float answer_timer() const { return answer_timer_; }
  // Lets a test run one statement line given as text (as the X statement does), with the
  // cursor and flags of a line of its own.
  void ExecuteText(const std::string& text);
  // The value of a numeric variable by name (0 when absent), for tests.
  float NumberNamed(const std::string& name);

  // The common error report (every statement's errors come here).
  void ReportError(const char* word) override;

 private:
  struct RunEnded {};  // thrown to leave the loop from deep inside a statement

  // line_loop.cpp
  bool FetchLine();
  void EndOfProgramInSearch();
  void EndRun();
  void Write(uint8_t code) { devices_.text.WriteChar(code, modifier_h_); }
  void WriteString(const char* text);

  // statement_head.cpp
  void ExecuteHead();
  bool ReadModifiers();
  // Reads a label name or token at the cursor into `name`; returns the characters of the
  // name read (0: none), and the label number of a token in `*token_label` (else -1).
  int ReadLabel(char* name, int* token_label);

  // statements.cpp
  void Dispatch(uint8_t letter);

  // statements_flow.cpp: J, U, E, X, L and W.
  void RunJump();
  void RunUse();
  void RunEnd();
  void RunExecute();
  void RunLink();
  void RunWait();
  // Any jump operand at the cursor (label, @-form or #n); `write_token`: a label name
  // found may become a token in the program area.
  void JumpByOperand(bool write_token);
  void JumpToOffset();
  void JumpToLabel(bool write_token);

  // statements_dialogue.cpp: T, A, M, P and K.
  void RunType();
  bool TypeEmbedded(uint8_t marker);
  void RunAccept();
  int ReadTimedKey();
  bool CallsSysx(int key) const;
  void CallSysx();
  void JumpToNamedLabel(const char* name);
  void AssignAnswer();
  void RunMatch();
  void RunProblem();
  void RunRecord();

  // ExpressionHost
  float SystemNumber(char letter) override;
  bool CallFunction(int index, Expression& expression) override;

  Devices devices_;
  DeviceFunctions functions_;
  MachineTiming timing_;
  uint32_t byte_limit_;
  std::vector<uint8_t> area_;  // the program area, with room for one line fetch past it
  uint32_t loaded_ = 0;
  std::array<uint8_t, kLineMax + 8> line_{};
  Values values_;
  Cursor cursor_;
  Expression expression_;
  LabelTable labels_;

  // Line offsets.
  uint32_t current_line_ = 0;
  uint32_t next_line_ = 0;
  uint32_t highest_seen_ = 0;
  uint32_t saved_next_line_ = 0;
  uint32_t wanted_offset_ = 0;
  uint32_t last_a_line_ = 0;
  uint32_t last_p_line_ = 0;
  std::vector<uint16_t> use_stack_;

  std::array<char, kLabelNameMax + 1> line_label_{};
  std::array<char, kLabelNameMax + 1> wanted_label_{};

  // Statement head flags.
  bool modifier_h_ = false, modifier_j_ = false, modifier_s_ = false, modifier_x_ = false;
  char direction_ = 0;  // 'i' or 'o' once a modifier I or O was read
  bool last_condition_ = false;
  bool match_flag_ = false;
  bool t_continuation_ = false;
  bool skip_to_p_ = false, skip_to_m_ = false;
  Search search_ = Search::None;
  bool x_mode_ = false;
  bool restart_head_ = false;  // X left a computed line in the buffer, to run next
  bool reported_this_line_ = false;
  bool errors_suppressed_ = false;
  // Results of the last M statement: %l, %m, %n.
  float match_length_ = 0, match_start_ = 0, match_alternative_ = 0;

  // The answer dialogue.
  ProblemOptions options_;
  float answer_timer_ = 0;
  uint64_t answer_start_ms_ = 0;
  uint64_t answer_polls_ = 0;

  uint32_t random_seed_ = 0;
  int exit_code_ = 0;
  uint64_t steps_ = 0;
  bool stopped_by_limit_ = false;
};

}  // namespace pixrun
