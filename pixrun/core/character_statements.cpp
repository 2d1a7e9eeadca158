// N: the character (a code of 128 or more, as it stands in the text), then 8 rows of 8
// cells, "." for 0 and "/" for 1, the first cell the high bit; spaces are skipped, and
// the cells go on over the following program lines until all 64 are read.
//
// NX: { a [","] b [";"] } up to the end of the line; a and b are expressions.
//
// NS: [ variable [ "," c1 [ [","] c2 [ [","] c3 ] ] ] ]; the variable's first character
// must be the font mark "f".
//
// NH: r [","] c.
#include "pixrun/core/character_statements.h"

#include <algorithm>
#include <array>

#include "pixrun/core/sub_commands.h"
#include "pixrun/core/variable_bytes.h"

namespace pixrun {
namespace {

constexpr int kFirstGraphicsMode = 4;
constexpr uint8_t kFontMark = 'f';

}  // namespace

void CharacterStatements::AddTo(StatementTable& table) {
  table.AddVariant('n', 'x', TranslateKeys);
  table.AddVariant('n', 's', SelectFont);
  table.AddVariant('n', 'h', FontSteps);
  table.Add('n', DefineCharacter);
}

void CharacterStatements::DefineCharacter(StatementContext& context) {
  Cursor& c = context.cursor;
  uint8_t code = c.Peek();
  if (code < 128) {
    context.ReportError("syntax");
    return;
  }
  ++c.pos;
  std::array<uint8_t, 8> rows{};
  for (int cell = 0; cell < 64;) {
    uint8_t ch = c.Peek();
    if (ch == 0) {
      // The definition goes on at the start of the next line; the program's end stops it.
      if (!context.control.FetchNextLine()) return;
      continue;
    }
    ++c.pos;
    if (ch == ' ') continue;
    if (ch != '.' && ch != '/') {
      context.ReportError("syntax");
      return;
    }
    if (ch == '/') rows[cell / 8] |= uint8_t(0x80 >> (cell % 8));
    ++cell;
  }
  if (!context.devices.graphics.DefineCharacter(code, rows)) context.ReportError("xspace");
}

void CharacterStatements::TranslateKeys(StatementContext& context) {
  std::optional<std::array<uint8_t, 256>>& table = context.run.key_translation;
  if (!table || context.modifiers().s) {
    table.emplace();
    for (int k = 0; k < 256; ++k) (*table)[size_t(k)] = uint8_t(k);
  }
  SubCommandReader reader(context);
  Cursor& c = context.cursor;
  for (;;) {
    c.SkipSpaces();
    if (c.AtEnd()) return;
    int from = 0, to = 0;
    if (!reader.Number(&from) || !reader.Number(&to, true)) return;
    (*table)[size_t(from & 255)] = uint8_t(to);
    c.SkipSpaces();
    if (c.Peek() == ';') ++c.pos;
  }
}

void CharacterStatements::SelectFont(StatementContext& context) {
  Graphics& graphics = context.devices.graphics;
  bool had_font = graphics.FontSelected();
  if (context.devices.screen.VideoMode() < kFirstGraphicsMode) {
    graphics.LeaveFont(false);
    return;
  }
  Cursor& c = context.cursor;
  c.SkipSpaces();
  if (c.AtEnd()) {
    graphics.LeaveFont(had_font);
    return;
  }
  int entry = StringVariableAt(context.expression);
  if (entry < 0) {
    graphics.LeaveFont(had_font);
    context.ReportError("var");
    return;
  }
  ByteSource font = StringVariableBytes(context.values, entry);
  std::span<uint8_t> bytes = font();
  if (bytes.empty() || bytes[0] != kFontMark) {
    graphics.LeaveFont(had_font);
    context.ReportError("font");
    return;
  }
  std::array<int, 3> colours = {1, 2, 3};
  SubCommandReader reader(context);
  c.SkipSpaces();
  if (c.Peek() == ',') {
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !reader.ArgumentFollows()) break;
      if (!reader.Number(&colours[size_t(i)], true)) break;
    }
  }
  graphics.SelectFont(std::move(font), colours);
}

void CharacterStatements::FontSteps(StatementContext& context) {
  SubCommandReader reader(context);
  int row_step = 0, column_step = 0;
  if (!reader.Number(&row_step) || !reader.Number(&column_step, true)) return;
  context.devices.graphics.SetFontSteps(std::max(row_step, 1), std::max(column_step, 1));
}

}  // namespace pixrun
