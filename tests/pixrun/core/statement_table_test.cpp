// The table from statement letter to handler: the plain handler, the variants a flag
// modifier selects (first added first), and letters with nothing to run.
#include <gtest/gtest.h>

#include "pixrun/core/statement_table.h"

namespace pixrun {
namespace {

using Handler = void (*)(StatementContext&);
void T(StatementContext&) {}
void TS(StatementContext&) {}
void P(StatementContext&) {}
void PX(StatementContext&) {}
void PJ(StatementContext&) {}

// The function the table holds for the statement, or nullptr.
Handler Found(const StatementTable& table, char letter, const Modifiers& modifiers) {
  const StatementHandler* found = table.Find(uint8_t(letter), modifiers);
  if (found == nullptr) return nullptr;
  const Handler* target = found->target<Handler>();
  return target ? *target : nullptr;
}

TEST(StatementTable, ChoosesVariantByModifierBeforeThePlainHandler) {
  StatementTable table;
  table.Add('t', T);
  table.AddVariant('t', 's', TS);
  table.AddVariant('p', 'x', PX);
  table.AddVariant('p', 'j', PJ);
  table.Add('p', P);

  struct Case {
    char letter;
    Modifiers modifiers;
    Handler expected;
  };
  const Case cases[] = {
      {'t', {}, T},
      {'t', {.h = true}, T},
      {'t', {.s = true}, TS},
      {'t', {.h = true, .s = true, .x = true}, TS},
      {'p', {}, P},
      {'p', {.j = true}, PJ},
      {'p', {.j = true, .x = true}, PX},  // the variant added first wins
      {'g', {}, nullptr},
      {'g', {.x = true}, nullptr},
      {'1', {}, nullptr},
      {':', {}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(table, c.letter, c.modifiers), c.expected) << c.letter;
  }
}

TEST(StatementTable, VariantAloneLeavesThePlainLetterUnbuilt) {
  StatementTable table;
  table.AddVariant('g', 'x', PX);
  EXPECT_EQ(table.Find('g', {}), nullptr);
  EXPECT_EQ(Found(table, 'g', {.x = true}), PX);
}

}  // namespace
}  // namespace pixrun
