/*
 * Registration fills slots indexed by lower-case letter, and Find returns pointers into them, so a
 * later AddVariant for that letter can leave an earlier result dangling.
 */
#include "pixrun/core/statement_table.h"

#include <utility>

namespace pixrun {
namespace {

bool HasModifier(const Modifiers& modifiers, char modifier) {
  switch (modifier) {
    case 'h':
      return modifiers.h;
    case 'j':
      return modifiers.j;
    case 's':
      return modifiers.s;
    case 'x':
      return modifiers.x;
    default:
      return false;
  }
}

}  // namespace

StatementTable::Entry* StatementTable::EntryOf(char letter) {
  if (letter < 'a' || letter > 'z') return nullptr;
  return &entries_[static_cast<size_t>(letter - 'a')];
}

void StatementTable::Add(char letter, StatementHandler handler) {
  if (Entry* entry = EntryOf(letter)) entry->plain = std::move(handler);
}

void StatementTable::AddVariant(char letter, char modifier, StatementHandler handler) {
  // A repeated modifier is appended, not replaced, so the first one added keeps winning in Find.
  if (Entry* entry = EntryOf(letter)) entry->variants.push_back({modifier, std::move(handler)});
}

const StatementHandler* StatementTable::Find(uint8_t letter, const Modifiers& modifiers) const {
  if (letter < 'a' || letter > 'z') return nullptr;
  const Entry& entry = entries_[letter - 'a'];
  for (const Variant& variant : entry.variants) {
    if (HasModifier(modifiers, variant.modifier)) return &variant.handler;
  }
  // A letter with variants only, none matching, holds an empty function here and so yields
  // nullptr.
  return entry.plain ? &entry.plain : nullptr;
}

}  // namespace pixrun
