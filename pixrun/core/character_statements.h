// The N family: what characters look like and what keys deliver (grammar in
// character_statements.cpp).
//
//   N:c cells     the shape of character c (128 to 255) in graphics modes
//   NX:a,b;...    key a delivers b (NXS: every key itself first)
//   NS:font$ [, c1, c2, c3]     text through a graphics font; NS: alone leaves it
//   NH:r,c        the row and column steps of TS g in font mode
#pragma once

#include "pixrun/core/statement_table.h"

namespace pixrun {

class CharacterStatements {
 public:
  void AddTo(StatementTable& table);

  static void DefineCharacter(StatementContext& context);
  static void TranslateKeys(StatementContext& context);
  static void SelectFont(StatementContext& context);
  static void FontSteps(StatementContext& context);
};

}  // namespace pixrun
