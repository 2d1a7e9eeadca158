// Playing speaker steps on the host, and the occasions that decide what is heard.
#include <cstdint>
#include <string_view>
#include <vector>

#include "morv/base/setup_record.h"
#include "morv/dos/host_access.h"
#include "morv/sound/music.h"

namespace morv {
void PlaySteps(const std::vector<SpeakerStep>& steps) {
  if (!HasHost()) return;  // no machine to play on (a tool or test without a host)
  host::Platform& host = Host();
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

void PlayMusic(std::string_view music) {
  PlaySteps(ParseMusic(music));
}

void PlayNote(uint32_t frequency_hz, uint32_t length_ms, char articulation) {
  PlaySteps(NoteSteps(frequency_hz, length_ms, articulation));
}

void Beep(uint32_t frequency_hz, uint32_t length_ms) {
  if (Setup().sounds == 0) return;
  // Tone, wait, off: a legato note.
  PlaySteps(NoteSteps(frequency_hz, length_ms, 'L'));
}

void PlayWelcomeMusic(int number) {
  if (Setup().music != 0 && !Tune(number).empty()) {
    PlayMusic(Tune(number));
  } else if (HasHost() && !Host().closed()) {
    Host().SleepMs(500);
  }
}

void PlayMenuNote(uint32_t frequency_hz) {
  if (Setup().music != 0) PlayNote(frequency_hz, 100, 'N');
}

void PlayQuestionJingle() {
  if (Setup().sounds != 0) PlayMusic(kQuestionJingle);
}

void PlayMessageJingle() {
  if (Setup().sounds != 0) PlayMusic(kMessageJingle);
}

}  // namespace morv
