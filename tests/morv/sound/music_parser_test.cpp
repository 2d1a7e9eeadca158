#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "morv/sound/music.h"

namespace morv {
namespace {

// A note as the speaker sees it: sounding and silent parts.
struct Heard {
  uint32_t frequency_hz;  // 0: silent (a rest, or a tone the speaker cannot make)
  uint32_t sounding_ms;
  uint32_t silent_ms;
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
  *os << "{" << h.frequency_hz << " Hz, " << h.sounding_ms << " + " << h.silent_ms << " ms}";
}

// Every note or rest is a tone step followed by an off step.
std::vector<Heard> HeardOf(const std::vector<SpeakerStep>& steps) {
  std::vector<Heard> heard;
  for (size_t i = 0; i + 1 < steps.size(); i += 2) {
    EXPECT_FALSE(steps[i + 1].keep_tone);
    EXPECT_EQ(steps[i + 1].frequency_hz, 0u);
    heard.push_back(
        {steps[i].keep_tone ? 0 : steps[i].frequency_hz, steps[i].wait_ms, steps[i + 1].wait_ms});
  }
  EXPECT_EQ(steps.size() % 2, 0u);
  return heard;
}

struct MusicCase {
  const char* music;
  std::vector<Heard> expected;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << '"' << c.music << '"';
}

class ParseMusicTable : public testing::TestWithParam<MusicCase> {};

TEST_P(ParseMusicTable, GivesTheNotesWithTheirLengths) {
  EXPECT_EQ(HeardOf(ParseMusic(GetParam().music)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseMusicTable,
    testing::Values(
        // the start state: a 500 ms quarter, normal articulation, truncated parts
        MusicCase{"c", {{523, 437, 62}}}, MusicCase{"T120 L8 c", {{523, 218, 31}}},
        // dots, measured legato so the whole length sounds; 750 * 1.166 = 874.5 -> 874
        MusicCase{"ML c4.", {{523, 750, 0}}}, MusicCase{"ML c4..", {{523, 874, 0}}},
        MusicCase{"c4..", {{523, 764, 109}}}, MusicCase{"ML c4...", {{523, 1311, 0}}},
        // rounding halves to even: 25 * 1.5 = 37.5 -> 38, 25 / 2 = 12.5 -> 12
        MusicCase{"ML L80 c.", {{523, 38, 0}}}, MusicCase{"ML L80 c/", {{523, 12, 0}}},
        MusicCase{"ML c//", {{523, 125, 0}}}, MusicCase{"ML c=", {{523, 500, 0}}},
        MusicCase{"L20 c*3", {{523, 262, 37}}}, MusicCase{"ML T70 L48 c*3", {{523, 213, 0}}},
        // lengths, tempo and octaves
        MusicCase{"c8 d16 e", {{523, 218, 31}, {587, 109, 15}, {659, 437, 62}}},
        MusicCase{"O5>c O0<c O2 <c >>>>>>c",
                  {{2093, 437, 62}, {65, 437, 62}, {131, 437, 62}, {2093, 437, 62}}},
        MusicCase{"O4 a", {{1760, 437, 62}}},
        // accidentals; a flat C and a sharp B reach the neighbouring octave
        MusicCase{"c+d#e-", {{554, 437, 62}, {622, 437, 62}, {622, 437, 62}}},
        MusicCase{"c-b+", {{494, 437, 62}, {1040, 437, 62}}},
        // articulation: suffixes for one note, M for the default
        MusicCase{"c&c!c,", {{523, 500, 0}, {523, 437, 62}, {523, 375, 125}}},
        MusicCase{"MSc MLc MNc", {{523, 375, 125}, {523, 500, 0}, {523, 437, 62}}},
        // the fourth g is legato, "g16!" normal (from tune 6)
        MusicCase{"T128O3 L8MSpgggg&f+16&g16!",
                  {{784, 175, 58},
                   {784, 175, 58},
                   {784, 175, 58},
                   {784, 234, 0},
                   {740, 117, 0},
                   {784, 102, 14}}},
        // rests: "P" is a rest with the default articulation, a lower-case "p" is skipped
        MusicCase{"P c", {{0, 437, 62}, {523, 437, 62}}}, MusicCase{"MSP8&", {{0, 187, 62}}},
        MusicCase{"p8c", {{523, 437, 62}}},
        // skipped: upper-case letters, K, N, blanks, stray digits
        MusicCase{"C K N 12 X", {}}));

INSTANTIATE_TEST_SUITE_P(
    MalformedTextIsSkippedSafely, ParseMusicTable,
    testing::Values(MusicCase{"Lc", {{523, 437, 62}}}, MusicCase{"Oc", {{523, 437, 62}}},
                    MusicCase{"Tc", {{523, 437, 62}}}, MusicCase{"L0c", {{523, 437, 62}}},
                    MusicCase{"T0c", {{523, 437, 62}}}, MusicCase{"O9c", {{2093, 437, 62}}},
                    MusicCase{"c0d", {{523, 437, 62}, {587, 437, 62}}},
                    MusicCase{"c*d", {{523, 437, 62}, {587, 437, 62}}},
                    MusicCase{"c*0d", {{587, 437, 62}}},  // a length of 0 sounds nothing
                    MusicCase{"O0c-O5b+", {{0, 437, 62}, {0, 437, 62}}},  // off the table
                    MusicCase{"Mxc", {{523, 437, 62}}}, MusicCase{"M", {}},
                    MusicCase{"MLT1c1*999", {{523, 65535, 0}}},  // lengths are capped
                    MusicCase{"L99999999999999999999c", {}}, MusicCase{"c+", {{554, 437, 62}}},
                    MusicCase{"c..", {{523, 764, 109}}}));

TEST(ParseMusic, QuestionJingleIsThreeCsWithoutRests) {
  EXPECT_EQ(HeardOf(ParseMusic(kQuestionJingle)),
            (std::vector<Heard>{{523, 87, 12}, {523, 87, 12}, {523, 262, 37}}));
  EXPECT_EQ(HeardOf(ParseMusic(kMessageJingle)),
            (std::vector<Heard>{{523, 87, 12}, {587, 87, 12}, {523, 87, 12}, {587, 87, 12}}));
}

TEST(ParseMusic, StoredTunesPlayTableNotesForAFewSeconds) {
  for (int number = 1; number <= kTuneCount; ++number) {
    const std::vector<Heard> heard = HeardOf(ParseMusic(Tune(number)));
    EXPECT_GE(heard.size(), 10u) << number;
    uint32_t total_ms = 0;
    for (const Heard& h : heard) {
      total_ms += h.sounding_ms + h.silent_ms;
      EXPECT_GT(h.sounding_ms, 0u) << number;
    }
    EXPECT_GT(total_ms, 1000u) << number;
    EXPECT_LT(total_ms, 15000u) << number;
  }
  EXPECT_EQ(Tune(0), "");
  EXPECT_EQ(Tune(kTuneCount + 1), "");
}

TEST(ParseMusic, AnyTextGivesBoundedStepsOfTableFrequencies) {
  // Random texts over the language's own characters: the parser must always end, never
  // read outside the text or the note table, and keep every wait bounded.
  std::vector<uint32_t> table;
  for (int octave = 0; octave <= 5; ++octave) {
    for (int note = 1; note <= 12; ++note) table.push_back(NoteFrequency(octave, note));
  }
  const std::string alphabet = "cdefgabpPLTOMNKS<>+#-*./=&!,0123456789 ";
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (const SpeakerStep& step : ParseMusic(text)) {
      EXPECT_LE(step.wait_ms, 65535u) << text;
      if (!step.keep_tone && step.frequency_hz != 0) {
        EXPECT_NE(std::find(table.begin(), table.end(), step.frequency_hz), table.end()) << text;
      }
    }
  }
}

TEST(NoteSteps, SplitTheLengthByArticulation) {
  using Steps = std::vector<SpeakerStep>;
  EXPECT_EQ(NoteSteps(440, 500, 'N'), (Steps{{440, 437, false}, {0, 62, false}}));
  EXPECT_EQ(NoteSteps(440, 500, '!'), (Steps{{440, 437, false}, {0, 62, false}}));
  EXPECT_EQ(NoteSteps(440, 500, 'S'), (Steps{{440, 375, false}, {0, 125, false}}));
  EXPECT_EQ(NoteSteps(440, 500, ','), (Steps{{440, 375, false}, {0, 125, false}}));
  EXPECT_EQ(NoteSteps(440, 500, 'L'), (Steps{{440, 500, false}, {0, 0, false}}));
  EXPECT_EQ(NoteSteps(440, 500, '&'), (Steps{{440, 500, false}, {0, 0, false}}));
  // 18 Hz or less leaves the speaker as it is
  EXPECT_EQ(NoteSteps(18, 100, 'N'), (Steps{{0, 87, true}, {0, 12, false}}));
  EXPECT_EQ(NoteSteps(19, 100, 'N'), (Steps{{19, 87, false}, {0, 12, false}}));
  // long notes do not overflow
  EXPECT_EQ(NoteSteps(440, 65535, 'N'), (Steps{{440, 57343, false}, {0, 8191, false}}));
}

}  // namespace
}  // namespace morv
