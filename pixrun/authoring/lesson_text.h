// What pixpack does to a lesson's plain text before scrambling it, and what it finds in
// the text that pixrun would read differently from an editor. pixrun reads code page 437
// bytes in lines ended by CR LF; a line ends at any byte below 32, TAB included, and the
// byte after that end is always skipped.
#pragma once

#include <cstdint>
#include <vector>

namespace pixrun {

// What preparing a text changed and what it found; line numbers count from 1, as an
// editor shows them.
struct TextNotes {
  bool byte_order_mark_dropped = false;
  int line_feeds_to_crlf = 0;
  int carriage_returns_to_crlf = 0;           // CR alone (old Macintosh editors)
  int utf8_to_cp437 = 0;                      // characters turned into code page 437
  std::vector<int> utf8_to_cp437_lines;       // the lines where they stand
  std::vector<int> utf8_without_cp437_lines;  // characters the PC has no code for (bytes kept)
  std::vector<int> cutting_tab_lines;         // a TAB ends the line with text still after it
};

// Unless `raw`: drops a leading UTF-8 byte-order mark, packs lone LFs and lone CRs as
// CR LF and, when
// the whole text is UTF-8 with characters beyond ASCII, turns those into their code page
// 437 codes. Raw or not, it finds the TABs that cut lines (without changing them).
TextNotes PrepareLessonText(std::vector<uint8_t>& bytes, bool raw);

}  // namespace pixrun
