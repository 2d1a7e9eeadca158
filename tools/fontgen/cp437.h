// Code page 437 (the IBM PC character set) to Unicode, with the picture characters
// 0x01..0x1F and 0x7F of the PC's display, not the control codes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/cp437.h"

namespace fontgen {

inline constexpr const std::array<char32_t, 256>& kCp437ToUnicode = host::kCp437Pictures;

// Other code points that fonts use for the same picture, tried when a font lacks the
// standard one.
inline std::vector<char32_t> Cp437Alternatives(char32_t code_point) {
  switch (code_point) {
    case 0x25BA:
      return {0x25B6};  // black right-pointing pointer / triangle
    case 0x25C4:
      return {0x25C0};  // black left-pointing pointer / triangle
    case 0x00DF:
      return {0x03B2};  // sharp s / beta
    case 0x03A9:
      return {0x2126};  // omega / ohm sign
    case 0x00B5:
      return {0x03BC};  // micro sign / mu
    case 0x03B5:
      return {0x2208};  // epsilon / element of
    case 0x03C6:
      return {0x03D5, 0x2205};  // phi
    case 0x00A0:
      return {0x0020};  // no-break space
    case 0x2219:
      return {0x00B7};  // bullet operator / middle dot
    case 0x25A0:
      return {0x220E};  // black square
    default:
      return {};
  }
}

}  // namespace fontgen
