// The music-macro language.
//
//   music    := { command }
//   command  := note | rest | "L" n | "T" n | "O" n | "<" | ">" | "M" ("N"|"L"|"S")
//             | "K" | "N" | any other character (skipped)
//   note     := ("c"|"d"|"e"|"f"|"g"|"a"|"b") [accidental] [n] { suffix }
//   rest     := "P" [accidental] [n] { suffix }
//   accidental := "+" | "#" | "-"
//   suffix   := "*" k | "." | ".." | "/" | "=" | "&" | "!" | ","
//
// Player state at the start of every text: whole note 2000 ms, octave 3, divisor 4,
// default length 500 ms, default articulation "N". A lower-case "p" is not a rest.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "morv/sound/music.h"

namespace morv {
namespace {

// Frequencies in Hz by octave and note (C .. B). Octave 4 is the stored table as the
// program has always played it, a few Hz off equal temperament.
constexpr uint32_t kNoteTable[6][12] = {
    {65, 69, 73, 78, 82, 87, 93, 98, 104, 110, 117, 123},
    {131, 139, 147, 156, 165, 175, 185, 196, 208, 220, 233, 248},
    {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494},
    {523, 554, 587, 622, 659, 698, 740, 784, 831, 880, 932, 988},
    {1040, 1103, 1176, 1241, 1311, 1391, 1488, 1568, 1662, 1760, 1866, 1973},
    {2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951},
};
constexpr int kTopOctave = 5;

// No note lasts longer than a 16-bit count of milliseconds; the cap also keeps absurd
// tempi and multipliers in malformed text from blocking the program for minutes.
constexpr uint32_t kMaxLengthMs = 65535;
// Numbers in the text saturate here instead of overflowing.
constexpr uint32_t kMaxNumber = 1000000;

// length * numerator / denominator, rounded to the nearest integer, halves to even.
uint32_t ScaleRounded(uint32_t length_ms, uint32_t numerator, uint32_t denominator) {
  const uint64_t product = uint64_t{length_ms} * numerator;
  uint64_t quotient = product / denominator;
  const uint64_t twice_remainder = 2 * (product % denominator);
  if (twice_remainder > denominator || (twice_remainder == denominator && (quotient & 1))) {
    ++quotient;
  }
  return static_cast<uint32_t>(std::min<uint64_t>(quotient, kMaxLengthMs));
}

uint32_t Clamped(uint64_t length_ms) {
  return static_cast<uint32_t>(std::min<uint64_t>(length_ms, kMaxLengthMs));
}

int NoteNumberOf(char letter) {
  switch (letter) {
    case 'c':
      return 1;
    case 'd':
      return 3;
    case 'e':
      return 5;
    case 'f':
      return 6;
    case 'g':
      return 8;
    case 'a':
      return 10;
    case 'b':
      return 12;
    default:
      return 0;
  }
}

class MusicParser {
 public:
  explicit MusicParser(std::string_view text) : text_(text) {}

  std::vector<SpeakerStep> Parse() {
    while (p_ < text_.size()) {
      const char c = text_[p_];
      if (NoteNumberOf(c) != 0) {
        Note(NoteNumberOf(c), /*rest=*/false);
      } else if (c == 'P') {
        Note(0, /*rest=*/true);
      } else if (c == 'L') {
        if (const auto n = Number(); n && *n > 0) {
          divisor_ = *n;
          default_ms_ = Clamped(whole_ms_ / divisor_);
        }
      } else if (c == 'T') {
        if (const auto n = Number(); n && *n > 0) {
          whole_ms_ = (60000 / *n) * 4;
          default_ms_ = Clamped(whole_ms_ / divisor_);
        }
      } else if (c == 'O') {
        if (const auto n = Number()) octave_ = static_cast<int>(std::min<uint32_t>(*n, kTopOctave));
      } else if (c == '<') {
        octave_ = std::max(octave_ - 1, 0);
        ++p_;
      } else if (c == '>') {
        octave_ = std::min(octave_ + 1, kTopOctave);
        ++p_;
      } else if (c == 'M') {
        // Only "MN", "ML" and "MS" take the second character; a stray "M" is skipped
        // alone so that a note after it still plays.
        if (p_ + 1 < text_.size() && std::string_view("NLS").find(text_[p_ + 1]) != npos) {
          default_articulation_ = text_[p_ + 1];
          p_ += 2;
        } else {
          ++p_;
        }
      } else {
        ++p_;  // "K", "N", blanks, stray digits, upper-case letters, "p" ...
      }
    }
    return std::move(steps_);
  }

 private:
  static constexpr size_t npos = std::string_view::npos;

  // The digits right after the current character. When there are any, the position moves
  // past the current character and them. When there are none the position moves past the
  // current character only, so that a command without its number is skipped.
  std::optional<uint32_t> Number() {
    size_t q = p_ + 1;
    uint32_t value = 0;
    bool any_digit = false;
    while (q < text_.size() && text_[q] >= '0' && text_[q] <= '9') {
      value = std::min<uint32_t>(value * 10 + (text_[q] - '0'), kMaxNumber);
      any_digit = true;
      ++q;
    }
    p_ = q;
    if (!any_digit) return std::nullopt;
    return value;
  }

  void Note(int note_number, bool rest) {
    uint32_t length_ms = default_ms_;
    char articulation = default_articulation_;
    if (p_ + 1 < text_.size()) {
      const char accidental = text_[p_ + 1];
      if (accidental == '+' || accidental == '#') {
        ++note_number;
        ++p_;
      } else if (accidental == '-') {
        --note_number;
        ++p_;
      }
    }
    // A length of 0 is ignored: the note keeps the default length.
    if (const auto n = Number(); n && *n > 0) length_ms = Clamped(whole_ms_ / *n);

    while (p_ < text_.size()) {
      const char c = text_[p_];
      if (c == '*') {
        if (const auto k = Number()) length_ms = Clamped(uint64_t{length_ms} * *k);
      } else if (c == '.') {
        length_ms = ScaleRounded(length_ms, 3, 2);
        ++p_;
        if (p_ < text_.size() && text_[p_] == '.') {  // double dot: about 1.75 times
          length_ms = ScaleRounded(length_ms, 1166, 1000);
          ++p_;
        }
      } else if (c == '/') {
        length_ms = ScaleRounded(length_ms, 1, 2);
        ++p_;
      } else if (c == '=') {
        ++p_;
      } else if (c == '&') {
        articulation = 'L';
        ++p_;
      } else if (c == '!') {
        articulation = 'N';
        ++p_;
      } else if (c == ',') {
        articulation = 'S';
        ++p_;
      } else {
        break;
      }
    }
    if (length_ms == 0) return;  // nothing to sound
    if (rest) {
      Emit(NoteSteps(0, length_ms, default_articulation_));
    } else {
      // A flat C or a sharp B reaches into the neighbouring octave; beyond the table the
      // note is silent for its length.
      const int index = octave_ * 12 + (note_number - 1);
      const uint32_t frequency_hz =
          (index >= 0 && index < 6 * 12) ? kNoteTable[index / 12][index % 12] : 0;
      Emit(NoteSteps(frequency_hz, length_ms, articulation));
    }
  }

  void Emit(const std::vector<SpeakerStep>& steps) {
    steps_.insert(steps_.end(), steps.begin(), steps.end());
  }

  std::string_view text_;
  size_t p_ = 0;
  uint32_t whole_ms_ = 2000;
  int octave_ = 3;
  uint32_t divisor_ = 4;
  uint32_t default_ms_ = 500;
  char default_articulation_ = 'N';
  std::vector<SpeakerStep> steps_;
};

}  // namespace

uint32_t NoteFrequency(int octave, int note) {
  if (octave < 0 || octave > kTopOctave || note < 1 || note > 12) return 0;
  return kNoteTable[octave][note - 1];
}

std::vector<SpeakerStep> NoteSteps(uint32_t frequency_hz, uint32_t length_ms, char articulation) {
  // Both parts are truncated on their own, so a normal 500 ms note is 437 + 62 ms.
  uint32_t sounding_ms = length_ms;
  uint32_t silent_ms = 0;
  switch (articulation) {
    case 'L':
    case '&':
      break;
    case 'S':
    case ',':
      sounding_ms = length_ms * 3 / 4;
      silent_ms = length_ms / 4;
      break;
    default:  // 'N', '!'
      sounding_ms = length_ms * 7 / 8;
      silent_ms = length_ms / 8;
      break;
  }
  SpeakerStep on;
  // The speaker cannot sound 18 Hz or less: such a tone leaves it as it is.
  if (frequency_hz > 18) {
    on.frequency_hz = frequency_hz;
  } else {
    on.keep_tone = true;
  }
  on.wait_ms = sounding_ms;
  return {on, SpeakerStep{0, silent_ms, false}};
}

std::vector<SpeakerStep> ParseMusic(std::string_view music) {
  return MusicParser(music).Parse();
}

}  // namespace morv
