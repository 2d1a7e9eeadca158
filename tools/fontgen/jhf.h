// Reading Hershey fonts in the .jhf text format: one glyph per record, a 5-character
// number, a 3-character count of coordinate pairs, then the pairs as letters (value =
// letter - 'R'); the first pair is the left and right edge, " R" lifts the pen. Long
// records may be wrapped over several lines. Record i holds ASCII code 32 + i.
#pragma once

#include <string>
#include <vector>

namespace fontgen {

struct JhfGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::pair<int, int>> points;  // pen up = (kJhfPenUp, kJhfPenUp)
};

inline constexpr int kJhfPenUp = -128;

// Parses .jhf text. Returns false with a message in error on a malformed record.
bool ParseJhf(const std::string& text, std::vector<JhfGlyph>& glyphs, std::string& error);

}  // namespace fontgen
