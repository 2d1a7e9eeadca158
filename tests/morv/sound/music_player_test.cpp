/*
 * Checks how music strings and single notes turn into timed speaker calls. SpeakerLogPlatform
 * supplies the clock: SleepMs moves it forward and Tone stamps its call with it, so exact times
 * can be compared without any real waiting. A frequency of 0 in the log means the speaker goes
 * off. Each fixture test starts with a clock at 0, an empty log and its own SetupRecord, but the
 * clock runs on between calls inside one test. The last test needs no platform and checks how
 * tunes are chosen.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/platform.h"
#include "morv/base/random.h"
#include "morv/base/setup_record.h"
#include "morv/sound/music.h"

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
  SpeakerLogPlatform platform_;
  SetupRecord setup_;
};

// The 500 ms note is split in truncated eighths: 500 * 7 / 8 gives 437 ms of tone and 500 / 8
// gives 62 ms of silence. The call therefore ends at 499, not 500.
TEST_F(MusicPlayerTest, PlaysANoteAsToneThenSilenceOnTheClock) {
  PlayMusic(platform_, "c");
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {437, 0}}));
  EXPECT_EQ(platform_.NowMs(), 499u);
}

TEST_F(MusicPlayerTest, DoubleDottedQuarterLasts874Ms) {
  PlayMusic(platform_, "MLc4..");
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {874, 0}}));
  platform_.log.clear();
  // The ML of the first call does not carry over to this one. The 874 ms are split again, and 764
  // + 109 makes 873.
  PlayMusic(platform_, "c4..");  // normal articulation: 764 sounding, 109 silent
  EXPECT_EQ(platform_.log, (Log{{874, 523}, {874 + 764, 0}}));
  EXPECT_EQ(platform_.NowMs(), 874u + 873u);
}

TEST_F(MusicPlayerTest, RestsAndLowToneLeaveTheSpeakerOff) {
  PlayMusic(platform_, "P c");
  EXPECT_EQ(platform_.log, (Log{{437, 0}, {499, 523}, {936, 0}}));
  platform_.log.clear();
  // The clock stands at 998 after a rest and a note of 499 ms each. The silent note still takes
  // its time, 87 + 12 = 99 ms.
  PlayNote(platform_, 10, 100, 'N');  // too low for the speaker: no tone, only the off
  EXPECT_EQ(platform_.log, (Log{{936 + 62 + 87, 0}}));
  EXPECT_EQ(platform_.NowMs(), 998u + 99u);
}

TEST_F(MusicPlayerTest, JinglesFollowTheSoundsSetting) {
  setup_.sounds = 1;
  PlayQuestionJingle(platform_, setup_);
  // The third note is 300 ms long: 262 ms of tone end at 198 + 262 = 460, and 37 ms of silence end
  // at 497.
  EXPECT_EQ(platform_.log, (Log{{0, 523}, {87, 0}, {99, 523}, {186, 0}, {198, 523}, {460, 0}}));
  EXPECT_EQ(platform_.NowMs(), 497u);

  setup_.sounds = 0;
  platform_.log.clear();
  PlayQuestionJingle(platform_, setup_);
  PlayMessageJingle(platform_, setup_);
  Beep(platform_, setup_, 100, 200);
  EXPECT_TRUE(platform_.log.empty());
  EXPECT_EQ(platform_.NowMs(), 497u);
}

TEST_F(MusicPlayerTest, BeepSoundsTheWholeLengthWhenSoundsIsOn) {
  setup_.sounds = 1;
  Beep(platform_, setup_, 100, 200);
  EXPECT_EQ(platform_.log, (Log{{0, 100}, {200, 0}}));
}

TEST_F(MusicPlayerTest, MusicSettingGatesWelcomeTunesAndMenuNotes) {
  setup_.music = 0;
  PlayWelcomeMusic(platform_, setup_, 3);
  PlayMenuNote(platform_, setup_, 880);
  EXPECT_TRUE(platform_.log.empty());
  EXPECT_EQ(platform_.NowMs(), 500u);  // the pause instead of a tune

  setup_.music = 1;
  PlayMenuNote(platform_, setup_, 880);
  EXPECT_EQ(platform_.log, (Log{{500, 880}, {587, 0}}));
  platform_.log.clear();
  PlayWelcomeMusic(platform_, setup_, 3);
  EXPECT_GT(platform_.log.size(), 20u);
  EXPECT_EQ(platform_.log.back().second, 0u);  // the tune leaves the speaker off
}

TEST(Tunes, AWelcomeTuneIsDrawnFromTheGeneratorItIsGiven) {
  UniformRandom random(7);
  UniformRandom same(7);
  // Tunes are numbered from 1, so slot 0 stays unused. The range is asserted before the count goes
  // up, because a number outside it would index past the vector.
  std::vector<int> seen(kTuneCount + 1, 0);
  for (int i = 0; i < 2000; ++i) {
    const int number = RandomTuneNumber(random);
    ASSERT_GE(number, 1);
    ASSERT_LE(number, kTuneCount);
    EXPECT_EQ(number, RandomTuneNumber(same));  // the same seed, the same tunes
    ++seen[number];
  }
  for (int number = 1; number <= kTuneCount; ++number) EXPECT_GT(seen[number], 0) << number;
  EXPECT_FALSE(Tune(kTuneCount).empty());
  EXPECT_TRUE(Tune(kTuneCount + 1).empty());
}

}  // namespace
}  // namespace morv
