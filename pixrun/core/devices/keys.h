// The keyboard as the interpreter reads it: keys are ASCII codes, or 128 + scan code for
// an extended key; 3 is Ctrl-C.
#pragma once

#include <optional>

namespace pixrun {

inline constexpr int kCtrlC = 3;

// Thrown to leave the line loop from deep inside a statement, or from a device once no key
// can come any more (the window closed, the script ended): the run ends (exit code 0).
struct RunEnded {};

class Keys {
 public:
  virtual ~Keys() = default;
  // Waits for a key. A keyboard on which no key can come any more throws RunEnded (so no
  // key table turns the end of the input into a key).
  virtual int ReadKey() = 0;
  // Is a key waiting? (A keyboard that always has a key at hand says yes, so no wait of
  // its user's ever runs out of keys.)
  virtual bool KeyWaiting() { return true; }
  // Drops the keys already typed.
  virtual void FlushKeys() {}
  // DOS's look at the keyboard (J, U, X): true when Ctrl-C was typed, which ends the run
  // (as does a closed window or the end of a script).
  virtual bool BreakRequested() { return false; }
  // The same look, taken every time: for a statement that runs long between lines (the
  // notes of S), which a closed window or a Ctrl-C must stop as well.
  virtual bool BreakRequestedNow() { return false; }
  // Puts the key read last back, so it is read again (the key function).
  virtual void PutBackKey() {}

  // The next key when one is waiting, without waiting for one.
  std::optional<int> TakeWaitingKey() {
    if (!KeyWaiting()) return std::nullopt;
    return ReadKey();
  }
};

}  // namespace pixrun
