// The headless back end: the patient-user script player, its clock, shots and the end of
// the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/platform.h"
#include "host/png.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"

namespace host {
namespace {

using host::testing::ReadTextFile;
using host::testing::TempDir;

// A platform on a script, with a small picture and a close handler that only notes the
// close (a real program would end there).
class HeadlessTest : public ::testing::Test {
 protected:
  void Start(const std::string& script_text, bool with_script = true) {
    if (with_script) {
      options_.script_path = dir_.File("script.txt");
      std::ofstream(options_.script_path) << script_text;
    }
    platform_ = CreateHeadless(options_);
    platform_->SetFrameSource([this] { return FrameView{4, 3, 4, pixels_.data(), kEgaPalette}; });
    platform_->SetCloseHandler([this] { ++closes_; });
  }
  // Polls like a menu loop that never sleeps, until a key comes or the run closes.
  std::optional<PcKey> BusyWaitForKey(int max_polls = 10) {
    for (int i = 0; i < max_polls && closes_ == 0; ++i) {
      if (auto key = platform_->PollKey()) return key;
    }
    return std::nullopt;
  }
  void Fill(uint8_t colour) { pixels_.assign(pixels_.size(), colour); }

  TempDir dir_{"headless"};
  Options options_;
  std::unique_ptr<Platform> platform_;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(12, 0);
  int closes_ = 0;
};

TEST_F(HeadlessTest, StepComesOnlyWhenTheProgramFindsTheKeyboardEmptyAndPollsAgain) {
  Start("key a\nkey b\n");
  EXPECT_FALSE(platform_->PollKey());  // finds the keyboard empty
  EXPECT_EQ(platform_->PollKey(), (PcKey{'a', 0x1E}));
  EXPECT_FALSE(platform_->PollKey());
  EXPECT_EQ(platform_->PollKey(), (PcKey{'b', 0x30}));
  EXPECT_FALSE(platform_->PollKey());
  EXPECT_EQ(closes_, 0);
  EXPECT_FALSE(platform_->PollKey());  // waits again after the last step: the end
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(platform_->PollKey());
  EXPECT_EQ(closes_, 1);  // the handler is called once
}

TEST_F(HeadlessTest, FlushesAndSleepsNeverSwallowStepsStillToCome) {
  Start("key a\nkey b\n");
  EXPECT_FALSE(platform_->PollKey());
  platform_->FlushKeys();
  for (int i = 0; i < 5; ++i) platform_->SleepMs(100);  // a tune, then a flush
  platform_->FlushKeys();
  EXPECT_EQ(platform_->PollKey(), (PcKey{'a', 0x1E}));
  platform_->FlushKeys();
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'b', 0x30}));
  EXPECT_EQ(platform_->NowMs(), 500u);  // only the sleeps moved the clock
}

TEST_F(HeadlessTest, WaitInABusyPollingProgramMovesTheClockToTheDueTime) {
  Start("key a\nwait 5000\nkey b\n");
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'a', 0x1E}));
  platform_->SleepMs(300);  // the program works 300 ms on the key, then waits again
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'b', 0x30}));
  // The wait counts from when the program waited again after "a".
  EXPECT_EQ(platform_->NowMs(), 5300u);
}

TEST_F(HeadlessTest, WaitInASleepingProgramPassesAtTheProgramsOwnPace) {
  Start("wait 1000\nkey a\n");
  std::optional<PcKey> key;
  int polls = 0;
  while (!key && polls < 1000) {
    key = platform_->PollKey();
    ++polls;
    if (!key) platform_->SleepMs(10);
  }
  EXPECT_EQ(key, (PcKey{'a', 0x1E}));
  // The wait line was reached on the second poll (at 10 ms), so "a" is due at 1010 ms.
  EXPECT_EQ(platform_->NowMs(), 1010u);
  EXPECT_EQ(polls, 102);
}

TEST_F(HeadlessTest, ShotLinesShowThePictureOnceTheProgramWaitsAgain) {
  // A relative shot path is relative to the current directory: make that the temp dir.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  Start("key a\nshot one.png\nkey b\nshot " + dir_.File("two.png") + "\n");
  Fill(1);
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'a', 0x1E}));
  Fill(2);  // the program answers "a" by drawing
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'b', 0x30}));
  Fill(3);
  EXPECT_FALSE(BusyWaitForKey());
  EXPECT_EQ(closes_, 1);

  std::filesystem::current_path(cwd);
  auto one = ReadPng(dir_.File("one.png"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->At(0, 0), 2);
  auto two = ReadPng(dir_.File("two.png"));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->width, 4);
  EXPECT_EQ(two->height, 3);
  EXPECT_EQ(two->At(3, 2), 3);
}

TEST_F(HeadlessTest, EndOfScriptWritesTheShotAndTheSpeakerLogBeforeTheCloseHandler) {
  options_.shot_path = dir_.File("end.png");
  options_.speaker_log_path = dir_.File("speaker.log");
  Start("key Enter\nwait 200\n");
  bool shot_there_at_close = false;
  platform_->SetCloseHandler([&] {
    ++closes_;
    shot_there_at_close = ReadPng(options_.shot_path).has_value();
  });
  Fill(5);
  EXPECT_EQ(BusyWaitForKey(), (PcKey{13, 0x1C}));
  platform_->Tone(440);
  platform_->SleepMs(50);
  platform_->Tone(0);
  EXPECT_FALSE(BusyWaitForKey());
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(shot_there_at_close);
  EXPECT_EQ(platform_->NowMs(), 250u);  // the trailing wait is kept
  EXPECT_EQ(ReadTextFile(options_.speaker_log_path), "0 440\n50 0\n");
}

TEST_F(HeadlessTest, WithoutAScriptTheFirstWaitForInputEndsTheRun) {
  options_.shot_path = dir_.File("first.png");
  Start("", /*with_script=*/false);
  Fill(9);
  EXPECT_FALSE(platform_->PollKey());
  EXPECT_EQ(closes_, 0);
  EXPECT_FALSE(platform_->PollKey());
  EXPECT_EQ(closes_, 1);
  auto shot = ReadPng(options_.shot_path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->At(1, 1), 9);
}

TEST_F(HeadlessTest, UnreadableScriptIsAnEmptyOne) {
  options_.script_path = dir_.File("missing.txt");
  platform_ = CreateHeadless(options_);
  platform_->SetCloseHandler([this] { ++closes_; });
  EXPECT_FALSE(BusyWaitForKey());
  EXPECT_EQ(closes_, 1);
}

TEST_F(HeadlessTest, MouseStepsAreQueuedInFramePixelsAndHoldTheScriptUntilRead) {
  Start("click 2 1\nmouse 99 -5\nkey a\n");
  EXPECT_FALSE(platform_->PollMouse());  // the program reads the mouse
  EXPECT_FALSE(BusyWaitForKey(2));
  EXPECT_EQ(platform_->PollMouse(), (MouseEvent{2, 1, kLeftButton}));
  EXPECT_FALSE(platform_->PollMouse());
  EXPECT_FALSE(BusyWaitForKey(2));
  EXPECT_EQ(platform_->PollMouse(), (MouseEvent{2, 1, 0}));
  EXPECT_FALSE(BusyWaitForKey(2));
  // Clamped to the 4 x 3 picture. Unread, it holds the key back; the clock creeps on.
  const uint64_t before = platform_->NowMs();
  EXPECT_FALSE(BusyWaitForKey(5));
  EXPECT_GT(platform_->NowMs(), before);
  EXPECT_EQ(platform_->PollMouse(), (MouseEvent{3, 0, 0}));
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'a', 0x1E}));
}

TEST_F(HeadlessTest, UnreadMovesMergeButButtonChangesKeepTheirPlace) {
  // A program that never reads the mouse: its queue keeps every press and release, but
  // only the last of several moves.
  Start("mouse 1 1\nmouse 2 2\npress\nmouse 3 2\nmouse 3 1\nrelease\nkey a\n");
  EXPECT_EQ(BusyWaitForKey(20), (PcKey{'a', 0x1E}));
  std::vector<MouseEvent> events;
  while (auto m = platform_->PollMouse()) events.push_back(*m);
  EXPECT_EQ(events, (std::vector<MouseEvent>{
                        {2, 2, 0}, {2, 2, kLeftButton}, {3, 1, kLeftButton}, {3, 1, 0}}));
}

TEST_F(HeadlessTest, ProgramThatNeverReadsTheMouseIsNotHeldBack) {
  Start("mouse 1 1\npress\nrelease\nkey a\n");
  EXPECT_EQ(BusyWaitForKey(), (PcKey{'a', 0x1E}));
  EXPECT_EQ(platform_->NowMs(), 0u);
}

TEST_F(HeadlessTest, SpeakerLogHasOneLinePerChange) {
  options_.speaker_log_path = dir_.File("s.log");
  Start("");
  platform_->Tone(0);  // already off
  platform_->SleepMs(10);
  platform_->Tone(880);
  platform_->SleepMs(10);
  platform_->Tone(880);  // no change
  platform_->Tone(440);
  platform_->SleepMs(5);
  platform_->Tone(0);
  EXPECT_EQ(ReadTextFile(options_.speaker_log_path), "10 880\n20 440\n25 0\n");
}

TEST_F(HeadlessTest, FinishWritesTheShotOnce) {
  options_.shot_path = dir_.File("f.png");
  Start("");
  Fill(4);
  platform_->Finish();
  Fill(6);
  platform_->Finish();
  platform_.reset();  // the destructor finishes too
  auto shot = ReadPng(options_.shot_path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->At(0, 0), 4);
}

TEST_F(HeadlessTest, RealtimeClockFollowsRealSleeps) {
  options_.realtime = true;
  Start("");
  platform_->SleepMs(20);
  EXPECT_GE(platform_->NowMs(), 20u);
  EXPECT_LT(platform_->NowMs(), 2000u);
}

TEST(HeadlessExit, WithoutACloseHandlerTheEndOfTheScriptExitsWithZero) {
  TempDir dir("exit");
  const std::string shot = dir.File("exit.png");
  EXPECT_EXIT(
      {
        Options options;
        options.shot_path = shot;
        auto platform = CreateHeadless(options);
        std::vector<uint8_t> pixels(4, 7);
        platform->SetFrameSource([&] { return FrameView{2, 2, 2, pixels.data(), kEgaPalette}; });
        for (int i = 0; i < 3; ++i) platform->PollKey();
        std::exit(5);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
  auto png = ReadPng(shot);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->At(1, 1), 7);
}

}  // namespace
}  // namespace host
