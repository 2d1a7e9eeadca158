// The matching of an answer against an M pattern, called directly: alternatives,
// segments searched after each other or from the start again, wildcards, and the
// one-character tolerance of MS.
#include <gtest/gtest.h>

#include "pixrun/core/answer_match.h"

namespace pixrun {
namespace {

struct MatchCase {
  const char* name;
  const char* pattern;
  const char* answer;
  bool tolerant;
  bool matched;
  int alternative;  // %n
  int start;        // %m
  int length;       // %l
};

std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  return out << c.name;
}

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, GivesFlagAndPosition) {
  const MatchCase& c = GetParam();
  MatchResult r = MatchAnswer(c.pattern, c.answer, c.tolerant);
  EXPECT_EQ(r.matched, c.matched);
  EXPECT_EQ(r.alternative, c.alternative);
  EXPECT_EQ(r.start, c.start);
  EXPECT_EQ(r.length, c.length);
}

const MatchCase kMatchCases[] = {
    // A word anywhere in the answer.
    {"WordInside", "cat", "the black cat", false, true, 1, 11, 3},
    {"WordAtStart", "the", "the black cat", false, true, 1, 1, 3},
    {"FirstOccurrenceWins", "a", "banana", false, true, 1, 2, 1},
    {"CaseSensitive", "Cat", "the black cat", false, false, 0, 0, 0},
    {"TrailingSpacesOfPatternIgnored", "cat   ", "the black cat", false, true, 1, 11, 3},
    {"AnswerShorterThanPattern", "cats", "cat", false, false, 0, 0, 0},
    // Spaces as word edges.
    {"PercentAroundWord", "%cat%", "the black cat", false, true, 1, 10, 4},
    {"PercentAtStartMatchesNothing", "%the", "the black cat", false, true, 1, 1, 3},
    {"PercentAtStartTakesLeadingSpace", "%the", " the cat", false, true, 1, 1, 4},
    {"PercentNeedsSpaceInside", "%lack", "the black cat", false, false, 0, 0, 0},
    {"PercentAtEndMatchesEnd", "cat%", "cat", false, true, 1, 1, 3},
    {"PercentKeepsWordApart", "%cat%", "the cats", false, false, 0, 0, 0},
    // Any one character.
    {"StarMatchesOneCharacter", "c*t", "the cot", false, true, 1, 5, 3},
    {"StarIsNotTheEnd", "ca*", "ca", false, false, 0, 0, 0},
    // Alternatives.
    {"SecondAlternative", "dog!cat", "the black cat", false, true, 2, 11, 3},
    {"ThirdAlternativeAfterFailedSegments", "dog&cat!x&y!black", "the black cat", false, true, 3, 5,
     5},
    {"NoAlternative", "dog!cow", "the black cat", false, false, 0, 0, 0},
    {"EmptyLastAlternativeMatchesAnyAnswer", "dog!", "cat", false, true, 2, 1, 0},
    // Segments: & searches on after the match, @ from the start again.
    {"AndInOrder", "black&cat", "the black cat", false, true, 1, 5, 9},
    {"AndOutOfOrder", "cat&black", "the black cat", false, false, 0, 0, 0},
    {"AtFromStart", "cat@black", "the black cat", false, true, 1, 5, 9},
    {"AndAfterEndOfAnswer", "cat&x", "cat", false, false, 0, 0, 0},
    // Inversion.
    {"InvertedNoMatchIsMatch", "^dog", "the black cat", false, true, 0, 0, 0},
    {"InvertedMatchIsNoMatch", "^cat", "the black cat", false, false, 1, 11, 3},
    // Empty pattern and empty answer.
    {"EmptyPatternEmptyAnswer", "", "", false, true, 0, 0, 0},
    {"EmptyPatternTypedAnswer", "", "x", false, false, 0, 0, 0},
    {"SpacesOnlyPatternIsEmpty", "   ", "", false, true, 0, 0, 0},
    {"WordAgainstEmptyAnswer", "cat", "", false, false, 0, 0, 0},
    {"InvertedAgainstEmptyAnswer", "^cat", "", false, true, 0, 0, 0},
    // Tolerance (MS): one miss, or two exchanged characters.
    {"ToleranceExchanged", "cta", "cat", true, true, 1, 1, 3},
    {"ToleranceOneMiss", "cbt", "cat", true, true, 1, 1, 3},
    {"NoToleranceNoMiss", "cbt", "cat", false, false, 0, 0, 0},
    {"ToleranceTwoMissesNotExchanged", "cbb", "cat", true, false, 0, 0, 0},
    {"ToleranceMissingLastCharacter", "cats", "cat", true, true, 1, 1, 3},
    {"ToleranceExchangedNotNeighbours", "tac", "cat", true, true, 1, 1, 3},
    {"ToleranceThreeMisses", "dog", "cat", true, false, 0, 0, 0},
    // Two misses early on still match when they turn out exchanged; a third ends it.
    {"ToleranceExchangedBeforeTheRest", "ctas on the mat", "cats on the mat", true, true, 1, 1, 15},
    {"ToleranceThirdMissEndsTheSegment", "ctbs", "cats", true, false, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Patterns, Matching, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pixrun
