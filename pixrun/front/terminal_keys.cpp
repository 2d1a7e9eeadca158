/*
 * Decodes the front of the pending bytes one key at a time, taking one of three paths by the first
 * byte: escape sequence, UTF-8 character or single byte. The helpers map a final letter or number
 * to a scan code, which then becomes a key with any modifiers applied. An unfinished sequence
 * stays buffered until more bytes are fed or the caller reports idle input, so a caller polls
 * without idle first. Input that maps to no key is removed and decoding goes on with what follows.
 */
#include "pixrun/front/terminal_keys.h"

#include <array>
#include <cctype>

#include "host/cp437.h"
#include "host/pc_keys.h"

namespace pixrun {
namespace {

constexpr char kEsc = 0x1B;

host::PcKey Extended(uint8_t scan) {
  return {0, scan};
}

// xterm modifier parameter (1 + shift 1, alt 2, ctrl 4).
host::KeyModifiers ModifiersOf(int parameter) {
  host::KeyModifiers m;
  if (parameter > 1) {
    // The parameter is one more than the bit mask: 5 gives bits 4, which is Ctrl alone, and 6
    // gives 5, Shift with Ctrl.
    int bits = parameter - 1;
    m.shift = bits & 1;
    m.alt = bits & 2;
    m.ctrl = bits & 4;
  }
  return m;
}

std::optional<host::PcKey> ScanKey(uint8_t scan, int modifier_parameter) {
  // A missing modifier arrives as 1 and an empty one as 0; both mean the plain key, with character
  // code 0.
  if (modifier_parameter <= 1) return Extended(scan);
  return host::KeyForGreyScan(scan, ModifiersOf(modifier_parameter));
}

// CSI final letter (ESC [ ... X or ESC O X) of the cursor block and F1-F4.
std::optional<uint8_t> ScanOfFinal(char final) {
  switch (final) {
    case 'A':
      return host::scan::kUp;
    case 'B':
      return host::scan::kDown;
    case 'C':
      return host::scan::kRight;
    case 'D':
      return host::scan::kLeft;
    case 'H':
      return host::scan::kHome;
    case 'F':
      return host::scan::kEnd;
    case 'P':
      return host::scan::kF1;
    case 'Q':
      return uint8_t(host::scan::kF1 + 1);
    case 'R':
      return uint8_t(host::scan::kF1 + 2);
    case 'S':
      return uint8_t(host::scan::kF1 + 3);
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ sequences.
std::optional<uint8_t> ScanOfTilde(int n) {
  switch (n) {
    case 1:
    case 7:
      return host::scan::kHome;
    case 2:
      return host::scan::kIns;
    case 3:
      return host::scan::kDel;
    case 4:
    case 8:
      return host::scan::kEnd;
    case 5:
      return host::scan::kPgUp;
    case 6:
      return host::scan::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
      return uint8_t(host::scan::kF1 + n - 11);
    case 15:
      return uint8_t(host::scan::kF1 + 4);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbers skip 16, so this run has its own base: 17 gives kF1 + 5 and 21 gives kF1 + 9.
      return uint8_t(host::scan::kF1 + 5 + n - 17);
    case 23:
      return host::scan::kF11;
    case 24:
      return host::scan::kF12;
    default:
      return std::nullopt;
  }
}

std::optional<host::PcKey> KeyOfByte(uint8_t byte) {
  if (byte == 127 || byte == 8) return host::PcKey{8, host::scan::kBackspace};
  if (byte == 13 || byte == 10) return host::PcKey{13, host::scan::kEnter};
  if (byte == 9) return host::PcKey{9, host::scan::kTab};
  if (byte == 0) return host::PcKey{0, 0x03};  // Ctrl-@ (Ctrl-2)
  if (byte >= 1 && byte <= 26) {
    // Byte 3 becomes 'c' and takes that letter's scan code. Bytes 8, 9, 10 and 13 were answered
    // above, so Ctrl-H, for one, arrives as Backspace.
    std::optional<uint8_t> scan = host::ScanForChar(char('a' + byte - 1));
    return host::PcKey{byte, scan.value_or(0)};
  }
  if (byte < 32) return host::PcKey{byte, 0};
  if (byte < 127) {
    if (auto key = host::KeyForChar(char(byte))) return key;
    return host::PcKey{byte, 0};
  }
  return std::nullopt;
}

}  // namespace

std::optional<host::PcKey> TerminalKeyDecoder::Next(bool input_idle) {
  while (!pending_.empty()) {
    uint8_t first = uint8_t(pending_[0]);
    if (first == kEsc) {
      if (pending_.size() == 1) {
        if (!input_idle) return std::nullopt;
        pending_.erase(0, 1);
        return host::PcKey{27, host::scan::kEsc};
      }
      char second = pending_[1];
      if (second == '[' || second == 'O') {
        // ESC [ params final: params are digits and ';'.
        size_t i = 2;
        while (i < pending_.size() && (std::isdigit(uint8_t(pending_[i])) || pending_[i] == ';')) {
          ++i;
        }
        if (i >= pending_.size()) {
          if (!input_idle) return std::nullopt;
          // The scan ran to the end of the buffer, so the clear discards nothing but this
          // sequence.
          pending_.clear();  // a broken sequence: drop it
          return std::nullopt;
        }
        char final = pending_[i];
        std::string params = pending_.substr(2, i - 2);
        // The sequence goes before it is interpreted, so each `continue` below makes progress even
        // when no key results.
        pending_.erase(0, i + 1);
        int first_number = 0, modifier = 1;
        size_t semicolon = params.find(';');
        if (!params.empty()) first_number = std::atoi(params.c_str());
        // For ESC [ 1 ; 5 A the parameters are "1;5", giving first_number 1 and modifier 5.
        if (semicolon != std::string::npos) modifier = std::atoi(params.c_str() + semicolon + 1);
        std::optional<uint8_t> scan = final == '~' ? ScanOfTilde(first_number) : ScanOfFinal(final);
        // Back-tab has no entry in ScanOfFinal, so it must be caught before the test that drops
        // unknown sequences.
        if (final == 'Z') return host::KeyForScan(host::scan::kTab, {.shift = true});
        if (!scan) continue;
        if (auto key = ScanKey(*scan, modifier)) return key;
        continue;
      }
      // ESC x: Alt-x.
      pending_.erase(0, 2);
      std::optional<uint8_t> scan = host::ScanForChar(char(std::tolower(uint8_t(second))));
      if (!scan) continue;
      if (auto key = host::KeyForScan(*scan, {.alt = true})) return key;
      continue;
    }
    if (first >= 0x80) {
      // UTF-8: the character if code page 437 has it.
      size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
      if (pending_.size() < length) {
        if (!input_idle) return std::nullopt;
        pending_.clear();
        return std::nullopt;
      }
      std::string_view rest(pending_);
      std::optional<char32_t> c = host::NextUtf8(rest);
      // `rest` has shrunk by the bytes decoded, so the difference in size is what to remove. It
      // views pending_ and must not be used after this.
      pending_.erase(0, pending_.size() - rest.size());
      if (!c || *c < 0x80) continue;  // a broken or overlong sequence
      if (auto code = host::Cp437FromUnicode(*c)) return host::PcKey{*code, 0};
      continue;
    }
    pending_.erase(0, 1);
    if (auto key = KeyOfByte(first)) return key;
  }
  return std::nullopt;
}

}  // namespace pixrun
