/*
 * Checks the speaker log's text form, one "time frequency" line per change, in both directions,
 * and that SpeakerLog reports only real changes of tone.
 */
#include "host/speaker_log.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SpeakerLog, FormatAndParseAgree) {
  // The last time is 2 to the power 32, so it is lost if either direction keeps times in 32 bits.
  const std::vector<ToneChange> changes = {{0, 440}, {125, 0}, {4294967296ull, 32767}};
  std::string text;
  for (const ToneChange& c : changes) text += FormatToneChange(c);
  EXPECT_EQ(text, "0 440\n125 0\n4294967296 32767\n");
  EXPECT_EQ(ParseSpeakerLog(text), changes);
  EXPECT_EQ(ParseSpeakerLog("1 2\r\n\n3 0"), (std::vector<ToneChange>{{1, 2}, {3, 0}}));
}

TEST(SpeakerLog, ParseNamesTheFirstBadLine) {
  for (const char* bad : {"1 2\nx 3\n", "1 2\n5\n", "1 2\n5 6 7\n", "1 2\n-5 6\n"}) {
    SCOPED_TRACE(bad);
    int line = 0;
    EXPECT_FALSE(ParseSpeakerLog(bad, &line));
    EXPECT_EQ(line, 2);
  }
}

TEST(SpeakerLog, WithoutAFileItStillFollowsTheTone) {
  SpeakerLog log;
  EXPECT_TRUE(log.Open(""));
  EXPECT_FALSE(log.Change(0, 0));  // starts off
  EXPECT_TRUE(log.Change(1, 500));
  EXPECT_FALSE(log.Change(2, 500));
  EXPECT_EQ(log.frequency_hz(), 500u);
}

}  // namespace
}  // namespace host
