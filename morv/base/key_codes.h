// The 16-bit key codes morv reads: the ASCII code, or 300 plus the scan code for
// extended keys (arrows, function keys, Alt combinations).
#pragma once

#include <cstdint>

namespace morv {

// Key codes the program uses.
inline constexpr uint16_t kKeyBackspace = 8;
inline constexpr uint16_t kKeyTab = 9;
inline constexpr uint16_t kKeyEnter = 13;
inline constexpr uint16_t kKeyEsc = 27;
inline constexpr uint16_t kKeySpace = 32;
inline constexpr uint16_t kKeyAltP = 325;
inline constexpr uint16_t kKeyAltX = 345;
inline constexpr uint16_t kKeyAltM = 350;
inline constexpr uint16_t kKeyF3 = 361;
inline constexpr uint16_t kKeyF5 = 363;
inline constexpr uint16_t kKeyF6 = 364;
inline constexpr uint16_t kKeyF8 = 366;
inline constexpr uint16_t kKeyF9 = 367;
inline constexpr uint16_t kKeyF10 = 368;
inline constexpr uint16_t kKeyUp = 372;
inline constexpr uint16_t kKeyLeft = 375;
inline constexpr uint16_t kKeyRight = 377;
inline constexpr uint16_t kKeyDown = 380;
inline constexpr uint16_t kKeyIns = 382;
inline constexpr uint16_t kKeyDel = 383;
// Codes from here up are extended keys.
inline constexpr uint16_t kExtendedKeyBase = 300;

}  // namespace morv
