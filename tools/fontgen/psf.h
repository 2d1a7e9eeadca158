// Reading Linux console fonts (PSF1 and PSF2, optionally gzip-compressed).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontgen {

struct PsfFont {
  std::string path;
  int width = 0;
  int height = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // each height * bytes_per_row bytes
  std::map<char32_t, int> glyph_of;          // Unicode code point -> glyph index
};

// Reads a PSF file with a Unicode table. Returns false with a message in error when the
// file cannot be read, is not a PSF font or has no Unicode table.
bool ReadPsf(const std::string& path, PsfFont& font, std::string& error);

// Parses PSF bytes already in memory (the same checks as ReadPsf).
bool ParsePsf(const std::vector<uint8_t>& bytes, PsfFont& font, std::string& error);

}  // namespace fontgen
