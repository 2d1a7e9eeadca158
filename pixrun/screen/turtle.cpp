/*
 * Turns graphics commands into pen movement and pixels. Run hands a command to a method that
 * changes the one shared pen, so each command starts from the state the last one left. Turtle
 * moves go through StepAxis, which turns sines in thousandths into whole pixels and keeps the
 * remainder in the pen's accumulators. With a sprite selected, line and forward commands move the
 * sprite instead of drawing, and its pen state goes back to its record in the sprite table when
 * the selection changes. Sprites rely on exclusive-or: a second draw at the same place removes the
 * first.
 */
#include "pixrun/screen/turtle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace pixrun {
namespace {

// Half a pixel: at 1,000 a step the coordinate first rises on step 2, since 4,000 carries, and
// first falls on step 3, since 0 does not.
constexpr int kAccumulatorStart = 2000;
constexpr int kUnitsPerPixel = 4000;
// Lines that are neither across nor down step both coordinates in rounds of 639.
constexpr int kLineAccumulatorStart = 320;
constexpr int kLineRound = 639;

// sin(d) x 1000, rounded, for d = 0 to 90.
const std::array<int16_t, 91>& SineTable() {
  static const std::array<int16_t, 91> table = [] {
    std::array<int16_t, 91> t{};
    for (int d = 0; d <= 90; ++d)
      t[size_t(d)] = int16_t(std::lround(std::sin(d * std::numbers::pi / 180) * 1000));
    return t;
  }();
  return table;
}

// The sprites made of images: rows of up to four image numbers (0 ends a row).
using SpriteLayout = std::array<std::array<uint8_t, 4>, 2>;
SpriteLayout LayoutOf(int sprite) {
  switch (sprite) {
    case 9:
      return {{{1}, {5}}};
    case 10:
      return {{{2}, {6}}};
    case 11:
      return {{{3, 4}, {}}};
    case 12:
      return {{{7, 8}, {}}};
    case 13:
      return {{{1, 2}, {5, 6}}};
    case 14:
      return {{{3, 4}, {7, 8}}};
    case 15:
      return {{{1, 2, 3, 4}, {}}};
    case 16:
      return {{{5, 6, 7, 8}, {}}};
    case 17:
      return {{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    default:
      // Sprites 1 to 8 are the single image of the same number.
      return {{{uint8_t(sprite)}, {}}};
  }
}

// The CGA four-colour layout: 80 bytes a row pair, the odd rows 8,192 bytes on.
constexpr uint32_t kBankBytes = 8000;
constexpr uint32_t kOddBankOffset = 0x2000;
constexpr int kRowPairBytes = 80;
constexpr int kImageColumnBytes = 8;
constexpr int kImageRowBytes = 1280;  // 32 pixel rows

// The remainder keeps the sign of the address in C++, so -80 stays -80 and needs 8,000 added to
// give 7,920.
uint32_t WrapBankAddress(int address) {
  address %= int(kBankBytes);
  return uint32_t(address < 0 ? address + int(kBankBytes) : address);
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void SetWordAt(std::span<uint8_t> bytes, size_t at, int16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(uint16_t(value) >> 8);
}

}  // namespace

// Folds the angle into the table's quarter circle: 210 becomes 30 with the sign turned, giving
// -500, and 120 becomes 60, giving 866. One subtraction of 360 is enough for a heading plus 90,
// which is 449 at most.
int SineThousandths(int degrees) {
  if (degrees > 359) degrees -= 360;
  int sign = 1;
  if (degrees >= 180) {
    sign = -1;
    degrees -= 180;
  }
  if (degrees > 90) degrees = 180 - degrees;
  return sign * SineTable()[size_t(std::clamp(degrees, 0, 90))];
}

void Turtle::Dot(int x, int y, uint8_t colour) {
  screen_.machine().video().WriteDot(x, y, colour);
}

// Sizes build on each other: the first four dots are the square to the right of and below the
// point, and the last five complete the square centred on it. No dot is written twice, as a second
// exclusive-or write would undo the first.
void Turtle::PlotPen(int x, int y) {
  if (pen_.size <= 0) return;
  uint8_t colour = PenColour();
  Dot(x, y, colour);
  if (pen_.size == 1) return;
  Dot(x + 1, y, colour);
  Dot(x + 1, y + 1, colour);
  Dot(x, y + 1, colour);
  if (pen_.size == 2) return;
  Dot(x, y - 1, colour);
  Dot(x - 1, y - 1, colour);
  Dot(x - 1, y, colour);
  Dot(x - 1, y + 1, colour);
  Dot(x + 1, y - 1, colour);
}

void Turtle::Turn(int degrees) {
  int heading = (pen_.heading + degrees) % 360;
  // The remainder of a left turn can be negative: heading 0 turned by -90 gives -90, stored as
  // 270.
  pen_.heading = int16_t(heading < 0 ? heading + 360 : heading);
}

// The accumulator stays within 0 to 3,999 and a sine is at most 1,000 either way, so one carry a
// call is enough. From 3,500, a delta of 1,000 gives 4,500: the coordinate goes up by one and 500
// remains.
bool Turtle::StepAxis(int16_t& coordinate, int16_t& accumulator, int delta, int limit) {
  int a = accumulator + delta;
  int c = coordinate;
  bool moved = false;
  if (a >= kUnitsPerPixel) {
    a -= kUnitsPerPixel;
    if (++c >= limit) c = 0;
    moved = true;
  } else if (a < 0) {
    a += kUnitsPerPixel;
    if (--c < 0) c = limit - 1;
    moved = true;
  }
  accumulator = int16_t(a);
  coordinate = int16_t(c);
  return moved;
}

// At scale 1 a unit is a quarter of a pixel straight across or down: 40 units at heading 90 add
// 40,000 and move x by 10. A scale repeats the step on its own axis, and the two axes are
// interleaved so that the path stays even.
void Turtle::Forward(int units) {
  PlotPen(pen_.x, pen_.y);
  int s = SineThousandths(pen_.heading);
  int c = SineThousandths(pen_.heading + 90);
  int repeats = std::max(pen_.x_scale, pen_.y_scale);
  for (int unit = 0; unit < units; ++unit) {
    WorkSteps(repeats);
    for (int k = 0; k < repeats; ++k) {
      bool moved = false;
      if (k < pen_.x_scale) moved |= StepAxis(pen_.x, pen_.x_accumulator, s, Width());
      // The cosine is negated because y grows downwards while heading 0 points up.
      if (k < pen_.y_scale) moved |= StepAxis(pen_.y, pen_.y_accumulator, -c, Height());
      if (moved) PlotPen(pen_.x, pen_.y);
    }
  }
}

void Turtle::LineTo(int x, int y) {
  PlotPen(pen_.x, pen_.y);
  x = std::clamp(x, 0, Width());
  y = std::clamp(y, 0, Height());
  int px = pen_.x, py = pen_.y;
  if (px == x || py == y) {
    // Across or down: every point from the pen on, the end point itself not plotted.
    int dx = x > px ? 1 : x < px ? -1 : 0;
    int dy = y > py ? 1 : y < py ? -1 : 0;
    while (px != x || py != y) {
      PlotPen(px, py);
      px += dx;
      py += dy;
    }
  } else {
    int delta_x = x - px, delta_y = y - py;
    int ax = kLineAccumulatorStart, ay = kLineAccumulatorStart;
    auto step = [](int& coordinate, int& accumulator, int delta) {
      accumulator += delta;
      if (accumulator > kLineRound - 1) {
        ++coordinate;
        accumulator -= kLineRound;
        return true;
      }
      if (accumulator < 0) {
        --coordinate;
        accumulator += kLineRound;
        return true;
      }
      return false;
    };
    // Both axes add their whole distance each round, which keeps the slope. With distances 100 and
    // 50, x first moves in round 4 (320 + 400 = 720) and y in round 7 (320 + 350 = 670). An axis
    // that has arrived is no longer stepped, so it can't overshoot while the other finishes.
    while (px != x || py != y) {
      bool moved = false;
      if (px != x) moved |= step(px, ax, delta_x);
      if (py != y) moved |= step(py, ay, delta_y);
      if (moved) PlotPen(px, py);
    }
  }
  pen_.x = int16_t(x);
  pen_.y = int16_t(y);
  pen_.x_accumulator = pen_.y_accumulator = kAccumulatorStart;
}

// The region of the pen's colour, connected across and down, in vertical runs.
void Turtle::Paint(uint8_t colour) {
  VideoBios& video = screen_.machine().video();
  int width = std::min(Width(), int(video.ModeInfo().width_px));
  int height = std::min(Height(), int(video.ModeInfo().height_px));
  int x0 = pen_.x, y0 = pen_.y;
  if (x0 < 0 || y0 < 0 || x0 >= width || y0 >= height) return;
  uint8_t old = video.ReadDot(x0, y0);
  colour = video.DotValue(colour);
  // Without this return the loop would not end: painted dots would still match the old colour and
  // keep giving new seeds.
  if (old == colour) return;
  std::vector<std::pair<int, int>> seeds = {{x0, y0}};
  while (!seeds.empty()) {
    auto [x, y] = seeds.back();
    seeds.pop_back();
    // A run painted since this seed was pushed may already have covered it.
    if (video.ReadDot(x, y) != old) continue;
    int top = y, bottom = y;
    while (top > 0 && video.ReadDot(x, top - 1) == old) --top;
    while (bottom + 1 < height && video.ReadDot(x, bottom + 1) == old) ++bottom;
    for (int side : {x - 1, x + 1}) {
      if (side < 0 || side >= width) continue;
      bool in_run = false;
      for (int r = top; r <= bottom; ++r) {
        bool match = video.ReadDot(side, r) == old;
        // One seed stands for a whole run of the next column: if rows 10 to 20 match except row
        // 15, the seeds are rows 10 and 16.
        if (match && !in_run) seeds.emplace_back(side, r);
        in_run = match;
      }
    }
    for (int r = top; r <= bottom; ++r) video.WriteDot(x, r, colour);
  }
}

// Fills column by column and leaves the pen diagonally past the far corner: a 5 by 8 bar from (10,
// 20) ends at (15, 28). With a height of 0 nothing is drawn, but x still advances by the width.
void Turtle::Bar(int width, int height) {
  uint8_t colour = PenColour();
  for (int column = 0; column < width; ++column) {
    WorkSteps(height);
    for (int r = 0; r < height; ++r) Dot(pen_.x, pen_.y + r, colour);
    pen_.x = int16_t(pen_.x + 1);
  }
  pen_.y = int16_t(pen_.y + std::max(height, 0));
}

// A polygon of 9-degree chords around the pen, which ends where it started.
void Turtle::Arc(int radius, int degrees) {
  Pen start = pen_;
  int16_t size = pen_.size;
  // Size 0 lifts the pen, so the walk from the centre out to the rim leaves no trace.
  pen_.size = 0;
  Forward(radius);
  pen_.size = size;
  Turn(90);
  int chord = int(radius * 0.157);
  int chords = degrees / 9;
  int rest = degrees - 9 * chords;
  // The walk starts and ends in the middle of a chord. Radius 100 and 90 degrees give a chord of
  // 15 and 10 chords: 8 units, nine full chords, then 8 units again.
  int half = chord - chord / 2;
  Forward(half);
  for (int i = 0; i < chords - 1; ++i) {
    Turn(9);
    Forward(chord);
  }
  Turn(9);
  Forward(half);
  Turn(rest);
  // Multiplying before dividing keeps the fraction: 4 degrees of a 15-unit chord are 60 / 9 = 6
  // units.
  Forward(rest * chord / 9);
  Turn(270);
  // Position and accumulators are put back, but the heading isn't: an arc of 90 degrees begun at
  // heading 0 turns 90 + 90 + 270 in all and leaves it at 90.
  pen_.x = start.x;
  pen_.y = start.y;
  pen_.x_accumulator = start.x_accumulator;
  pen_.y_accumulator = start.y_accumulator;
}

// ---- Sprites.

std::span<uint8_t> Turtle::SpriteTable() const {
  // An empty span is the one sign of an unusable table, which callers test for. A usable one holds
  // the images and then 17 records of 10 bytes, 2,218 bytes at least.
  if (!sprite_table_) return {};
  std::span<uint8_t> table = sprite_table_();
  if (table.size() < size_t(kSpriteRecordsOffset + 10 * kSpriteCount)) return {};
  return table;
}

bool Turtle::SpriteValid(int number) const {
  return number >= 1 && number <= kSpriteCount && !SpriteTable().empty();
}

void Turtle::DrawSprite(int number, int x, int y) {
  std::span<uint8_t> table = SpriteTable();
  if (table.empty() || number < 1 || number > kSpriteCount) return;
  uint8_t* video = screen_.machine().memory().data() + Linear(kColourTextSegment, 0);
  // Placement is rounded to whole bytes and row pairs: (162, 101) gives 80 * 50 + 40 = 4,040, the
  // same as (160, 100).
  int first = kRowPairBytes * (y / 2) + x / 4;
  SpriteLayout layout = LayoutOf(number);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      int image = layout[size_t(row)][size_t(column)];
      if (image == 0) break;
      const uint8_t* record = table.data() + (image - 1) * kSpriteImageBytes;
      uint32_t address = WrapBankAddress(first + kImageColumnBytes * column + kImageRowBytes * row);
      // Each 16 bytes of an image are one row pair, 8 bytes for the even row and 8 for the odd
      // one.
      for (int r = 0; r < 16; ++r, record += 16) {
        for (int b = 0; b < 8; ++b) {
          video[address + b] ^= record[b];
          video[address + kOddBankOffset + b] ^= record[8 + b];
        }
        address += kRowPairBytes;
        if (address >= kBankBytes) address -= kBankBytes;
      }
    }
  }
  screen_.machine().memory().Touch();
}

// Record of sprite 3 starts at 2,048 + 20. The order of its five words must match the loading in
// SelectSprite. The selection is cleared even when there is no table to write to.
void Turtle::StoreSpriteState() {
  std::span<uint8_t> table = SpriteTable();
  if (pen_.sprite != 0 && !table.empty()) {
    size_t at = size_t(kSpriteRecordsOffset + 10 * (pen_.sprite - 1));
    SetWordAt(table, at, pen_.x);
    SetWordAt(table, at + 2, pen_.x_accumulator);
    SetWordAt(table, at + 4, pen_.y);
    SetWordAt(table, at + 6, pen_.y_accumulator);
    SetWordAt(table, at + 8, pen_.heading);
  }
  pen_.sprite = 0;
}

void Turtle::SelectSprite(int number, bool load_pen) {
  // Must come before the pen is loaded, or the outgoing sprite's position would be lost. An
  // invalid number such as 0 therefore just deselects.
  StoreSpriteState();
  if (!SpriteValid(number)) return;
  pen_.sprite = int16_t(number);
  if (!load_pen) return;
  std::span<uint8_t> table = SpriteTable();
  size_t at = size_t(kSpriteRecordsOffset + 10 * (number - 1));
  pen_.x = int16_t(WordAt(table, at));
  pen_.x_accumulator = int16_t(WordAt(table, at + 2));
  pen_.y = int16_t(WordAt(table, at + 4));
  pen_.y_accumulator = int16_t(WordAt(table, at + 6));
  pen_.heading = int16_t(WordAt(table, at + 8));
}

void Turtle::MoveSpriteTo(int x, int y) {
  x = std::clamp(x, 0, Width());
  y = std::clamp(y, 0, Height());
  // Removes the sprite from its old place, which works only if it is currently drawn at the pen's
  // position.
  DrawSprite(pen_.sprite, pen_.x, pen_.y);
  DrawSprite(pen_.sprite, x, y);
  pen_.x = int16_t(x);
  pen_.y = int16_t(y);
  pen_.x_accumulator = pen_.y_accumulator = kAccumulatorStart;
}

void Turtle::MoveSpriteForward(int units) {
  int s = SineThousandths(pen_.heading);
  int c = SineThousandths(pen_.heading + 90);
  int repeats = std::max(pen_.x_scale, pen_.y_scale);
  for (int unit = 0; unit < units; ++unit) {
    WorkSteps(repeats);
    for (int k = 0; k < repeats; ++k) {
      int16_t old_x = pen_.x, old_y = pen_.y;
      if (k < pen_.x_scale) StepAxis(pen_.x, pen_.x_accumulator, s, Width());
      if (k < pen_.y_scale) StepAxis(pen_.y, pen_.y_accumulator, -c, Height());
      // The sprite's bytes hold four pixels and its rows go in pairs.
      if (pen_.x / 4 != old_x / 4 || pen_.y / 2 != old_y / 2) {
        DrawSprite(pen_.sprite, pen_.x, pen_.y);
        DrawSprite(pen_.sprite, old_x, old_y);
      }
    }
  }
}

void Turtle::Run(const GraphicsCommand& command) {
  WorkSteps(1);  // a repeat of many short commands is a long drawing too
  int n = command.args[0], m = command.args[1];
  switch (command.operation) {
    case GraphicsOperation::Heading:
      // Starting from 0 makes the turn absolute while Turn still brings it into range: 450 becomes
      // 90.
      pen_.heading = 0;
      Turn(n);
      break;
    case GraphicsOperation::TurnRight:
      Turn(n);
      break;
    case GraphicsOperation::TurnLeft:
      Turn(-n);
      break;
    case GraphicsOperation::GoTo:
      // Stored before the pen moves, so the sprite's record keeps the place it was left at; the
      // pen then draws lines again.
      StoreSpriteState();
      pen_.x = int16_t(n);
      pen_.y = int16_t(m);
      pen_.x_accumulator = pen_.y_accumulator = kAccumulatorStart;
      break;
    case GraphicsOperation::LineTo:
      if (pen_.sprite) {
        MoveSpriteTo(n, m);
      } else {
        LineTo(n, m);
      }
      break;
    case GraphicsOperation::Forward:
      if (pen_.sprite) {
        MoveSpriteForward(n);
      } else {
        Forward(n);
      }
      break;
    case GraphicsOperation::Colour:
      pen_.colour = int16_t(n);
      if (command.arg_count > 1) pen_.size = int16_t(m);
      break;
    case GraphicsOperation::Paint:
      Paint(uint8_t(n));
      break;
    case GraphicsOperation::Bar:
      Bar(n, m);
      break;
    case GraphicsOperation::Arc:
      Arc(n, m);
      break;
    case GraphicsOperation::XScale:
      pen_.x_scale = int16_t(n);
      break;
    case GraphicsOperation::YScale:
      pen_.y_scale = int16_t(n);
      break;
    case GraphicsOperation::Clear:
      // Scrolling by 0 lines is the BIOS way to blank a window; the pen is left as it was.
      screen_.machine().video().ScrollUp(0, 0, 0, 0, 24, 39);
      break;
    case GraphicsOperation::SelectSprite:
      SelectSprite(n, true);
      break;
    case GraphicsOperation::Sprite:
      SelectSprite(n, false);
      if (pen_.sprite) DrawSprite(pen_.sprite, pen_.x, pen_.y);
      break;
    case GraphicsOperation::Delay:
      break;  // the statement waits itself
  }
}

}  // namespace pixrun
