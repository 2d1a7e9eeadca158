/*
 * Loads a console font in two stages: the file is read whole into memory, then the magic bytes
 * choose the PSF1 or PSF2 parser. Both parsers take the sizes from the header, copy the glyph
 * bitmaps and then read the Unicode table behind them into the code point map. The font is filled
 * in place, so a failed parse can leave it partly set.
 */
#include "tools/fontgen/psf.h"

#include <zlib.h>

namespace fontgen {
namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is cast first because shifting it by 24 as an int could reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// Decodes one UTF-8 sequence at b[at]; advances at. Returns 0xFFFFFFFF on a bad byte.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& at) {
  uint8_t lead = b[at++];
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // The lead byte is already consumed here, so a caller that loops on bad input still moves
  // forward.
  if (extra < 0) return 0xFFFFFFFF;
  // The mask keeps the lead's payload bits: E2 96 88 starts as 2, becomes 0x96, then 0x2588.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte is left unread, so an FF or FE marker there still reaches the caller.
    if (at >= b.size() || (b[at] & 0xC0) != 0x80) return 0xFFFFFFFF;
    cp = (cp << 6) | (b[at++] & 0x3F);
  }
  return cp;
}

bool ParsePsf1(const std::vector<uint8_t>& b, PsfFont& font, std::string& error) {
  const uint8_t mode = b[2];
  font.width = 8;
  font.height = b[3];
  font.bytes_per_row = 1;
  const int count = (mode & 0x01) ? 512 : 256;
  if (!(mode & 0x06)) {
    error = "PSF1 font without a Unicode table";
    return false;
  }
  size_t at = 4;
  if (b.size() < at + size_t(count) * font.height) {
    error = "PSF1 font is truncated";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    font.glyphs.emplace_back(b.begin() + at, b.begin() + at + font.height);
    at += font.height;
  }
  // Unicode table: per glyph 16-bit entries ending with 0xFFFF; 0xFFFE starts sequences.
  for (int i = 0; i < count && at + 1 < b.size(); ++i) {
    bool in_sequence = false;
    while (at + 1 < b.size()) {
      const uint16_t u = b[at] | (b[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      // Entries after 0xFFFE spell combinations, not single characters, and are passed over until
      // 0xFFFF. emplace keeps the first glyph listed for a code point.
      if (!in_sequence) font.glyph_of.emplace(u, i);
    }
  }
  return true;
}

bool ParsePsf2(const std::vector<uint8_t>& b, PsfFont& font, std::string& error) {
  if (b.size() < 32) {
    error = "PSF2 header is truncated";
    return false;
  }
  const uint32_t header_size = Le32(b, 8);
  const uint32_t flags = Le32(b, 12);
  const uint32_t count = Le32(b, 16);
  const uint32_t glyph_size = Le32(b, 20);
  font.height = int(Le32(b, 24));
  font.width = int(Le32(b, 28));
  // Rows are padded to whole bytes: a width of 12 takes (12 + 7) / 8 = 2.
  font.bytes_per_row = (font.width + 7) / 8;
  if (!(flags & 1)) {
    error = "PSF2 font without a Unicode table";
    return false;
  }
  if (glyph_size != uint32_t(font.bytes_per_row * font.height) ||
      b.size() < header_size + size_t(count) * glyph_size) {
    error = "PSF2 font has a bad glyph size or is truncated";
    return false;
  }
  // Bitmaps start where the header says it ends, which may be past the 32 bytes read above.
  size_t at = header_size;
  for (uint32_t i = 0; i < count; ++i) {
    font.glyphs.emplace_back(b.begin() + at, b.begin() + at + glyph_size);
    at += glyph_size;
  }
  for (uint32_t i = 0; i < count && at < b.size(); ++i) {
    bool in_sequence = false;
    while (at < b.size()) {
      // FF and FE never occur in UTF-8, so both markers can be tested before decoding.
      if (b[at] == 0xFF) {
        ++at;
        break;
      }
      if (b[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      const char32_t cp = NextUtf8(b, at);
      if (!in_sequence && cp != 0xFFFFFFFF) font.glyph_of.emplace(cp, int(i));
    }
  }
  return true;
}

}  // namespace

bool ParsePsf(const std::vector<uint8_t>& bytes, PsfFont& font, std::string& error) {
  // Four bytes also cover the mode and height that ParsePsf1 reads without a check of its own.
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04)
    return ParsePsf1(bytes, font, error);
  if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A &&
      bytes[3] == 0x86)
    return ParsePsf2(bytes, font, error);
  error = "not a PSF font";
  return false;
}

bool ReadPsf(const std::string& path, PsfFont& font, std::string& error) {
  // gzread reads plain files as they are, so compressed and uncompressed fonts both work.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  // gzread returns 0 at the end of the data and a negative value on an error.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) {
    error = "cannot decompress " + path;
    return false;
  }
  font.path = path;
  if (!ParsePsf(bytes, font, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace fontgen
