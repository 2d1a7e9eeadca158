// The keyboard BIOS (interrupt 16h) and its buffer of 15 keys at 0040:001E..003D, filled
// from the host's keys when a program looks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/platform.h"
#include "pixrun/machine/memory.h"

namespace pixrun {

class KeyboardBios {
 public:
  // `platform` gives the keys (null: no key comes from outside); `wait` lets a moment
  // pass while ReadKey waits for one (the machine shows the display and sleeps).
  KeyboardBios(Memory& memory, host::Platform* platform, std::function<void()> wait);

  // The buffer empty, with its standard bounds (start-up).
  void Reset();

  // 01h: is a key waiting? Looks at the host's keys first when the buffer is empty.
  bool KeyAvailable();
  // 01h without removing it; nullopt when none waits.
  std::optional<uint16_t> PeekKey();
  // 00h: waits for a key (the display keeps being shown, the clock keeps running).
  uint16_t ReadKey();
  // The same, but nullopt instead of the Ctrl-C of an exhausted keyboard: a key really
  // typed, or none once no key can come.
  std::optional<uint16_t> ReadTypedKey();
  // One key straight from the host, past the buffer (nullopt when none is there), as the
  // BIOS sees Ctrl-Break whatever the buffer holds.
  std::optional<uint16_t> TakeHostKey();
  // The key at the head of the buffer, without asking the host.
  std::optional<uint16_t> BufferedKey() const;
  // Moves the head pointer back one slot (wrapping), so the key read last is read again
  // (nothing when that key was not in the buffer: the Ctrl-C of an exhausted keyboard).
  void PutBackKey();
  // Drops every key in the BIOS buffer and the keys the host holds already.
  void FlushKeys();
  // Puts a key at the tail of the buffer; false (and the key is lost) when it is full.
  bool PushKey(uint16_t key);
  // No key will come any more: the script ended or the window was closed. From then on the
  // keyboard always has Ctrl-C waiting, so every wait for a key, and a program that polls
  // for one, sees Ctrl-C and can end the run as a user's Ctrl-C would.
  bool InputExhausted() const { return input_exhausted_; }
  void EndInput() { input_exhausted_ = true; }
  // The window or the terminal was closed, or the script ended (not merely a run that never
  // had input): the run is over. Ends the input too.
  bool Closed() const { return closed_; }
  void Close() { input_exhausted_ = closed_ = true; }

 private:
  void PumpHostKeys();

  Memory& memory_;
  host::Platform* platform_;
  std::function<void()> wait_;
  bool input_exhausted_ = false;
  bool closed_ = false;
  bool last_key_from_buffer_ = false;  // the key ReadKey gave last came from the buffer
};

}  // namespace pixrun
