#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/platform.h"
#include "morv/base/program_state.h"
#include "morv/base/setup_record.h"
#include "morv/dos/host_access.h"
#include "morv/sound/music.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// A platform with a virtual clock that logs every speaker call as (time_ms, frequency).
class SpeakerLogPlatform : public host::Platform {
 public:
  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override { return now_ms_; }
  void SleepMs(uint32_t ms) override { now_ms_ += ms; }
  std::optional<host::PcKey> PollKey() override { return std::nullopt; }
  std::optional<host::MouseEvent> PollMouse() override { return std::nullopt; }
  void FlushKeys() override {}
  void SetFrameSource(host::FrameSource) override {}
  void Present() override {}
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t frequency_hz) override { log.emplace_back(now_ms_, frequency_hz); }
  void SetCloseHandler(std::function<void()>) override {}
  void Finish() override {}

  std::vector<std::pair<uint64_t, uint32_t>> log;

 private:
  host::Options options_;
  uint64_t now_ms_ = 0;
};

using Log = std::vector<std::pair<uint64_t, uint32_t>>;

class MusicPlayerTest : public testing::Test {
 protected:
  void SetUp() override { SetHost(&platform_); }
  void TearDown() override { SetHost(nullptr); }
  SpeakerLogPlatform platform_;
  ProgramState state_;
  ProgramStateBinding bind_state_{state_};
};

TEST_F(MusicPlayerTest, PlaysANoteAsToneThenSilenceOnTheClock) {
  PlayMusic("c");
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {437, 0}}));
  EXPECT_EQ(platform_.NowMs(), 499u);
}

TEST_F(MusicPlayerTest, DoubleDottedQuarterLasts874Ms) {
  PlayMusic("MLc4..");
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {874, 0}}));
  platform_.log.clear();
  PlayMusic("c4..");  // normal articulation: 764 sounding, 109 silent
  EXPECT_EQ(platform_.log, (Log{{874, 523}, {874 + 764, 0}}));
  EXPECT_EQ(platform_.NowMs(), 874u + 873u);
}

TEST_F(MusicPlayerTest, RestsAndLowToneLeaveTheSpeakerOff) {
  PlayMusic("P c");
  EXPECT_EQ(platform_.log, (Log{{437, 0}, {499, 523}, {936, 0}}));
  platform_.log.clear();
  PlayNote(10, 100, 'N');  // too low for the speaker: no tone, only the off
  EXPECT_EQ(platform_.log, (Log{{936 + 62 + 87, 0}}));
  EXPECT_EQ(platform_.NowMs(), 998u + 99u);
}

TEST_F(MusicPlayerTest, JinglesFollowTheSoundsSetting) {
  morv::Setup().sounds = 1;
  PlayQuestionJingle();
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {87, 0}, {99, 523}, {186, 0}, {198, 523}, {460, 0}}));
  EXPECT_EQ(platform_.NowMs(), 497u);

  morv::Setup().sounds = 0;
  platform_.log.clear();
  PlayQuestionJingle();
  PlayMessageJingle();
  Beep(100, 200);
  EXPECT_TRUE(platform_.log.empty());
  EXPECT_EQ(platform_.NowMs(), 497u);
}

TEST_F(MusicPlayerTest, BeepSoundsTheWholeLengthWhenSoundsIsOn) {
  morv::Setup().sounds = 1;
  Beep(100, 200);
  EXPECT_EQ(platform_.log, (Log{{0, 100}, {200, 0}}));
}

TEST_F(MusicPlayerTest, MusicSettingGatesWelcomeTunesAndMenuNotes) {
  morv::Setup().music = 0;
  PlayWelcomeMusic(3);
  PlayMenuNote(880);
  EXPECT_TRUE(platform_.log.empty());
  EXPECT_EQ(platform_.NowMs(), 500u);  // the pause instead of a tune

  morv::Setup().music = 1;
  PlayMenuNote(880);
  EXPECT_EQ(platform_.log, (Log{{500, 880}, {587, 0}}));
  platform_.log.clear();
  PlayWelcomeMusic(3);
  EXPECT_GT(platform_.log.size(), 20u);
  EXPECT_EQ(platform_.log.back().second, 0u);  // the tune leaves the speaker off
}

TEST(MusicPlayerWithoutHost, DoesNothing) {
  SetHost(nullptr);
  PlayMusic("cdefgab");
  PlayNote(440, 100, 'N');
}

}  // namespace
}  // namespace morv
