// The text-shaping built-in functions as plain pieces: each reads its input texts and
// writes its result into `out` (room for the result's length given), returning the length.
#pragma once

#include <cstdint>
#include <span>

namespace pixrun {

// cap: a to z made upper case.
int Capitalise(std::span<const uint8_t> text, uint8_t* out);
// rsp: every space removed.
int RemoveSpaces(std::span<const uint8_t> text, uint8_t* out);
// tsp: trailing spaces removed (a slice of the text, so only the length changes).
int TrimmedLength(std::span<const uint8_t> text);
// swp: the answer (up to its first NUL) with every `from` made `to`; the answer's length.
int SwapCharacters(std::span<const uint8_t> answer, uint8_t from, uint8_t to, uint8_t* out);
// ins: 1-based position of the first `wanted` in the answer (up to its first NUL), 0 if none.
int FindCharacter(std::span<const uint8_t> answer, uint8_t wanted);
// Length of the answer buffer's text: up to its first NUL.
int AnswerLength(std::span<const uint8_t> buffer);
// sfl: shuffles `text` in place, exchanging each position with a random one; the seed
// advances once per character.
void Shuffle(std::span<uint8_t> text, uint32_t& seed);
// wrd: the `number`-th space-separated word of `text`, as start and length within it
// (length 0 when number is 0 or less or there are fewer words).
struct WordSlice {
  int start = 0;
  int length = 0;
};
WordSlice WordOf(std::span<const uint8_t> text, int number);
// dec: `value` in fixed notation with `decimals` (0 to 9) digits after the point, trailing
// zeros kept. Writes up to kDecimalTextMax bytes; returns the length.
inline constexpr int kDecimalTextMax = 64;
int FormatDecimals(double value, int decimals, char* out);

}  // namespace pixrun
