// What the built-in functions read of the machine, taken from the interpreter's devices.
#pragma once

#include "pixrun/core/devices/devices.h"
#include "pixrun/values/functions.h"

namespace pixrun {

// Adapts the interpreter's devices to the FunctionMachine interface by passing each call straight
// on, without caching or checking its arguments.
class DeviceFunctions : public FunctionMachine {
 public:
  explicit DeviceFunctions(const Devices& devices) : devices_(devices) {}

  std::optional<int> TakeWaitingKey() override { return devices_.keys.TakeWaitingKey(); }
  // Goes to the same keys device as TakeWaitingKey, so a key that was taken returns to its source.
  void PutBackKey() override { devices_.keys.PutBackKey(); }
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override {
    return devices_.ports.PeekMemory(segment, offset);
  }
  uint8_t InPort(uint16_t port) override { return devices_.ports.InPort(port); }
  uint32_t TickCount() override { return devices_.clock.TickCount(); }
  CalendarDate Today() override { return devices_.clock.Today(); }
  int CursorColumn() override { return devices_.screen.CursorColumn(); }
  int CursorRow() override { return devices_.screen.CursorRow(); }
  int VideoMode() override { return devices_.screen.VideoMode(); }
  int PenX() override { return devices_.screen.PenX(); }
  int PenY() override { return devices_.screen.PenY(); }
  long FileSize(const std::string& name) override { return devices_.files.FileSize(name); }

 private:
  // Held by value: the Devices object given to the constructor is copied, so that object itself
  // need not outlive this one.
  Devices devices_;
};

}  // namespace pixrun
