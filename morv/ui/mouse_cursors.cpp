// The nineteen cursor shapes. Each is drawn as 16 rows of 16 characters:
// '.' leaves the screen as it is, 'B' is black, 'W' is white; every figure is white
// with a black outline. Shapes that are another turned or mirrored are made so.
#include <array>
#include <string_view>

#include "morv/ui/mouse.h"

namespace morv {
namespace {

using Art = std::array<std::string_view, 16>;

// A figure with its hot spot as column and row counted from the grid's top-left character; FromArt
// turns it into masks.
struct ArtShape {
  Art rows;
  int hot_x, hot_y;
};

// The hot spot at -1, -1 lies just outside the grid, so the arrow's tip at column 0, row 0 is one
// pixel right of it and one below.
constexpr ArtShape kArrowUpLeft = {
    {"B...............", "BB..............", "BWB.............", "BWWB............",
     "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
     "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
     "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........"},
    -1,
    -1};

// The tip is at column 5, row 0, and the shaft reaches row 15. MakeShapes relies on that full
// height: flipped, the tip lands on row 15 and the hot spot becomes 5, 15.
constexpr ArtShape kArrowUp = {
    {".....B..........", "....BWB.........", "...BWWWB........", "..BWWWWWB.......",
     ".BWWWWWWWB......", "BWWWWWWWWWB.....", "BBBBWWWBBBB.....", "...BWWWB........",
     "...BWWWB........", "...BWWWB........", "...BWWWB........", "...BWWWB........",
     "...BWWWB........", "...BWWWB........", "...BWWWB........", "...BBBBB........"},
    5,
    0};

// Row 3 fills all 16 columns with the tip at column 0, so mirroring puts the tip at column 15 and
// the hot spot at 15, 3.
constexpr ArtShape kArrowLeft = {
    {"...B............", "..BWB...........", ".BWWBBBBBBBBBBBB", "BWWWWWWWWWWWWWWB",
     ".BWWBBBBBBBBBBBB", "..BWB...........", "...B............", "................",
     "................", "................", "................", "................",
     "................", "................", "................", "................"},
    0,
    3};

// The hot spot is the notch where the two strokes meet on row 11, not the lowest point on row 14.
constexpr ArtShape kCheckMark = {
    {"................", "................", "..............B.", ".............BWB",
     "............BWWB", "...........BWWB.", "..........BWWB..", ".B.......BWWB...",
     "BWB.....BWWB....", "BWWB...BWWB.....", ".BWWB.BWWB......", "..BWWBWWB.......",
     "...BWWWB........", "....BWB.........", ".....B..........", "................"},
    5,
    11};

// The hot spot is the fingertip. Columns 14 and 15 are empty in every row, which leaves room for
// the two-row shift when MakeShapes turns the hand; a figure using them would be cut off.
constexpr ArtShape kHandUp = {
    {"....BB..........", "...BWWB.........", "...BWWB.........", "...BWWB.........",
     "...BWWBBB.......", "...BWWBWWBB.....", "...BWWBWWBWBB...", "BB.BWWBWWBWBWB..",
     "BWBBWWWWWWWWWB..", "BWWBWWWWWWWWWB..", ".BWWWWWWWWWWWB..", "..BWWWWWWWWWWB..",
     "..BWWWWWWWWWB...", "...BWWWWWWWWB...", "....BWWWWWWB....", "....BBBBBBBB...."},
    5,
    0};

// The hot spot is in the palm, not on a fingertip.
constexpr ArtShape kOpenHand = {
    {"....B..B........", ".B.BWBBWB.B.....", "BWBBWBBWBBWB....", "BWBBWBBWBBWB....",
     "BWBBWBBWBBWB....", "BWBBWBBWBBWB.B..", "BWWWWWWWWWWBBWB.", "BWWWWWWWWWWBWWB.",
     "BWWWWWWWWWWWWB..", "BWWWWWWWWWWWB...", "BWWWWWWWWWWWB...", ".BWWWWWWWWWB....",
     "..BWWWWWWWB.....", "...BWWWWWB......", "...BWWWWWB......", "...BBBBBBB......"},
    7,
    7};

// The hot spot is the one white pixel of the waist, the middle of a 15 x 15 figure.
constexpr ArtShape kHourglass = {
    {"BBBBBBBBBBBBBBB.", "BWWWWWWWWWWWWWB.", ".BWWWWWWWWWWWB..", "..BWWWWWWWWWB...",
     "...BWWWWWWWB....", "....BWWWWWB.....", ".....BWWWB......", "......BWB.......",
     ".....BWWWB......", "....BWWWWWB.....", "...BWWWWWWWB....", "..BWWWWWWWWWB...",
     ".BWWWWWWWWWWWB..", "BWWWWWWWWWWWWWB.", "BBBBBBBBBBBBBBB.", "................"},
    7,
    7};

// The strokes cross at column 7, row 4; the rows from 9 down stay empty.
constexpr ArtShape kDiagonalCross = {
    {"..BBB.....BBB...", "..BWWB...BWWB...", "...BWWB.BWWB....", "....BWWBWWB.....",
     ".....BWWWB......", "....BWWBWWB.....", "...BWWB.BWWB....", "..BWWB...BWWB...",
     "..BBB.....BBB...", "................", "................", "................",
     "................", "................", "................", "................"},
    7,
    4};

constexpr ArtShape kPlus = {
    {"......BBB.......", "......BWB.......", "......BWB.......", "..BBBBBWBBBBB...",
     "..BWWWWWWWWWB...", "..BBBBBWBBBBB...", "......BWB.......", "......BWB.......",
     "......BBB.......", "................", "................", "................",
     "................", "................", "................", "................"},
    7,
    4};

// The inside is '.', so the screen around the hot spot shows through. The outline spans columns 1
// to 13 and rows 2 to 14, hence the middle at 7, 8.
constexpr ArtShape kHollowSquare = {
    {"................", "................", ".BBBBBBBBBBBBB..", ".BWWWWWWWWWWWB..",
     ".BWBBBBBBBBBWB..", ".BWB.......BWB..", ".BWB.......BWB..", ".BWB.......BWB..",
     ".BWB.......BWB..", ".BWB.......BWB..", ".BWB.......BWB..", ".BWB.......BWB..",
     ".BWBBBBBBBBBWB..", ".BWWWWWWWWWWWB..", ".BBBBBBBBBBBBB..", "................"},
    7,
    8};

// The pixel under the hot spot is black, with a white one directly above and below it.
constexpr ArtShape kThinCrossHair = {
    {"......BBB.......", "......BWB.......", "......BWB.......", "BBBBBBBWBBBBBBB.",
     "BWWWWWBBBWWWWWB.", "BBBBBBBWBBBBBBB.", "......BWB.......", "......BWB.......",
     "......BBB.......", "................", "................", "................",
     "................", "................", "................", "................"},
    7,
    4};

// The figure starts on row 1, so its middle row is 8, not 7.
constexpr ArtShape kCircleCrossHair = {
    {"................", "......BBB.......", "....BBBWBBB.....", "...BWWBWBWWB....",
     "..BWBBBWBBBWB...", ".BWB..BWB..BWB..", ".BWB..BWB..BWB..", "BBWBBBBWBBBBWBB.",
     "BWWWWWWWWWWWWWB.", "BBWBBBBWBBBBWBB.", ".BWB..BWB..BWB..", ".BWB..BWB..BWB..",
     "..BWBBBWBBBWB...", "...BWWBWBWWB....", "....BBBWBBB.....", "......BBB......."},
    7,
    8};

constexpr ArtShape kSquareCrossHair = {
    {"................", "......BBB.......", "BBBBBBBWBBBBBBB.", "BWWWWWBBBWWWWWB.",
     "BWBBBBBWBBBBBWB.", "BWB...BWB...BWB.", "BWB...BWB...BWB.", "BWBBBBBWBBBBBWB.",
     "BWWWWWWWWWWWWWB.", "BWBBBBBWBBBBBWB.", "BWB...BWB...BWB.", "BWB...BWB...BWB.",
     "BWBBBBBWBBBBBWB.", "BWWWWWBBBWWWWWB.", "BBBBBBBWBBBBBBB.", "......BBB......."},
    7,
    8};

// The mark is cut in black out of a white disc; row 15 is empty, so the middle is 7, 7.
constexpr ArtShape kQuestion = {
    {".....BBBBB......", "...BBWWWWWBB....", "..BWWWBBBWWWB...", ".BWWWBWWWBWWWB..",
     ".BWWWBWWWBWWWB..", "BWWWWWWWWBWWWWB.", "BWWWWWWWBWWWWWB.", "BWWWWWWBWWWWWWB.",
     "BWWWWWWBWWWWWWB.", "BWWWWWWWWWWWWWB.", ".BWWWWWBWWWWWB..", ".BWWWWWWWWWWWB..",
     "..BWWWWWWWWWB...", "...BBWWWWWBB....", ".....BBBBB......", "................"},
    7,
    7};

// A shape as a 16 x 16 grid of characters, to turn and mirror.
using Grid = std::array<std::array<char, 16>, 16>;

Grid ToGrid(const Art& art) {
  Grid grid{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A row shorter than 16 characters is padded with '.', which leaves the screen unchanged
      // there and avoids reading past the text.
      grid[y][x] = x < static_cast<int>(art[y].size()) ? art[y][x] : '.';
    }
  }
  return grid;
}

// A hot spot on row y moves to 15 - y; the grid doesn't carry it, so the caller passes the new one
// to ToShape.
Grid FlipVertical(const Grid& g) {
  Grid out{};
  for (int y = 0; y < 16; ++y) out[y] = g[15 - y];
  return out;
}

Grid MirrorHorizontal(const Grid& g) {
  Grid out{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) out[y][x] = g[y][15 - x];
  return out;
}

// Swaps rows and columns, then moves the picture down by `down` rows.
Grid TransposeDown(const Grid& g, int down) {
  Grid out{};
  // Grid{} holds zero characters, which ToShape would make black because they are neither '.' nor
  // 'W'. The loop below never writes the rows above `down`, so they must be filled first.
  for (auto& row : out) row.fill('.');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (y + down < 16) out[y + down][x] = g[x][y];
  return out;
}

CursorShape ToShape(const Grid& grid, int hot_x, int hot_y) {
  CursorShape shape;
  for (int y = 0; y < 16; ++y) {
    uint16_t screen = 0, cursor = 0;
    for (int x = 0; x < 16; ++x) {
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> x);
      // A '.' keeps the screen (AND 1, XOR 0), 'W' forces white (AND 0, XOR 1) and anything else
      // forces black (both 0). The row "BWB" followed by 13 dots gives screen 0x1FFF and cursor
      // 0x4000.
      if (grid[y][x] == '.') screen |= bit;
      if (grid[y][x] == 'W') cursor |= bit;
    }
    shape.screen_mask[y] = screen;
    shape.cursor_mask[y] = cursor;
  }
  shape.hot_x = hot_x;
  shape.hot_y = hot_y;
  return shape;
}

CursorShape FromArt(const ArtShape& art) {
  return ToShape(ToGrid(art.rows), art.hot_x, art.hot_y);
}

// The order here is the shape numbering, so inserting an entry in the middle would shift the
// numbers behind the named shape constants. An entry left out at the end would have all-zero
// masks, a solid black square.
std::array<CursorShape, kMouseShapeCount> MakeShapes() {
  const Grid up = ToGrid(kArrowUp.rows);
  const Grid left = ToGrid(kArrowLeft.rows);
  const Grid hand_up = ToGrid(kHandUp.rows);
  // Moving down by 2 takes the fingertip from column 5, row 0 to column 0, row 7, and the hand's
  // last column, 13, to row 15.
  const Grid hand_left = TransposeDown(hand_up, 2);
  return {
      FromArt(kArrowUpLeft),                        // 1
      FromArt(kArrowUp),                            // 2
      ToShape(FlipVertical(up), 5, 15),             // 3 arrow down
      FromArt(kArrowLeft),                          // 4
      ToShape(MirrorHorizontal(left), 15, 3),       // 5 arrow right
      FromArt(kCheckMark),                          // 6
      FromArt(kHandUp),                             // 7
      ToShape(FlipVertical(hand_up), 5, 15),        // 8 hand down
      ToShape(hand_left, 0, 7),                     // 9 hand left
      ToShape(MirrorHorizontal(hand_left), 15, 7),  // 10 hand right
      FromArt(kOpenHand),                           // 11
      FromArt(kHourglass),                          // 12
      FromArt(kDiagonalCross),                      // 13
      FromArt(kPlus),                               // 14
      FromArt(kHollowSquare),                       // 15
      FromArt(kThinCrossHair),                      // 16
      FromArt(kCircleCrossHair),                    // 17
      FromArt(kSquareCrossHair),                    // 18
      FromArt(kQuestion),                           // 19
  };
}

}  // namespace

const CursorShape& MouseCursorShape(int shape) {
  // Built on the first call and kept for the rest of the run, so returned references stay valid.
  static const std::array<CursorShape, kMouseShapeCount> shapes = MakeShapes();
  // Clamping keeps the index within 0..18: shape 0 gives shape 1, shape 25 gives shape 19.
  if (shape < 1) shape = 1;
  if (shape > kMouseShapeCount) shape = kMouseShapeCount;
  return shapes[shape - 1];
}

}  // namespace morv
