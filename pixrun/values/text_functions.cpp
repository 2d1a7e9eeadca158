/*
 * Does the character work of the text functions on plain byte ranges, with all storage supplied by
 * the caller. The functions that work on an answer first cut it with AnswerLength, because bytes
 * after the first NUL are no part of it. Shuffle also advances the caller's random seed, so its
 * result depends on the calls made before it.
 */
#include "pixrun/values/text_functions.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "pixrun/values/random.h"

namespace pixrun {

int Capitalise(std::span<const uint8_t> text, uint8_t* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    out[i] = (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
  }
  return static_cast<int>(text.size());
}

// Writing never gets ahead of reading, so `out` may be the text itself.
int RemoveSpaces(std::span<const uint8_t> text, uint8_t* out) {
  int n = 0;
  for (uint8_t c : text) {
    if (c != ' ') out[n++] = c;
  }
  return n;
}

int TrimmedLength(std::span<const uint8_t> text) {
  int n = static_cast<int>(text.size());
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

int AnswerLength(std::span<const uint8_t> buffer) {
  int n = 0;
  while (n < static_cast<int>(buffer.size()) && buffer[n] != 0) ++n;
  return n;
}

int SwapCharacters(std::span<const uint8_t> answer, uint8_t from, uint8_t to, uint8_t* out) {
  int n = AnswerLength(answer);
  for (int i = 0; i < n; ++i) out[i] = answer[i] == from ? to : answer[i];
  return n;
}

// The search ends before the first NUL, so looking for a NUL gives 0.
int FindCharacter(std::span<const uint8_t> answer, uint8_t wanted) {
  int n = AnswerLength(answer);
  for (int i = 0; i < n; ++i) {
    if (answer[i] == wanted) return i + 1;
  }
  return 0;
}

void Shuffle(std::span<uint8_t> text, uint32_t& seed) {
  double length = static_cast<double>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto j = static_cast<size_t>(NextRandom(seed, length));
    if (j >= text.size()) j = text.size() - 1;  // f < 1 keeps j in range; belt and braces
    std::swap(text[i], text[j]);
  }
}

// For "  ab cd" and number 2, i goes from 2 past "ab" to 5, giving start 5 and length 2. A number
// of 0 or less never counts down to 1, so the loop runs to the end of the text.
WordSlice WordOf(std::span<const uint8_t> text, int number) {
  int n = static_cast<int>(text.size());
  int i = 0;
  while (i < n && text[i] == ' ') ++i;
  while (number != 1 && i < n) {
    while (i < n && text[i] != ' ') ++i;
    while (i < n && text[i] == ' ') ++i;
    --number;
  }
  if (number != 1) return {i, 0};
  int start = i;
  while (i < n && text[i] != ' ') ++i;
  return {start, i - start};
}

int FormatDecimals(double value, int decimals, char* out) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  int length = std::snprintf(out, kDecimalTextMax, "%.*f", decimals, value);
  if (length < 0) length = 0;
  // snprintf returns the length the full text would have had, so a cut text must report the 63
  // characters really written.
  if (length >= kDecimalTextMax) length = kDecimalTextMax - 1;
  return length;
}

}  // namespace pixrun
