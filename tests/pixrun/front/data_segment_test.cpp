// The values of a run live in the machine's memory: what a memory write (PX) puts at a
// variable's segment and offset is what the lesson then reads in the variable.
#include <gtest/gtest.h>

#include <cstring>

#include "pixrun/core/line_loop.h"
#include "pixrun/core/program_file.h"
#include "pixrun/front/lesson_run.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

class DataSegmentInMemory : public ::testing::Test {
 protected:
  Machine machine{nullptr};
  TextScreen screen{machine};
  MachineDevices devices{machine, screen, false, true};
  Interpreter interpreter{devices.devices(), 32767, DataSegmentOf(machine)};

  uint16_t Offset(const char* name) {
    interpreter.ExecuteText(std::string("C:at=off(") + name + ")");
    return uint16_t(interpreter.NumberNamed("at"));
  }
};

TEST_F(DataSegmentInMemory, MemoryWritesReachStringsArraysAndNumbers) {
  interpreter.ExecuteText("D:s$(4) a(2)");
  interpreter.ExecuteText("C:s$=\"ab\";n=1");
  ASSERT_FALSE(interpreter.error_flag());
  interpreter.ExecuteText("C:sg=seg(s$)");
  EXPECT_EQ(interpreter.NumberNamed("sg"), kDataSegment);

  // a string: the bytes at seg:off are its characters
  uint16_t s = Offset("s$");
  EXPECT_EQ(machine.memory().PeekByte(kDataSegment, s), 'a');
  devices.PokeMemory(kDataSegment, s + 1, 'Z');
  interpreter.ExecuteText("C:same=(s$=\"aZ\")");
  EXPECT_EQ(interpreter.NumberNamed("same"), 1);

  // a number: its 4 bytes are a little-endian real in the number space
  float found = 0;
  uint32_t slot = Linear(kDataSegment, data_layout::kNumberSpace);
  bool seen = false;
  for (int i = 0; i < 300 && !seen; ++i) {
    std::memcpy(&found, machine.memory().data() + slot + 4 * i, 4);
    seen = found == 1.0f;
  }
  EXPECT_TRUE(seen) << "n = 1 is not in the number space";

  // an array element written as bytes is read back as the number
  interpreter.ExecuteText("C:a(1)=0");
  float two = 2.0f;
  uint8_t bytes[4];
  std::memcpy(bytes, &two, 4);
  // the elements follow s$'s block (4 + 2 bytes) at the next multiple of 4
  uint16_t element = uint16_t(((s + 6 + 3) & ~3) + 4);
  for (int i = 0; i < 4; ++i) devices.PokeMemory(kDataSegment, uint16_t(element + i), bytes[i]);
  EXPECT_EQ(interpreter.NumberNamed("a"), 0);
  interpreter.ExecuteText("C:e=a(1)");
  EXPECT_EQ(interpreter.NumberNamed("e"), 2);
}

}  // namespace
}  // namespace pixrun
