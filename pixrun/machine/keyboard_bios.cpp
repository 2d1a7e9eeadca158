#include "pixrun/machine/keyboard_bios.h"

#include <utility>

namespace pixrun {
namespace {

// The buffer bounds, or the standard ones when a program poked nonsense into them.
struct KeyRing {
  uint16_t start, end;
  bool Contains(uint16_t offset) const {
    return offset >= start && offset < end && (offset - start) % 2 == 0;
  }
  uint16_t Next(uint16_t offset) const { return offset + 2 >= end ? start : uint16_t(offset + 2); }
  uint16_t Previous(uint16_t offset) const {
    return offset <= start ? uint16_t(end - 2) : uint16_t(offset - 2);
  }
};

KeyRing RingOf(const Memory& memory) {
  uint16_t start = memory.BdaWord(bda::kKeyboardBufferStartPtr);
  uint16_t end = memory.BdaWord(bda::kKeyboardBufferEndPtr);
  if (start < 0x1E || end > 0xFF || start + 4 > end || (end - start) % 2 != 0) {
    return {bda::kKeyboardBuffer, bda::kKeyboardBufferEnd};
  }
  return {start, end};
}

}  // namespace

KeyboardBios::KeyboardBios(Memory& memory, host::Platform* platform, std::function<void()> wait)
    : memory_(memory), platform_(platform), wait_(std::move(wait)) {}

void KeyboardBios::Reset() {
  memory_.SetBdaWord(bda::kKeyboardBufferStartPtr, bda::kKeyboardBuffer);
  memory_.SetBdaWord(bda::kKeyboardBufferEndPtr, bda::kKeyboardBufferEnd);
  memory_.SetBdaWord(bda::kKeyboardHead, bda::kKeyboardBuffer);
  memory_.SetBdaWord(bda::kKeyboardTail, bda::kKeyboardBuffer);
}

bool KeyboardBios::PushKey(uint16_t key) {
  KeyRing ring = RingOf(memory_);
  uint16_t head = memory_.BdaWord(bda::kKeyboardHead);
  uint16_t tail = memory_.BdaWord(bda::kKeyboardTail);
  if (!ring.Contains(tail)) tail = head = ring.start;
  uint16_t next = ring.Next(tail);
  if (next == head) return false;  // full: the key is lost, as on a PC
  memory_.SetBdaWord(tail, key);
  memory_.SetBdaWord(bda::kKeyboardTail, next);
  memory_.SetBdaWord(bda::kKeyboardHead, head);
  return true;
}

void KeyboardBios::PumpHostKeys() {
  if (!platform_) return;
  KeyRing ring = RingOf(memory_);
  // One key per look, and only when there is room: asking the host again straight
  // after a key would tell it the program waits for input when it does not (yet).
  if (ring.Next(memory_.BdaWord(bda::kKeyboardTail)) == memory_.BdaWord(bda::kKeyboardHead)) {
    return;
  }
  if (std::optional<host::PcKey> key = platform_->PollKey()) PushKey(KeyWord(*key));
}

std::optional<uint16_t> KeyboardBios::PeekKey() {
  if (memory_.BdaWord(bda::kKeyboardHead) == memory_.BdaWord(bda::kKeyboardTail)) {
    PumpHostKeys();
  }
  uint16_t head = memory_.BdaWord(bda::kKeyboardHead);
  if (head != memory_.BdaWord(bda::kKeyboardTail)) {
    KeyRing ring = RingOf(memory_);
    if (ring.Contains(head)) return memory_.BdaWord(head);
    // A program wrecked the pointers: start over with an empty buffer.
    memory_.SetBdaWord(bda::kKeyboardHead, ring.start);
    memory_.SetBdaWord(bda::kKeyboardTail, ring.start);
  }
  if (input_exhausted_) return kCtrlCKey;
  return std::nullopt;
}

bool KeyboardBios::KeyAvailable() {
  return PeekKey().has_value();
}

uint16_t KeyboardBios::ReadKey() {
  for (;;) {
    std::optional<uint16_t> key = PeekKey();
    if (key) {
      uint16_t head = memory_.BdaWord(bda::kKeyboardHead);
      last_key_from_buffer_ = head != memory_.BdaWord(bda::kKeyboardTail);
      if (last_key_from_buffer_) memory_.SetBdaWord(bda::kKeyboardHead, RingOf(memory_).Next(head));
      return *key;
    }
    if (!platform_) {  // nobody can ever type: end as Ctrl-C would
      last_key_from_buffer_ = false;
      return kCtrlCKey;
    }
    wait_();
  }
}

std::optional<uint16_t> KeyboardBios::ReadTypedKey() {
  uint16_t key = ReadKey();
  if (!last_key_from_buffer_) return std::nullopt;
  return key;
}

std::optional<uint16_t> KeyboardBios::TakeHostKey() {
  if (!platform_ || input_exhausted_) return std::nullopt;
  std::optional<host::PcKey> key = platform_->PollKey();
  if (!key) return std::nullopt;
  return KeyWord(*key);
}

std::optional<uint16_t> KeyboardBios::BufferedKey() const {
  uint16_t head = memory_.BdaWord(bda::kKeyboardHead);
  if (head == memory_.BdaWord(bda::kKeyboardTail) || !RingOf(memory_).Contains(head)) {
    return std::nullopt;
  }
  return memory_.BdaWord(head);
}

void KeyboardBios::PutBackKey() {
  // The Ctrl-C of an exhausted keyboard never was in the buffer: moving the head back
  // would bring back a key read long ago.
  if (!last_key_from_buffer_) return;
  KeyRing ring = RingOf(memory_);
  uint16_t head = memory_.BdaWord(bda::kKeyboardHead);
  if (!ring.Contains(head)) return;
  uint16_t previous = ring.Previous(head);
  if (previous == memory_.BdaWord(bda::kKeyboardTail)) return;  // a full buffer would look empty
  memory_.SetBdaWord(bda::kKeyboardHead, previous);
}

void KeyboardBios::FlushKeys() {
  memory_.SetBdaWord(bda::kKeyboardHead, memory_.BdaWord(bda::kKeyboardTail));
  if (platform_) platform_->FlushKeys();
}

}  // namespace pixrun
