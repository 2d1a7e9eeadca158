// Turns the bytes a terminal sends (ASCII, control codes, UTF-8 and the escape sequences
// of the cursor and function keys) into PC keys as the keyboard BIOS reports them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/platform.h"

namespace pixrun {

class TerminalKeyDecoder {
 public:
  void Feed(std::string_view bytes) { pending_.append(bytes); }
  // The next complete key. A lone ESC is kept back (it may start a sequence) unless
  // `input_idle` says no more bytes are on their way; then it is the Esc key. Sequences
  // that mean no PC key are dropped.
  std::optional<host::PcKey> Next(bool input_idle);
  bool Empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

 private:
  std::string pending_;
};

}  // namespace pixrun
