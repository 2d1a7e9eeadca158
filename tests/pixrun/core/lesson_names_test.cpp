/*
 * Resolves names as a lesson would write them against a small real directory and checks what each
 * one becomes: a file path with the case found on disk, a DOS device, or a refusal. The fixture
 * creates its files before each test, and every name goes through the one Resolve() helper with
 * the same base directory.
 */
#include "pixrun/core/devices/lesson_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/testing/temp_dir.h"

namespace pixrun {
namespace {

class LessonNames : public ::testing::Test {
 protected:
  LessonNames() {
    std::filesystem::create_directory(dir_.File("Data"));
    std::ofstream(dir_.File("SCORES.DAT")) << "x";
    std::ofstream(dir_.File("Data/Part2.PIL")) << "x";
  }
  LessonName Resolve(const std::string& name) { return ResolveLessonName(name, base_); }

  host::testing::TempDir dir_{"names"};
  // Built from dir_, so it must stay declared after it. The closing slash lets the tests append a
  // relative path directly.
  std::string base_ = dir_.path() + "/";
};

// Each existing part takes its case from disk, and the rest stays as written: "data\New.Dat"
// becomes "Data/New.Dat", while "nodir/x.dat" is unchanged. Outer spaces and "." parts are
// dropped.
TEST_F(LessonNames, FindsDosNamesWithoutCaseAndKeepsTheCaseOfNewFiles) {
  struct Case {
    const char* name;
    const char* path;  // below the base directory
    bool exists;
  } cases[] = {
      {"scores.dat", "SCORES.DAT", true},          {"  Scores.Dat ", "SCORES.DAT", true},
      {"DATA\\part2.pil", "Data/Part2.PIL", true}, {"data/./PART2.pil", "Data/Part2.PIL", true},
      {"NewFile.txt", "NewFile.txt", false},       {"data\\New.Dat", "Data/New.Dat", false},
      {"nodir/x.dat", "nodir/x.dat", false},
  };
  for (const Case& c : cases) {
    LessonName name = Resolve(c.name);
    EXPECT_EQ(name.kind, LessonName::Kind::File) << c.name;
    EXPECT_EQ(name.path, base_ + c.path) << c.name;
    EXPECT_EQ(name.exists, c.exists) << c.name;
  }
}

// "data/../../x" goes down one level and up two, so it ends above the base even though it starts
// inside. A colon that belongs to no device is refused wherever it stands.
TEST_F(LessonNames, RefusesNamesThatReachOutsideTheDirectory) {
  for (const char* name : {"", "   ", "/etc/passwd", "\\autoexec.bat", "../secret", "data/../../x",
                           "c:\\config.sys", "c:x", "abc:", "a:b"}) {
    EXPECT_EQ(Resolve(name).kind, LessonName::Kind::Refused) << name;
  }
}

TEST_F(LessonNames, KnowsTheDosDevices) {
  struct Case {
    const char* name;
    DeviceKind device;
    int printer_port;
  } cases[] = {
      {"prn:", DeviceKind::Printer, 1},  {"PRN", DeviceKind::Printer, 1},
      {"lst:", DeviceKind::Printer, 1},  {"lpt:", DeviceKind::Printer, 1},
      {"LPT2:", DeviceKind::Printer, 2}, {"lpt3", DeviceKind::Printer, 3},
      {"con:", DeviceKind::Console, 1},  {"CON", DeviceKind::Console, 1},
      {"nul:", DeviceKind::Null, 1},     {"null:", DeviceKind::Null, 1},
      {"aux:", DeviceKind::Serial, 1},   {"com1:", DeviceKind::Serial, 1},
      {"rdr:", DeviceKind::Serial, 1},
  };
  for (const Case& c : cases) {
    LessonName name = Resolve(c.name);
    ASSERT_EQ(name.kind, LessonName::Kind::Device) << c.name;
    EXPECT_EQ(name.device, c.device) << c.name;
    // The port is compared for printers alone; the 1 in the other rows is just filler.
    if (c.device == DeviceKind::Printer) {
      EXPECT_EQ(name.printer_port, c.printer_port) << c.name;
    }
  }
  // Names DOS knows as devices only with their colon are plain files without it.
  EXPECT_EQ(Resolve("lst").kind, LessonName::Kind::File);
  EXPECT_EQ(Resolve("null").kind, LessonName::Kind::File);
}

}  // namespace
}  // namespace pixrun
