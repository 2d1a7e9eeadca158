// The box population and the five selection rules, called directly with seeded
// generators: which boxes each method may take, their marks and colours, the averages,
// the box grid and the notes of the animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "morv/design/box_drawing.h"
#include "morv/design/box_population.h"
#include "morv/design/design_texts.h"
#include "morv/sound/music.h"

namespace morv {
namespace {

// Checks the sampling rules without a screen, by repeating each draw over many seeds and testing
// what must hold for every result. DrawWithSeed fills a population and selects from it with one
// generator, so a seed fixes both the values and the sample. Members turns part of a sample into a
// set for comparison, and FindSample searches the seeds for a sample with given starts. The
// remaining tests compare averages, positions, fills, notes and texts with fixed values.
constexpr int kSeeds = 300;

struct Drawn {
  BoxPopulation boxes{};
  // Entry 0 is unused; the members are entries 1 to 8, in the order the method takes them.
  SampleBoxList sample{};
};

Drawn DrawWithSeed(int method, uint64_t seed) {
  UniformRandom random(seed);
  Drawn drawn;
  // The values are drawn first, so the selection depends on how many numbers they use up. Swapping
  // the two calls would give other samples for the same seeds.
  NewBoxValues(drawn.boxes, random);
  SelectSampleBoxes(method, drawn.boxes, drawn.sample, random);
  return drawn;
}

// Both ends are included. A repeated box collapses in the set, so a size below to - from + 1
// reveals a duplicate.
std::set<int> Members(const SampleBoxList& sample, int from, int to) {
  std::set<int> members;
  for (int k = from; k <= to; ++k) members.insert(sample[k]);
  return members;
}

// The seed that makes the method's sample begin with these members, if one is found.
std::optional<Drawn> FindSample(int method, const std::vector<int>& first_members) {
  // Searching avoids tying a test to one seed. Two different starts out of 8 make 56 ordered
  // pairs, so 2000 seeds leave ample room to meet a given one.
  for (uint64_t seed = 0; seed < 2000; ++seed) {
    Drawn drawn = DrawWithSeed(method, seed);
    bool match = true;
    for (size_t i = 0; i < first_members.size(); ++i) {
      const size_t k = i == 0 ? 1 : 5;  // a and b: members 1 and 5
      match = match && drawn.sample[k] == first_members[i];
    }
    if (match) return drawn;
  }
  return std::nullopt;
}

TEST(BoxValues, AreMultiplesOf8From24To64AndEveryValueComes) {
  std::set<int> seen;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    UniformRandom random(seed);
    BoxPopulation boxes{};
    // Set beforehand so that the check on the flags has something to clear.
    boxes[5].taken = true;
    NewBoxValues(boxes, random);
    for (int c = 1; c <= kBoxCount; ++c) {
      EXPECT_EQ(boxes[c].value % 8, 0);
      EXPECT_GE(boxes[c].value, 24);
      EXPECT_LE(boxes[c].value, 64);
      EXPECT_FALSE(boxes[c].taken) << "new values clear the taken flags";
      seen.insert(boxes[c].value);
    }
  }
  // The 20 seeds give 640 values, enough for all six to turn up.
  EXPECT_EQ(seen, (std::set<int>{24, 32, 40, 48, 56, 64}));
}

TEST(SelectSampleBoxes, EveryMethodTakesEightDifferentBoxesAndMarksThemTaken) {
  for (int method = 1; method <= kMethodCount; ++method) {
    for (uint64_t seed = 0; seed < kSeeds; ++seed) {
      const Drawn drawn = DrawWithSeed(method, seed);
      const std::set<int> members = Members(drawn.sample, 1, 8);
      ASSERT_EQ(members.size(), 8u) << "method " << method << " seed " << seed;
      for (int c = 1; c <= kBoxCount; ++c) {
        // The flag must hold for members and be absent from the other 24 boxes.
        EXPECT_EQ(drawn.boxes[c].taken, members.count(c) == 1) << "box " << c;
      }
    }
  }
}

TEST(SelectSampleBoxes, SystematicTakesEveryFourthBoxFromAStartOf1To4) {
  std::set<int> starts;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const Drawn drawn = DrawWithSeed(kSystematicMethod, seed);
    const int s = drawn.sample[1];
    starts.insert(s);
    // With start 4 the last member is 4 + 4 x 7 = 32, the last box, so no start runs past the
    // population.
    for (int k = 1; k <= kSampleSize; ++k) EXPECT_EQ(drawn.sample[k], s + 4 * (k - 1));
  }
  EXPECT_EQ(starts, (std::set<int>{1, 2, 3, 4}));

  const std::optional<Drawn> start3 = FindSample(kSystematicMethod, {3});
  ASSERT_TRUE(start3);
  EXPECT_EQ(Members(start3->sample, 1, 8), (std::set<int>{3, 7, 11, 15, 19, 23, 27, 31}));
}

TEST(SelectSampleBoxes, ReplicatedSystematicHasTwoReplicatesOfInterval8WithDifferentStarts) {
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const Drawn drawn = DrawWithSeed(kReplicatedSystematic, seed);
    const int a = drawn.sample[1], b = drawn.sample[5];
    // Equal starts would make both replicates the same four boxes.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a >= 1 && a <= 8 && b >= 1 && b <= 8);
    for (int i = 0; i < 4; ++i) {
      // The highest start, 8, ends at 8 + 8 x 3 = 32.
      EXPECT_EQ(drawn.sample[1 + i], a + 8 * i);
      EXPECT_EQ(drawn.sample[5 + i], b + 8 * i);
      EXPECT_EQ(MemberMark(kReplicatedSystematic, 1 + i), 1) << "the first replicate is red";
      EXPECT_EQ(MemberMark(kReplicatedSystematic, 5 + i), 2) << "the second is green";
    }
  }
  const std::optional<Drawn> a5b2 = FindSample(kReplicatedSystematic, {5, 2});
  ASSERT_TRUE(a5b2);
  EXPECT_EQ(Members(a5b2->sample, 1, 4), (std::set<int>{5, 13, 21, 29}));
  EXPECT_EQ(Members(a5b2->sample, 5, 8), (std::set<int>{2, 10, 18, 26}));
}

TEST(SelectSampleBoxes, StratifiedTakesFourFromEachHalf) {
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const Drawn drawn = DrawWithSeed(kStratified, seed);
    // The halves are boxes 1 to 16 and 17 to 32; members 1 to 4 come from the first, 5 to 8 from
    // the second.
    for (int k = 1; k <= 4; ++k) EXPECT_LE(drawn.sample[k], 16);
    for (int k = 5; k <= 8; ++k) EXPECT_GE(drawn.sample[k], 17);
  }
  EXPECT_EQ(MemberMark(kStratified, 4), 1);
  EXPECT_EQ(MemberMark(kStratified, 5), 2);
  EXPECT_EQ(MethodColouring(kStratified), kTwoStrata);
}

TEST(SelectSampleBoxes, ThinZoneTakesTwoDifferentBoxesFromEachRowFirstRedThenGreen) {
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const Drawn drawn = DrawWithSeed(kThinZone, seed);
    for (int zone = 1; zone <= 4; ++zone) {
      // Zone 3, for example, owns members 5 and 6.
      const int first = drawn.sample[2 * zone - 1], second = drawn.sample[2 * zone];
      EXPECT_NE(first, second);
      // Integer division turns a box into its row: box 17 gives 16 / 8 + 1 = 3, box 16 gives 15 /
      // 8 + 1 = 2.
      for (int box : {first, second}) EXPECT_EQ((box - 1) / 8 + 1, zone) << "box " << box;
      EXPECT_EQ(MemberMark(kThinZone, 2 * zone - 1), 1);
      EXPECT_EQ(MemberMark(kThinZone, 2 * zone), 2);
    }
  }
  EXPECT_EQ(MethodColouring(kThinZone), kFourZones);
}

TEST(SelectSampleBoxes, SimpleRandomReachesEveryBoxAndAnUnknownMethodTakesNothing) {
  std::set<int> seen;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const Drawn drawn = DrawWithSeed(kSimpleRandom, seed);
    for (int k = 1; k <= 8; ++k) seen.insert(drawn.sample[k]);
    EXPECT_EQ(MemberMark(kSimpleRandom, 8), 1);
  }
  // 300 samples of 8 make 2,400 picks, so a box that could not be reached would stand out.
  EXPECT_EQ(seen.size(), 32u);
  EXPECT_EQ(MethodColouring(kSimpleRandom), kPlainColouring);
  EXPECT_EQ(MethodColouring(kSystematicMethod), kPlainColouring);
  EXPECT_EQ(MethodColouring(kReplicatedSystematic), kPlainColouring);

  // The methods end at 5. For 6 the sample keeps the zeros it was initialised with.
  const Drawn none = DrawWithSeed(6, 1);
  EXPECT_EQ(none.sample, SampleBoxList{});
}

TEST(Averages, DropTheFraction) {
  // given 32 values summing to 1,400 (20 of 40, 11 of 48 and one of 72)
  BoxPopulation boxes{};
  for (int c = 1; c <= 20; ++c) boxes[c].value = 40;
  for (int c = 21; c <= 31; ++c) boxes[c].value = 48;
  boxes[32].value = 72;
  // then 1,400 div 32 = 43 (43.75 cut)
  EXPECT_EQ(PopulationAverage(boxes), 43);
  // and the sample's 8 values 40 x 5 + 48 x 3 = 344 give 43 (43.0), 7 x 40 + 72 = 352 gives 44
  SampleBoxList sample = {0, 1, 2, 3, 4, 5, 21, 22, 23};
  EXPECT_EQ(SampleAverage(boxes, sample), 43);
  sample = {0, 1, 2, 3, 4, 5, 6, 7, 32};
  EXPECT_EQ(SampleAverage(boxes, sample), 44);
  boxes[32].value = 69;  // 7 x 40 + 69 = 349: 43.625 is cut to 43
  EXPECT_EQ(SampleAverage(boxes, sample), 43);
}

// The counts follow from the rules: 8 of 32 boxes; 4 starts; 8 x 7 ordered pairs of starts; 4 of
// 16 in each half, 1,820 x 1,820; and an ordered pair from each of four rows, 56 x 56 x 56 x 56.
TEST(PossibleSamples, AsTheTutorialWritesThem) {
  EXPECT_EQ(PossibleSamples(1), "10,518,300");
  EXPECT_EQ(PossibleSamples(2), "4");
  EXPECT_EQ(PossibleSamples(3), "56");
  EXPECT_EQ(PossibleSamples(4), "3,312,400");
  EXPECT_EQ(PossibleSamples(5), "9,834,496");
  EXPECT_EQ(PossibleSamples(6), "");
}

TEST(BoxGeometry, AnEightByFourGridFiftyPixelsAcrossAndFiftyTwoDown) {
  struct Case {
    int c, x, y;
  };
  // Box 32 is in column 7 and row 3, both counted from 0: x = 20 + 7 x 50 = 370 and y = 25 + 3 x
  // 52 = 181.
  for (const Case& c : {Case{1, 20, 25}, Case{2, 70, 25}, Case{8, 370, 25}, Case{9, 20, 77},
                        Case{17, 20, 129}, Case{32, 370, 181}}) {
    EXPECT_EQ(BoxPosition(c.c).x, c.x) << "box " << c.c;
    EXPECT_EQ(BoxPosition(c.c).y, c.y) << "box " << c.c;
  }
}

TEST(BoxFill, ColoursAndMonochromePatternsByMarkColouringAndBox) {
  struct Case {
    int c, mark, colouring;
    BoxFill fill;
  };
  // The fill holds the colour first and the monochrome pattern second. Boxes 1 and 30 get the same
  // {4, 3} from mark 1 although their colourings differ.
  const Case cases[] = {
      {1, 1, 0, {4, 3}},   {30, 1, 4, {4, 3}},  {17, 2, 2, {2, 8}},  {5, 0, 0, {3, 0}},
      {16, 0, 2, {7, 0}},  {17, 0, 2, {8, 10}}, {8, 0, 4, {7, 0}},   {9, 0, 4, {8, 10}},
      {24, 0, 4, {9, 11}}, {25, 0, 4, {12, 9}}, {32, 0, 4, {12, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxFillFor(c.c, c.mark, c.colouring), c.fill)
        << "box " << c.c << " mark " << c.mark << " colouring " << c.colouring;
  }
}

TEST(BoxNotes, EntriesKKPlus2AndKPlus4OfTheNoteTable) {
  EXPECT_EQ(BoxNotes(1), (std::array<uint32_t, 3>{65, 73, 82}));
  EXPECT_EQ(BoxNotes(9), (std::array<uint32_t, 3>{131, 147, 165}));
  // Box 8: k = 0 + 12, octave 0's B, then octave 1's C# and D#.
  EXPECT_EQ(BoxNotes(8), (std::array<uint32_t, 3>{NoteFrequency(0, 12), NoteFrequency(1, 2),
                                                  NoteFrequency(1, 4)}));
  // The highest box matters most here: the note table has to reach its k + 4.
  for (int c = 1; c <= kBoxCount; ++c) {
    for (uint32_t note : BoxNotes(c)) EXPECT_GT(note, 0u) << "box " << c;
  }
}

TEST(PanelTexts, ResultRowsAndFixedLines) {
  // The three numbers are right-aligned in widths of 3, 9 and 9, so one and two digits end in the
  // same column.
  EXPECT_EQ(ResultRowText(1, 3, 24), "  1        3       24");
  EXPECT_EQ(ResultRowText(8, 31, 64), "  8       31       64");
  ASSERT_EQ(PanelIntroduction().size(), 16u);
  EXPECT_EQ(PanelIntroduction()[1], "         \xC4\xC4\xC4\xC4\xC4");
  ASSERT_EQ(ResultsHeader().size(), 3u);
  EXPECT_EQ(ResultsHeader()[2], "Case  Box Num  Box Value");
  for (int m = 1; m <= kMethodCount; ++m) {
    EXPECT_EQ(MethodText(m).size(), 6u);
    ASSERT_EQ(MethodPage(m).size(), 20u);
    // The limit counts characters of one page line.
    for (std::string_view line : MethodPage(m)) EXPECT_LE(line.size(), 77u) << line;
  }
  EXPECT_TRUE(MethodPage(6).empty()) << "there is no page for item 6";
}

}  // namespace
}  // namespace morv
