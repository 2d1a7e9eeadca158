// The keyboard input every statement reads through: the keys of the keyboard, replaced by
// their entries of the key translation table once NX has made one, except while the
// statement being run has modifier X.
#pragma once

#include "pixrun/core/devices/keys.h"
#include "pixrun/core/run_state.h"

namespace pixrun {

class TranslatedKeys : public Keys {
 public:
  TranslatedKeys(Keys& keys, const RunState& run) : keys_(keys), run_(run) {}

  int ReadKey() override {
    int key = keys_.ReadKey();
    if (!run_.key_translation || run_.modifiers.x || key < 0 || key > 255) return key;
    return (*run_.key_translation)[size_t(key)];
  }
  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  void FlushKeys() override { keys_.FlushKeys(); }
  bool BreakRequested() override { return keys_.BreakRequested(); }
  bool BreakRequestedNow() override { return keys_.BreakRequestedNow(); }
  void PutBackKey() override { keys_.PutBackKey(); }

 private:
  Keys& keys_;
  const RunState& run_;
};

}  // namespace pixrun
