// The tutorial's population of 32 numbered boxes and the five ways it samples 8 of them:
// plain functions on the boxes and a random generator, so the rules can be checked
// without a screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "morv/base/random.h"

namespace morv {

inline constexpr int kBoxCount = 32;
inline constexpr int kSampleSize = 8;
inline constexpr int kBoxColumns = 8;
inline constexpr int kMethodCount = 5;

struct Box {
  uint8_t value = 0;   // 24, 32, ..., 64
  bool taken = false;  // already in the sample being drawn
};

// Boxes 1..32 (index 0 unused, so a box's number is its index).
using BoxPopulation = std::array<Box, kBoxCount + 1>;
// The 8 selected box numbers in order of selection (index 0 unused).
using SampleBoxList = std::array<uint8_t, kSampleSize + 1>;

// The selection methods, numbered as the tutorial's menu items.
enum SampleMethod : int {
  kSimpleRandom = 1,
  kSystematicMethod = 2,
  kReplicatedSystematic = 3,
  kStratified = 4,
  kThinZone = 5,
};

// How the unselected boxes are coloured: plain, two strata or four zones.
enum BoxColouring : int { kPlainColouring = 0, kTwoStrata = 2, kFourZones = 4 };
// The method's colouring of the boxes (0 for methods 1 to 3, 2 for 4, 4 for 5).
int MethodColouring(int method);

// New values for every box, 8 x (3 + Random(6)), and every box untaken.
void NewBoxValues(BoxPopulation& boxes, UniformRandom& random);

// Draws the method's sample of 8 into `sample`, marking the boxes taken. Unknown methods
// leave everything as it was.
void SelectSampleBoxes(int method, BoxPopulation& boxes, SampleBoxList& sample,
                       UniformRandom& random);

// The mark a sample member k (1..8) is drawn with: 1 for the first part of the sample
// (or replicate 1), 2 for the second part (replicate 2).
int MemberMark(int method, int k);

// Whole-number averages, the fraction dropped: of all 32 boxes, and of the 8 sampled.
int PopulationAverage(const BoxPopulation& boxes);
int SampleAverage(const BoxPopulation& boxes, const SampleBoxList& sample);

// How many different samples the method can draw, as the tutorial writes it.
std::string_view PossibleSamples(int method);

// ---- Box geometry and looks
struct BoxCorner {
  int x = 0;
  int y = 0;
};
// Top-left corner of box c's front face, relative to area 5 (the face is 40 x 35).
BoxCorner BoxPosition(int c);
inline constexpr int kBoxFaceWidth = 40;
inline constexpr int kBoxFaceHeight = 35;
inline constexpr int kBoxDepth = 8;

struct BoxFill {
  int colour = 0;   // on a colour display, solid
  int pattern = 0;  // on a monochrome display
  bool operator==(const BoxFill&) const = default;
};
// The fill of box c with the given mark (0 normal, 1, 2) and colouring (0, 2, 4).
BoxFill BoxFillFor(int c, int mark, int colouring);

// The three notes of box c's animation, in Hz: entries k, k + 2 and k + 4 of the note
// table read row by row from octave 0's C, with k = (c mod 8) + 12 x (c div 8).
std::array<uint32_t, 3> BoxNotes(int c);

}  // namespace morv
