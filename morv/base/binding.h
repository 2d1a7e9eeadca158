// Making an object the program owns the current one for the code that reads it.
//
// Each unit keeps its state in an object (the program state, the graphics context, the
// toolkit's buffers, the grid, ...) that the program creates and owns; the unit's
// accessor (State(), gfx::G(), Toolkit(), ...) returns the object bound to it. A Binding
// binds an object for its own lifetime and puts the previous one back afterwards, so a
// test builds fresh objects and two sets of them can be used one after the other.
#pragma once

namespace morv {

// Bind installs an object (or nullptr) and returns the one it replaces.
template <class T, T* (*Bind)(T*)>
class Binding {
 public:
  explicit Binding(T& object) : previous_(Bind(&object)) {}
  ~Binding() { Bind(previous_); }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  T* previous_;
};

// The accessors' answer when nothing is bound: a programming error, reported and
// aborted (it never happens in a run that started properly).
[[noreturn]] void NothingBound(const char* what);

}  // namespace morv
