/*
 * Holds the rules of the box tutorial apart from any drawing. NewBoxValues fills the boxes and
 * clears their taken flags, SelectSampleBoxes then draws a sample and sets those flags, and the
 * averages read the result. The remaining functions map a method, sample member or box number to
 * its mark, place, fill or notes. Randomness comes from the generator passed in, so the same
 * generator state gives the same sample.
 */
#include "morv/design/box_population.h"

#include "morv/sound/music.h"

namespace morv {
namespace {

// A whole number 0..n-1.
int Random(UniformRandom& random, int n) {
  return static_cast<int>(random.Below(static_cast<uint32_t>(n)));
}

void Take(BoxPopulation& boxes, SampleBoxList& sample, int k, int box) {
  boxes[box].taken = true;
  sample[k] = static_cast<uint8_t>(box);
}

// A box first + Random(span), drawn again while it is taken.
int UntakenBox(const BoxPopulation& boxes, UniformRandom& random, int first, int span) {
  // At least one box of the range must be untaken, or the loop would not end. The methods here
  // leave room: even the eighth simple random draw has 25 free boxes.
  int box = 0;
  do {
    box = first + Random(random, span);
  } while (boxes[box].taken);
  return box;
}

// Four boxes start, start + step, start + 2 step, start + 3 step into members from..from+3.
void TakeEvery(BoxPopulation& boxes, SampleBoxList& sample, int from, int start, int step,
               int count) {
  for (int i = 0; i < count; ++i) Take(boxes, sample, from + i, start + step * i);
}

}  // namespace

int MethodColouring(int method) {
  switch (method) {
    case kStratified:
      return kTwoStrata;
    case kThinZone:
      return kFourZones;
    default:
      return kPlainColouring;
  }
}

void NewBoxValues(BoxPopulation& boxes, UniformRandom& random) {
  for (int c = 1; c <= kBoxCount; ++c) {
    // Random gives 0..5, so the values are the multiples of 8 from 24 to 64.
    boxes[c].value = static_cast<uint8_t>(8 * (3 + Random(random, 6)));
    boxes[c].taken = false;
  }
}

// The taken flags are not cleared here, so NewBoxValues has to run before each draw; flags left
// from an earlier sample would shut out its boxes.
void SelectSampleBoxes(int method, BoxPopulation& boxes, SampleBoxList& sample,
                       UniformRandom& random) {
  switch (method) {
    case kSimpleRandom:
      for (int k = 1; k <= kSampleSize; ++k) {
        Take(boxes, sample, k, UntakenBox(boxes, random, 1, kBoxCount));
      }
      break;
    case kSystematicMethod:
      // Interval 32 / 8 = 4 from a random start 1..4.
      TakeEvery(boxes, sample, 1, 1 + Random(random, 4), 4, kSampleSize);
      break;
    case kReplicatedSystematic: {
      // Two replicates of 4 with interval 8; the second start differs from the first.
      const int a = 1 + Random(random, 8);
      TakeEvery(boxes, sample, 1, a, 8, 4);
      // Of boxes 1..8 only a is taken at this point, so the check excludes just that start. With a
      // = 3 the first replicate is 3, 11, 19, 27.
      const int b = UntakenBox(boxes, random, 1, 8);
      TakeEvery(boxes, sample, 5, b, 8, 4);
      break;
    }
    case kStratified:
      // Four from boxes 1..16, then four from 17..32.
      for (int k = 1; k <= 4; ++k) Take(boxes, sample, k, UntakenBox(boxes, random, 1, 16));
      for (int k = 5; k <= 8; ++k) Take(boxes, sample, k, UntakenBox(boxes, random, 17, 16));
      break;
    case kThinZone:
      // Two different boxes from each row of the grid.
      for (int zone = 1; zone <= 4; ++zone) {
        // Zone 2 starts at box 9 and covers 9..16. Its first draw needs no check, as nothing in
        // the zone is taken yet.
        const int first = 8 * zone - 7;
        Take(boxes, sample, 2 * zone - 1, first + Random(random, 8));
        Take(boxes, sample, 2 * zone, UntakenBox(boxes, random, first, 8));
      }
      break;
    default:
      break;
  }
}

int MemberMark(int method, int k) {
  switch (method) {
    case kReplicatedSystematic:
    case kStratified:
      return k <= 4 ? 1 : 2;
    case kThinZone:
      return k % 2 == 1 ? 1 : 2;
    default:
      return 1;
  }
}

int PopulationAverage(const BoxPopulation& boxes) {
  int sum = 0;
  for (int c = 1; c <= kBoxCount; ++c) sum += boxes[c].value;
  return sum / kBoxCount;
}

int SampleAverage(const BoxPopulation& boxes, const SampleBoxList& sample) {
  int sum = 0;
  for (int k = 1; k <= kSampleSize; ++k) {
    // Entries still 0 add nothing, but the divisor stays 8, so a list not yet filled averages 0.
    if (sample[k] >= 1 && sample[k] <= kBoxCount) sum += boxes[sample[k]].value;
  }
  return sum / kSampleSize;
}

// The figures are C(32,8), the 4 starts, 8 x 7 ordered pairs of starts, C(16,4) squared, and 56 to
// the fourth power for an ordered pair in each zone.
std::string_view PossibleSamples(int method) {
  switch (method) {
    case kSimpleRandom:
      return "10,518,300";
    case kSystematicMethod:
      return "4";
    case kReplicatedSystematic:
      return "56";
    case kStratified:
      return "3,312,400";
    case kThinZone:
      return "9,834,496";
    default:
      return "";
  }
}

BoxCorner BoxPosition(int c) {
  const int column = (c - 1) % kBoxColumns;
  const int row = (c - 1) / kBoxColumns;
  // Box 10 is in column 1 of row 1, both counted from 0, so its corner is (70, 77).
  return BoxCorner{20 + 50 * column, 25 + 52 * row};
}

BoxFill BoxFillFor(int c, int mark, int colouring) {
  // A mark takes precedence over the colouring, so sampled boxes stand out in every zone or
  // stratum.
  if (mark == 1) return {4, 3};
  if (mark == 2) return {2, 8};
  if (colouring == kTwoStrata) return c <= 16 ? BoxFill{7, 0} : BoxFill{8, 10};
  if (colouring == kFourZones) {
    if (c <= 8) return {7, 0};
    if (c <= 16) return {8, 10};
    if (c <= 24) return {9, 11};
    return {12, 9};
  }
  return {3, 0};
}

std::array<uint32_t, 3> BoxNotes(int c) {
  const int k = c % 8 + 12 * (c / 8);
  std::array<uint32_t, 3> notes{};
  for (int i = 0; i < 3; ++i) {
    // Entries count from 1, hence the - 1 before dividing. Box 8 has k = 12: entries 12, 14 and 16
    // are note 12 of octave 0 and notes 2 and 4 of octave 1. Box 32 reaches entry 52, in octave 4.
    const int entry = k + 2 * i;  // 1 = octave 0's C
    notes[i] = NoteFrequency((entry - 1) / 12, (entry - 1) % 12 + 1);
  }
  return notes;
}

}  // namespace morv
