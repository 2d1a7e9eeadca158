// The list of sub-commands that TS and G share: letters (any case) with numeric
// arguments, separated by ";", with one repeat at a time:
//
//   list  := { ";" | ")" | "*" n [ "(" ] | letter arguments }
//
// A ")" ends one pass of the repeat in force and goes back after its "(" while passes
// remain, so the enclosed sub-commands run n times in all (once when n is 1 or less);
// repeats do not nest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "pixrun/core/statement_context.h"

namespace pixrun {

class SubCommandReader {
 public:
  explicit SubCommandReader(StatementContext& context)
      : context_(context), cursor_(context.cursor) {}

  // Hands each letter (lower case, the cursor after it) to `sub_command` until the end of
  // the line or until it returns false (after an error it has reported).
  void Run(const std::function<bool(uint8_t letter)>& sub_command);

  // One numeric argument (an expression, truncated to 16 bits); `comma_before`: a ","
  // may stand before it. A bad one reports "syntax" and gives false.
  bool Number(int* value, bool comma_before = false);
  // `count` arguments into `args` (a "," may stand before each but the first) and their
  // count into `arg_count`; false after a bad one.
  template <typename Args>
  bool Numbers(Args& args, int& arg_count, int count) {
    for (int i = 0; i < count; ++i) {
      if (!Number(&args[size_t(i)], i > 0)) return false;
    }
    arg_count = count;
    return true;
  }
  // Whether an optional further argument is there: a "," or the start of a number.
  bool ArgumentFollows();

  StatementContext& context() { return context_; }
  Cursor& cursor() { return cursor_; }

 private:
  bool StartRepeat();

  StatementContext& context_;
  Cursor& cursor_;
  int repeat_count_ = 0;
  int repeat_pos_ = 0;
};

}  // namespace pixrun
