// The printer ports' files and the memory blocks DOS hands out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/testing/temp_dir.h"
#include "pixrun/machine/machine.h"

namespace pixrun {
namespace {

// Checks that printed bytes land in one file per port and that memory blocks are handed out
// downwards until none is left. This helper reads a whole file in binary, so its bytes compare
// exactly; a file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PrinterPorts, EachPortAppendsToItsOwnFileFromItsFirstByte) {
  host::testing::TempDir dir("lpt");
  std::ofstream(dir.File("LPT2.PRN"), std::ios::binary) << "old ";
  Machine m(nullptr, {.lpt_dir = dir.path()});
  // Creating the machine makes no file; the first byte printed does.
  EXPECT_FALSE(std::filesystem::exists(dir.File("LPT1.PRN")));
  for (char c : std::string("ab")) EXPECT_TRUE(m.printers().PrintCharacter(1, uint8_t(c)));
  EXPECT_TRUE(m.printers().PrintCharacter(2, 'x'));
  // Each byte is in the file at once.
  EXPECT_EQ(Contents(dir.File("LPT1.PRN")), "ab");
  EXPECT_EQ(Contents(dir.File("LPT2.PRN")), "old x");
  EXPECT_FALSE(std::filesystem::exists(dir.File("LPT3.PRN")));
  // Ports count from 1 to 3, and a number outside that range is refused.
  EXPECT_FALSE(m.printers().PrintCharacter(0, 'x'));
  EXPECT_FALSE(m.printers().PrintCharacter(4, 'x'));
}

TEST(PrinterPorts, APortWhoseFileCannotBeOpenedTakesNothing) {
  host::testing::TempDir dir("lpt");
  Machine m(nullptr, {.lpt_dir = dir.File("missing")});
  EXPECT_FALSE(m.printers().PrintCharacter(1, 'x'));
  EXPECT_EQ(m.printers().FileName(1), dir.File("missing") + "/LPT1.PRN");
}

TEST(DosMemory, BlocksComeFromTheTopOfConventionalMemoryUntilItIsUsedUp) {
  Machine m(nullptr);
  uint16_t first = m.AllocateParagraphs(0x100);
  EXPECT_EQ(first, kFreeMemoryEndSegment - 0x100);
  EXPECT_EQ(m.AllocateParagraphs(0x10), first - 0x10);
  uint32_t room = uint32_t(first - 0x10 - kDosBlocksFirstSegment);
  // A request that is too large returns 0 and takes nothing, since the next one still gets the
  // whole room, down to the lowest segment.
  EXPECT_EQ(m.AllocateParagraphs(room + 1), 0);
  EXPECT_EQ(m.AllocateParagraphs(room), kDosBlocksFirstSegment);
  EXPECT_EQ(m.AllocateParagraphs(1), 0);
}

}  // namespace
}  // namespace pixrun
