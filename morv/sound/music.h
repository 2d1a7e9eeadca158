// Music and signals on the speaker: the music-macro language (note letters, lengths,
// octaves, tempo and articulation), single notes and beeps, and the program's stored
// tunes and jingles.
//
// Parsing is apart from playing: ParseMusic turns a music text into speaker steps, and
// the player sends steps to the speaker and clock of the host it is given.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/platform.h"
#include "morv/base/random.h"
#include "morv/base/setup_record.h"

namespace morv {

// One change of the speaker followed by a wait: the tone goes to frequency_hz (0 = off),
// then wait_ms pass. A step with keep_tone set leaves the speaker as it is (the speaker
// cannot sound 18 Hz or less, so such a "tone" only waits).
struct SpeakerStep {
  uint32_t frequency_hz = 0;
  uint32_t wait_ms = 0;
  bool keep_tone = false;
  bool operator==(const SpeakerStep&) const = default;
};

// Articulation characters: 'N' or '!' normal (7/8 sounding), 'L' or '&' legato (all of
// it), 'S' or ',' staccato (3/4). Any other character plays as normal.
//
// The steps of one note of length_ms: tone on, sounding part, tone off, silent part.
std::vector<SpeakerStep> NoteSteps(uint32_t frequency_hz, uint32_t length_ms, char articulation);

// The steps of a whole music text. Malformed text is skipped safely: every command that
// lacks its number or has a value out of range is ignored, and parsing always advances.
std::vector<SpeakerStep> ParseMusic(std::string_view music);

// The frequency of a note: octave 0..5, note 1..12 from C (out of range: 0).
uint32_t NoteFrequency(int octave, int note);

// Sends the steps to the host's speaker, waiting on its clock. Blocks until done; sounds
// nothing once the host has closed.
void PlaySteps(host::Platform& host, const std::vector<SpeakerStep>& steps);

// Plays a whole music text, then returns. Does not look at the Music setting.
void PlayMusic(host::Platform& host, std::string_view music);
// Sounds one note. Does not look at the settings.
void PlayNote(host::Platform& host, uint32_t frequency_hz, uint32_t length_ms, char articulation);
// When the setup's Sounds is on: the tone for length_ms, then off. Otherwise nothing.
void Beep(host::Platform& host, const SetupRecord& setup, uint32_t frequency_hz,
          uint32_t length_ms);

// ---- The stored music.
inline constexpr int kTuneCount = 11;
// Tune 1..kTuneCount; an empty text for any other number.
std::string_view Tune(int number);
// A welcome tune drawn from the program's random generator: 1..kTuneCount, each equally
// likely.
int RandomTuneNumber(UniformRandom& random);
inline constexpr std::string_view kQuestionJingle = "L20 cpcpc*3 ";
inline constexpr std::string_view kMessageJingle = "L20 cpdpcpd ";

// The occasions, with their gates in the setup record. A welcome screen plays tune
// `number` (the caller draws it at random from 1..kTuneCount) when Music is on, else
// waits 500 ms.
void PlayWelcomeMusic(host::Platform& host, const SetupRecord& setup, int number);
// A menu item got the highlight: its note for 100 ms, when Music is on.
void PlayMenuNote(host::Platform& host, const SetupRecord& setup, uint32_t frequency_hz);
// A yes/no or text entry box opens: the question jingle, when Sounds is on.
void PlayQuestionJingle(host::Platform& host, const SetupRecord& setup);
// A timed message opens or a notice closes: the message jingle, when Sounds is on.
void PlayMessageJingle(host::Platform& host, const SetupRecord& setup);

}  // namespace morv
