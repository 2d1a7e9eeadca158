/*
 * Walks the text with a single cursor. Each record's header gives a pair count, the first pair
 * sets the glyph's edges and the rest become its points. Glyphs are appended in record order, and
 * those read before a malformed record stay in the vector.
 */
#include "tools/fontgen/jhf.h"

#include <cctype>

namespace fontgen {

bool ParseJhf(const std::string& text, std::vector<JhfGlyph>& glyphs, std::string& error) {
  size_t at = 0;
  // Characters of the record body, skipping the line breaks of wrapped records.
  auto next_char = [&](char& c) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) return false;
    c = text[at++];
    return true;
  };
  while (true) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) &&
           text[at] != ' ')
      ++at;
    // Skip blank lines (a record starts with its 5-character number, maybe space-padded).
    if (at >= text.size()) break;
    if (text.size() - at < 8) {
      // Fewer than 8 bytes cannot hold a header, but trailing blanks and line breaks are a normal
      // end.
      if (text.find_first_not_of(" \r\n", at) == std::string::npos) break;
      error = "truncated record header at byte " + std::to_string(at);
      return false;
    }
    const std::string count_text = text.substr(at + 5, 3);
    int pairs = 0;
    try {
      pairs = std::stoi(count_text);
    } catch (...) {
      error = "bad pair count '" + count_text + "' at byte " + std::to_string(at);
      return false;
    }
    at += 8;
    JhfGlyph glyph;
    for (int i = 0; i < pairs; ++i) {
      char cx = 0, cy = 0;
      if (!next_char(cx) || !next_char(cy)) {
        error = "record ends early (glyph " + std::to_string(glyphs.size()) + ")";
        return false;
      }
      // The edges are part of the pair count: "MW" gives left 77 - 82 = -5 and right 87 - 82 = 5.
      if (i == 0) {
        glyph.left = cx - 'R';
        glyph.right = cy - 'R';
      } else if (cx == ' ' && cy == 'R') {
        // Tested before the subtraction, which would turn " R" into the ordinary point (-50, 0).
        glyph.points.emplace_back(kJhfPenUp, kJhfPenUp);
      } else {
        glyph.points.emplace_back(cx - 'R', cy - 'R');
      }
    }
    glyphs.push_back(std::move(glyph));
    while (at < text.size() && text[at] != '\n') ++at;  // rest of the line
  }
  if (glyphs.empty()) {
    error = "no glyphs";
    return false;
  }
  return true;
}

}  // namespace fontgen
