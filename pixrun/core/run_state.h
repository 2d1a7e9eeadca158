// Where a run stands in the program and the flags the statement head keeps between
// statements: what the statement families share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixrun/core/labels.h"

namespace pixrun {

inline constexpr int kUseStackEntries = 32;

// Search mode of the line loop.
enum class Search : uint8_t { None, Label, Offset };

// The flag modifiers of the current statement: cleared by every statement head.
struct Modifiers {
  bool h = false, j = false, s = false, x = false;
};

struct RunState {
  // Line offsets.
  uint32_t current_line = 0;
  uint32_t next_line = 0;
  uint32_t highest_seen = 0;       // labels of the lines below it are recorded
  uint32_t saved_next_line = 0;    // where a label search that fails resumes
  uint32_t wanted_offset = 0;      // of a search for a line offset
  uint32_t search_started_at = 0;  // the line of the jump that started the search
  uint32_t last_a_line = 0;        // J:@a
  uint32_t last_p_line = 0;        // J:@-
  std::vector<uint16_t> use_stack;
  LabelTable labels;
  std::array<char, kLabelNameMax + 1> wanted_label{};
  Search search = Search::None;

  // Statement head flags.
  Modifiers modifiers;
  char direction = 0;  // 'i' or 'o' once a modifier I or O was read
  bool last_condition = false;
  bool match_flag = false;
  bool t_continuation = false;
  bool skip_to_p = false, skip_to_m = false;
  bool x_mode = false;              // the line buffer holds a computed line: no tokens
  bool reported_this_line = false;  // one error report per line
  bool errors_suppressed = false;   // option I of P: reports are not shown

  // NX: what each key code delivers, once a first NX has made the table.
  std::optional<std::array<uint8_t, 256>> key_translation;

  RunState() { use_stack.reserve(kUseStackEntries); }
};

}  // namespace pixrun
