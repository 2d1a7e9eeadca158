// Making an object the program owns the current one for the code that reads it.
//
// Each unit keeps its state in an object (the program state, the graphics context, the
// toolkit's buffers, the grid, ...) that the program creates and owns; the unit's
// accessor (State(), gfx::G(), Toolkit(), ...) returns the object bound to it. A Binding
// binds an object for its own lifetime and puts the previous one back afterwards, so a
// test builds fresh objects and two sets of them can be used one after the other. Each
// thread has its own bindings (the slots are thread_local), so two sessions run side by
// side, one on each thread.
#pragma once

#include <utility>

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

// Where a unit keeps the object bound to its accessor (one in the unit's source file):
//   namespace { thread_local BoundSlot<GridState> g_grid("the grid state"); }
//   GridState& Grid() { return g_grid.Get(); }
//   GridState* BindGrid(GridState* grid) { return g_grid.Bind(grid); }
template <class T>
class BoundSlot {
 public:
  explicit constexpr BoundSlot(const char* what) : what_(what) {}
  T& Get() const {
    if (bound_ == nullptr) NothingBound(what_);
    return *bound_;
  }
  T* Bind(T* object) { return std::exchange(bound_, object); }

 private:
  const char* what_;
  T* bound_ = nullptr;
};

}  // namespace morv
