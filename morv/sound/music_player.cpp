// Playing speaker steps on the host, and the occasions that decide what is heard.
#include <cstdint>
#include <string_view>
#include <vector>

#include "morv/base/setup_record.h"
#include "morv/sound/music.h"

namespace morv {

void PlaySteps(host::Platform& host, const std::vector<SpeakerStep>& steps) {
  // After the window closed (or the script ended) the program only unwinds: it sounds
  // nothing more, and a tune the close cut short goes quiet.
  if (host.closed()) return;
  for (const SpeakerStep& step : steps) {
    if (host.closed()) {
      host.Tone(0);
      return;
    }
    if (!step.keep_tone) host.Tone(step.frequency_hz);
    if (step.wait_ms > 0) host.SleepMs(step.wait_ms);
  }
}

void PlayMusic(host::Platform& host, std::string_view music) {
  PlaySteps(host, ParseMusic(music));
}

void PlayNote(host::Platform& host, uint32_t frequency_hz, uint32_t length_ms, char articulation) {
  PlaySteps(host, NoteSteps(frequency_hz, length_ms, articulation));
}

void Beep(host::Platform& host, const SetupRecord& setup, uint32_t frequency_hz,
          uint32_t length_ms) {
  if (setup.sounds == 0) return;
  // Tone, wait, off: a legato note.
  PlaySteps(host, NoteSteps(frequency_hz, length_ms, 'L'));
}

void PlayWelcomeMusic(host::Platform& host, const SetupRecord& setup, int number) {
  if (setup.music != 0 && !Tune(number).empty()) {
    PlayMusic(host, Tune(number));
  } else if (!host.closed()) {
    host.SleepMs(500);
  }
}

void PlayMenuNote(host::Platform& host, const SetupRecord& setup, uint32_t frequency_hz) {
  if (setup.music != 0) PlayNote(host, frequency_hz, 100, 'N');
}

void PlayQuestionJingle(host::Platform& host, const SetupRecord& setup) {
  if (setup.sounds != 0) PlayMusic(host, kQuestionJingle);
}

void PlayMessageJingle(host::Platform& host, const SetupRecord& setup) {
  if (setup.sounds != 0) PlayMusic(host, kMessageJingle);
}

}  // namespace morv
