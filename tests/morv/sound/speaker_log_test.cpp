// The timings as a headless run writes them to the speaker log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "host/platform.h"
#include "host/speaker_log.h"
#include "morv/sound/music.h"

namespace morv {
namespace {

using Log = std::vector<host::ToneChange>;

// Plays the music on a fresh headless platform and returns its speaker log.
Log SpeakerLogOf(std::string_view music) {
  const std::string path = std::string(TEST_TMP_DIR) + "/speaker.log";
  std::filesystem::remove(path);
  {
    host::Options options;
    options.video = host::Video::Headless;
    options.speaker_log_path = path;
    std::unique_ptr<host::Platform> platform = host::CreateHeadless(options);
    PlayMusic(*platform, music);
    platform->Finish();
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  const auto log = host::ParseSpeakerLog(text.str());
  EXPECT_TRUE(log.has_value()) << text.str();
  return log.value_or(Log{});
}

TEST(SpeakerLog, ShowsTheTimingsOfNotesAndJingles) {
  EXPECT_EQ(SpeakerLogOf("c"), (Log{{0, 523}, {437, 0}}));
  EXPECT_EQ(SpeakerLogOf(kQuestionJingle),
            (Log{{0, 523}, {87, 0}, {99, 523}, {186, 0}, {198, 523}, {460, 0}}));
  EXPECT_EQ(SpeakerLogOf("MLc4.."), (Log{{0, 523}, {874, 0}}));
  // legato notes follow each other without a gap
  EXPECT_EQ(SpeakerLogOf("MLcd"), (Log{{0, 523}, {500, 0}, {500, 587}, {1000, 0}}));
}

}  // namespace
}  // namespace morv
