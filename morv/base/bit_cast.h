// The bits of a value as another type of the same size, as std::bit_cast gives them;
// the web build's library (emscripten's libc++) has no std::bit_cast.
#pragma once

#include <cstring>
#include <type_traits>

namespace morv {

template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace morv
