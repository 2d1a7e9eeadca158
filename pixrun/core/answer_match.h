// Matching a typed answer against the pattern of an M statement:
//
//   pattern     := [ "^" ] alternative { "!" alternative }      "^" inverts the result
//   alternative := segment { ( "&" | "@" ) segment }
//   segment     := { character }
//   character   := "*"          any one character of the answer
//                | "%"          a space; at the answer's start it also matches nothing (or
//                               the leading space), at its end the end
//                | other        itself (case-sensitive)
//
// Each segment is searched from left to right; the segment after "&" is searched from the
// end of the one before it, the segment after "@" from the answer's start again. With
// tolerance a segment may miss one character, or two exchanged characters. Trailing
// spaces of the pattern are not part of it; an empty pattern matches an empty answer.
#pragma once

#include <string_view>

namespace pixrun {

struct MatchResult {
  bool matched = false;   // after "^" is applied
  bool inverted = false;  // the pattern began with "^"
  int alternative = 0;    // %n: number of the alternative that matched (1-based), else 0
  int start = 0;          // %m: 1-based position of the match in the answer, else 0
  int length = 0;         // %l: length of the matched part, else 0
};

// `tolerant` is modifier S of the statement.
MatchResult MatchAnswer(std::string_view pattern, std::string_view answer, bool tolerant);

}  // namespace pixrun
