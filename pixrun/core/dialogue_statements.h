// The statements of the question-and-answer dialogue: T types text with embedded values
// and colours, A accepts a timed answer, M matches it, P sets the options that govern
// answers, K appends a line to the record file.
//
//   T:text          "#" or "$" before a value writes it, before digits sets the colour
//   A:[ variable { variable } ]                  each gets the answer
//   M:pattern       (answer_match.h)             MX:expression
//   P:options       (problem_options.h)
//   K:expression
#pragma once

#include <cstdint>

#include "pixrun/core/problem_options.h"
#include "pixrun/core/statement_table.h"

namespace pixrun {

// Results of the last M statement: %l, %m and %n.
struct MatchNumbers {
  float length = 0, start = 0, alternative = 0;
};

class DialogueStatements {
 public:
  void AddTo(StatementTable& table);

  const ProblemOptions& options() const { return options_; }
  // The answer timer of the last A statement (what `tim` reads).
  float answer_timer() const { return answer_timer_; }
  const MatchNumbers& match() const { return match_; }

  void Type(StatementContext& context);
  void Accept(StatementContext& context);
  void Match(StatementContext& context);
  void Problem(StatementContext& context);
  void Record(StatementContext& context);

 private:
  bool TypeEmbedded(StatementContext& context, uint8_t marker);
  int ReadTimedKey(StatementContext& context);
  bool CallsSysx(int key) const;
  void CallSysx(StatementContext& context);
  void AssignAnswer(StatementContext& context);

  ProblemOptions options_;
  float answer_timer_ = 0;
  uint64_t answer_start_ms_ = 0;
  uint64_t answer_polls_ = 0;
  MatchNumbers match_;
};

}  // namespace pixrun
