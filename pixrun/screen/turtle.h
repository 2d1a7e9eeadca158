// The pen of the G statement (turtle graphics) on the screen of the machine: headings
// through a table of sines, sub-pixel accumulators, scales, lines, paint, bars, arcs,
// and sprites drawn by exclusive-or straight into the 320 x 200 four-colour video memory
// at B800h. All drawing but the sprites goes through the BIOS dot services on page 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "pixrun/core/devices/graphics.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

// The pen as the G commands leave it (16-bit integers; the start-up values).
struct Pen {
  int16_t x = 160, y = 100;
  int16_t x_accumulator = 2000, y_accumulator = 2000;  // 4,000 units a pixel
  int16_t heading = 0;                                 // degrees, 0 up, 90 right
  int16_t colour = 3;
  int16_t size = 1;  // 0 pen up, 1 one pixel, 2 two by two, 3 or more three by three
  int16_t x_scale = 1, y_scale = 1;
  int16_t sprite = 0;  // the selected sprite, 0 for none
};

// sin(degrees) in thousandths, any whole number of degrees from 0 to 539 (the cosine of a
// heading h is the sine of h + 90).
int SineThousandths(int degrees);

inline constexpr int kSpriteImageBytes = 256;
inline constexpr int kSpriteRecordsOffset = 2048;
inline constexpr int kSpriteCount = 17;

class Turtle {
 public:
  explicit Turtle(TextScreen& screen) : screen_(screen) {}

  // One command (graphics device); the heading ends in 0..359.
  void Run(const GraphicsCommand& command);
  void SetSpriteTable(ByteSource table) { sprite_table_ = std::move(table); }
  // Exclusive-or of sprite `number` (1 to 17) of the table into video memory at (x, y).
  void DrawSprite(int number, int x, int y);

  const Pen& pen() const { return pen_; }
  // Called between steps of a long drawing (about every kStepsPerWorkCheck pen steps or
  // bar dots), so the clock and the display go on and a closed window can end the run
  // (the check may throw to leave the drawing).
  void SetWorkCheck(std::function<void()> check) { work_check_ = std::move(check); }
  static constexpr uint32_t kStepsPerWorkCheck = 65536;

 private:
  void WorkSteps(int steps) {
    work_steps_ += uint32_t(std::max(steps, 1));
    if (work_steps_ < kStepsPerWorkCheck) return;
    work_steps_ = 0;
    if (work_check_) work_check_();
  }
  int Width() const { return screen_.state().screen_width; }
  int Height() const { return screen_.state().screen_height; }
  uint8_t PenColour() const { return uint8_t(pen_.colour | screen_.state().xor_bit); }
  void Dot(int x, int y, uint8_t colour);
  void PlotPen(int x, int y);
  void Turn(int degrees);
  // One step of an accumulator by `delta`: the coordinate moves when it passes a pixel,
  // wrapping around the screen edge `limit`. True when it moved.
  static bool StepAxis(int16_t& coordinate, int16_t& accumulator, int delta, int limit);
  void Forward(int units);
  void LineTo(int x, int y);
  void Paint(uint8_t colour);
  void Bar(int width, int height);
  void Arc(int radius, int degrees);
  // Sprites.
  std::span<uint8_t> SpriteTable() const;
  bool SpriteValid(int number) const;
  void StoreSpriteState();
  void SelectSprite(int number, bool load_pen);
  void MoveSpriteTo(int x, int y);
  void MoveSpriteForward(int units);

  TextScreen& screen_;
  Pen pen_;
  ByteSource sprite_table_;
  std::function<void()> work_check_;
  uint32_t work_steps_ = 0;
};

}  // namespace pixrun
