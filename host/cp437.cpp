/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8 text. Codes below 0x80 pass
 * through unchanged in both directions, and the upper half goes through one shared table, read by
 * index one way and searched the other way. The functions keep no state; NextUtf8 instead shortens
 * the caller's view as it reads.
 */
#include "host/cp437.h"

#include <array>

namespace host {

char32_t UnicodeFromCp437(uint8_t code) {
  if (code < 0x80) return code;
  return kCp437Pictures[code];
}

std::optional<uint8_t> Cp437FromUnicode(char32_t c) {
  if (c < 0x80) return uint8_t(c);
  for (size_t i = 0x80; i < kCp437Pictures.size(); ++i) {
    if (kCp437Pictures[i] == c) return uint8_t(i);
  }
  return std::nullopt;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, UnicodeFromCp437(static_cast<uint8_t>(c)));
  return out;
}

// Removes at least one byte from any text that isn't empty, so a loop that runs until the text is
// empty ends even on bad input.
std::optional<char32_t> NextUtf8(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 1;
  char32_t c = 0;
  if (lead < 0x80) {
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    text.remove_prefix(1);
    return std::nullopt;
  }
  if (text.size() < length) {
    text.remove_prefix(text.size());
    return std::nullopt;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      // The byte that broke the sequence stays, since it may start the next character.
      text.remove_prefix(i);
      return std::nullopt;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  text.remove_prefix(length);
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, so it is refused.
  if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  return c;
}

}  // namespace host
