#include "pixrun/core/answer_match.h"

#include <algorithm>

namespace pixrun {

namespace {

constexpr int kNoStart = 999;

bool EndsSegment(char c) {
  return c == '&' || c == '@' || c == '!';
}

// Compares the segment at `pattern[from, to)` with the answer from position `at`. Returns
// whether it matches and, in `*end`, the answer position after the last character compared.
bool SegmentMatchesAt(std::string_view pattern, size_t from, size_t to, std::string_view answer,
                      size_t at, int allowed_misses, size_t* end) {
  int misses = 0;
  unsigned exchanged = 0;  // exclusive-or of the unequal pairs: 0 for two swapped characters
  // Past this many misses the segment cannot match here, whatever follows.
  const int most_misses = allowed_misses == 1 ? 2 : allowed_misses;
  size_t q = at;
  for (size_t i = from; i < to; ++i) {
    if (misses > most_misses) return false;
    char p = pattern[i];
    bool at_end = q >= answer.size();
    char a = at_end ? '\0' : answer[q];
    if (p == '*') {
      // Any one character; the end of the answer is not one.
      if (at_end) {
        ++misses;
        exchanged ^= static_cast<unsigned char>(p);
      } else {
        ++q;
      }
    } else if (p == '%') {
      if (q == 0) {
        if (a == ' ') ++q;  // the start: nothing, or the leading space
      } else if (at_end) {
        // the end of the answer: matches without consuming
      } else if (a == ' ') {
        ++q;
      } else {
        ++misses;
        exchanged ^= static_cast<unsigned char>(p) ^ static_cast<unsigned char>(a);
        ++q;
      }
    } else if (p != a) {
      ++misses;
      exchanged ^= static_cast<unsigned char>(p) ^ static_cast<unsigned char>(a);
      if (!at_end) ++q;
    } else {
      ++q;
    }
  }
  *end = q;
  return misses <= allowed_misses || (allowed_misses == 1 && misses == 2 && exchanged == 0);
}

}  // namespace

MatchResult MatchAnswer(std::string_view pattern, std::string_view answer, bool tolerant) {
  MatchResult result;
  while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
  if (pattern.empty()) {
    result.matched = answer.empty();
    return result;
  }
  size_t i = 0;
  if (pattern[0] == '^') {
    result.inverted = true;
    ++i;
  }
  int allowed_misses = tolerant ? 1 : 0;
  int alternative = 0;
  while (i <= pattern.size()) {
    ++alternative;
    int start = kNoStart;
    size_t length_end = 0;
    size_t search_from = 0;
    bool alternative_matched = false;
    for (;;) {
      size_t segment_end = i;
      while (segment_end < pattern.size() && !EndsSegment(pattern[segment_end])) ++segment_end;
      char ender = segment_end < pattern.size() ? pattern[segment_end] : '\0';
      bool found = false;
      size_t end = 0;
      // A start position at the end of the answer is not tried.
      for (size_t at = search_from; at < answer.size(); ++at) {
        if (SegmentMatchesAt(pattern, i, segment_end, answer, at, allowed_misses, &end)) {
          start = std::min(start, static_cast<int>(at) + 1);
          length_end = std::max(length_end, end);
          found = true;
          break;
        }
      }
      i = segment_end + 1;
      if (!found) {
        // The alternative fails: go on after the next "!".
        if (ender != '!') {
          while (i < pattern.size() && pattern[i] != '!') ++i;
          ++i;
        }
        break;
      }
      if (ender == '\0' || ender == '!') {
        alternative_matched = true;
        break;
      }
      search_from = ender == '&' ? end : 0;
    }
    if (alternative_matched) {
      result.matched = !result.inverted;
      result.alternative = alternative;
      result.start = start;
      result.length = static_cast<int>(length_end) - (start - 1);
      return result;
    }
  }
  result.matched = result.inverted;
  return result;
}

}  // namespace pixrun
