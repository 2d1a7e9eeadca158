// The table from statement letter to handler. A letter may have variants chosen by a flag
// modifier of the statement (TS, PX, PJ, GX ...), tried in the order they were added
// before the letter's plain handler. A letter without a handler is no statement yet: the
// line loop reports "opcode".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pixrun/core/statement_context.h"

namespace pixrun {

using StatementHandler = std::function<void(StatementContext&)>;

class StatementTable {
 public:
  // `letter`: 'a' to 'z'. Adding a letter twice replaces its handler.
  void Add(char letter, StatementHandler handler);
  // `modifier`: 'h', 'j', 's' or 'x'.
  void AddVariant(char letter, char modifier, StatementHandler handler);

  // The handler for a statement with this (lower-case) letter and modifiers, or nullptr.
  const StatementHandler* Find(uint8_t letter, const Modifiers& modifiers) const;

 private:
  struct Variant {
    char modifier;
    StatementHandler handler;
  };
  struct Entry {
    StatementHandler plain;
    std::vector<Variant> variants;
  };
  Entry* EntryOf(char letter);

  std::array<Entry, 26> entries_;
};

}  // namespace pixrun
