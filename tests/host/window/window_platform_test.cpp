// The window back end on SDL's dummy video and audio drivers: no display is needed, and the
// whole path (window, presenting, script, close, speaker log) still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/png.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "host/window.h"

namespace host {
namespace {

using host::testing::TempDir;

class WindowPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::unique_ptr<Platform> Open() {
    auto platform = CreateWindowPlatform(options_);
    if (platform) {
      platform->SetFrameSource([this] {
        return FrameView{640, 350, 640, pixels_.data(), kEgaPalette};
      });
      platform->SetCloseHandler([this] { ++closes_; });
    }
    return platform;
  }

  TempDir dir_{"window"};
  Options options_;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(640 * 350, 1);
  int closes_ = 0;
};

TEST_F(WindowPlatformTest, PresentsPollsAndSleepsOnTheRealClock) {
  auto platform = Open();
  if (!platform) GTEST_SKIP() << "built without the window back end";
  for (int i = 0; i < 100; ++i) {
    pixels_[size_t(i)] = uint8_t(i % 16);
    platform->Present();
  }
  const uint64_t before = platform->NowMs();
  platform->SleepMs(30);
  EXPECT_GE(platform->NowMs(), before + 30);
  EXPECT_FALSE(platform->PollKey());  // no script: the window never ends by itself
  EXPECT_FALSE(platform->PollKey());
  EXPECT_EQ(closes_, 0);
}

TEST_F(WindowPlatformTest, ReplaysAScriptAndClosesAtItsEnd) {
  options_.script_path = dir_.File("s.txt");
  options_.shot_path = dir_.File("end.png");
  options_.speaker_log_path = dir_.File("speaker.log");
  std::ofstream(options_.script_path) << "key Alt-X\nclick 10 20\n";
  auto platform = Open();
  if (!platform) GTEST_SKIP() << "built without the window back end";
  platform->Tone(523);
  std::optional<PcKey> key;
  for (int i = 0; i < 100 && !key; ++i) key = platform->PollKey();
  EXPECT_EQ(key, (PcKey{0, 0x2D}));
  std::vector<MouseEvent> mouse;
  for (int i = 0; i < 100 && closes_ == 0; ++i) {
    platform->PollKey();
    while (auto m = platform->PollMouse()) mouse.push_back(*m);
  }
  EXPECT_EQ(closes_, 1);
  ASSERT_GE(mouse.size(), 2u);
  EXPECT_EQ(mouse[mouse.size() - 2], (MouseEvent{10, 20, kLeftButton}));
  EXPECT_EQ(mouse.back(), (MouseEvent{10, 20, 0}));
  auto shot = ReadPng(options_.shot_path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 640);
  EXPECT_EQ(shot->At(5, 5), 1);
  auto log = host::testing::ReadSpeakerLog(options_.speaker_log_path);
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 1u);
  EXPECT_EQ((*log)[0].second, 523u);
}
// The idle wait ends early only for input that comes during it: a mouse change the program
// has not read (pixrun never reads the mouse) must not turn its key wait into a busy loop.
TEST_F(WindowPlatformTest, WaitForInputSleepsThoughUnreadInputIsQueued) {
  options_.script_path = dir_.File("s.txt");
  std::ofstream(options_.script_path) << "mouse 10 20\nwait 100000\n";
  auto platform = Open();
  if (!platform) GTEST_SKIP() << "built without the window back end";
  for (int i = 0; i < 3; ++i) platform->PollKey();  // the script moves the mouse
  const uint64_t before = platform->NowMs();
  platform->WaitForInput(30);
  EXPECT_GE(platform->NowMs(), before + 30);
  ASSERT_TRUE(platform->PollMouse()) << "the mouse change is still there to read";
}

// Without a sound device the window runs silently and says so in one line (at its first
// tone: the device is not opened on the way to the first picture); the sound
// library's own messages about the devices it tried stay off stderr. (On a machine with
// sound, ALSA opens and nothing is said at all.)
TEST_F(WindowPlatformTest, WithoutSoundOneLineSaysSo) {
  const std::string one_line = "No sound device: running without sound\n";
  for (const char* driver : {"alsa", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    ::testing::internal::CaptureStderr();
    auto platform = Open();
    if (platform) {
      platform->Tone(440);  // the first tone opens the sound device
      platform->Tone(0);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (!platform) GTEST_SKIP() << "built without the window back end";
    EXPECT_EQ(said.find("ALSA"), std::string::npos) << said;
    if (std::string(driver) == "no-such-driver") {
      EXPECT_EQ(said, one_line);
    } else {
      EXPECT_TRUE(said.empty() || said == one_line) << said;
    }
    platform->Tone(440);  // silent, and no trouble
    platform->SleepMs(5);
  }
}

TEST_F(WindowPlatformTest, CreatePlatformGivesHeadlessWhenAsked) {
  options_.video = Video::Headless;
  auto platform = CreatePlatform(options_);
  ASSERT_TRUE(platform);
  platform->SleepMs(1000);
  EXPECT_EQ(platform->NowMs(), 1000u);  // the virtual clock: a headless platform
}

}  // namespace
}  // namespace host
