// The I/O ports: each device answers on the ports it maps. Reading a port nobody answers
// gives FFh; writing it does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace pixrun {

class PortBus {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;

  // Either may be empty: the port then reads FFh, or ignores writes. Mapping a port again
  // replaces its handlers.
  void Map(uint16_t port, Reader read, Writer write);

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

 private:
  struct Handlers {
    Reader read;
    Writer write;
  };
  std::unordered_map<uint16_t, Handlers> ports_;
};

}  // namespace pixrun
