// The graphics library morv draws with: two pages of palette indices, a viewport with
// clipping, lines, rectangles, circles, bars, images with three put modes, and text in
// an 8 x 8 bitmap font and two stroked fonts (Triplex and Small), all built in.
//
// Coordinates are pixels of the screen (640 x 350 on EGA/VGA, 720 x 348 on Hercules),
// relative to the viewport's top-left corner. Nothing here waits for the screen: drawing
// only writes into memory; the program's frame source shows the display page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform.h"

namespace gfx {

// ---- Drivers, modes, errors
enum class Driver { Detect = 0, Ega = 3, Vga = 9, Hercules = 7 };
inline constexpr int kEgaHiMode = 1;   // 640 x 350, 16 colours, two pages
inline constexpr int kVgaMedMode = 1;  // the same picture on a VGA
inline constexpr int kHercMonoMode = 0;

enum GraphError : int {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrNoLoadMem = -5,
  kGrNoScanMem = -6,
  kGrNoFloodMem = -7,
  kGrFontNotFound = -8,
  kGrNoFontMem = -9,
  kGrInvalidMode = -10,
  kGrError = -11,
  kGrIoError = -12,
  kGrInvalidFont = -13,
  kGrInvalidFontNum = -14,
  kGrInvalidVersion = -18,
};

// ---- Colours: the sixteen EGA colours by their palette index (on the two-colour
// Hercules screen every colour but black is lit).
enum EgaColour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// ---- Styles
enum Font : int { kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2 };
enum class TextDirection { Horizontal = 0, Vertical = 1 };
enum class HJustify { Left = 0, Center = 1, Right = 2 };
enum class VJustify { Bottom = 0, Center = 1, Top = 2 };
enum class LineStyle { Solid = 0, Dotted = 1, Center = 2, Dashed = 3, User = 4 };
inline constexpr int kNormWidth = 1;
inline constexpr int kThickWidth = 3;

// Fill patterns, numbered as the monochrome box colourings refer to them.
enum FillPattern : int {
  kEmptyFill = 0,       // background colour
  kSolidFill = 1,       // fill colour
  kLineFill = 2,        // ---
  kLtSlashFill = 3,     // ///
  kSlashFill = 4,       // /// thick
  kBkSlashFill = 5,     // \\\ thick
  kLtBkSlashFill = 6,   // \\\ .
  kHatchFill = 7,       // light hatch
  kXHatchFill = 8,      // heavy cross hatch
  kInterleaveFill = 9,  // interleaving lines
  kWideDotFill = 10,    // widely spaced dots
  kCloseDotFill = 11,   // closely spaced dots
  kUserFill = 12,       // set with SetFillPattern
};

enum class PutMode { Copy = 0, Xor = 1, Or = 2, And = 3, Not = 4 };

struct ViewPort {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute screen coordinates, edges included
  bool clip = true;
};

struct LineSettings {
  LineStyle style = LineStyle::Solid;
  uint16_t pattern = 0xFFFF;
  int thickness = kNormWidth;
};

struct FillSettings {
  int pattern = kSolidFill;
  int color = 15;
  std::array<uint8_t, 8> user_pattern{};  // rows, most significant bit leftmost
};

struct TextSettings {
  int font = kDefaultFont;
  TextDirection direction = TextDirection::Horizontal;
  int size = 1;
  HJustify horiz = HJustify::Left;
  VJustify vert = VJustify::Top;
  // The user character size: the scale the stroked fonts use when size is 0.
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
};

// A saved screen rectangle.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

class Graphics {
 public:
  Graphics();

  // ---- Start and end
  // The adapter that "automatic detection" finds (set from the host options).
  void SetDetectedAdapter(host::Adapter adapter);
  // Fonts and drivers are built in; registering one makes it usable. Negative = refused.
  int RegisterDriver(Driver driver);
  int RegisterFont(Font font);
  // Starts graphics on the detected adapter (driver Detect) or the one asked for, in its
  // default mode: EGA/VGA 640 x 350 with two pages, Hercules 720 x 348 with two pages.
  void InitGraph(Driver& driver, int& mode, const std::string& driver_path);
  void SetGraphMode(int mode);
  void CloseGraph();
  bool initialized() const;
  Driver driver() const;
  // The last error code, cleared by reading it.
  int GraphResult();
  static std::string GraphErrorMsg(int code);

  // ---- Pages
  void SetActivePage(int page);  // the page drawn on
  void SetVisualPage(int page);  // the page shown
  int active_page() const;
  int visual_page() const;
  int GetMaxX() const;      // 639 or 719
  int GetMaxY() const;      // 349 or 347
  int GetMaxColor() const;  // 15, or 1 on Hercules
  int width() const { return GetMaxX() + 1; }
  int height() const { return GetMaxY() + 1; }
  const uint8_t* page_pixels(int page) const;  // width() * height() indices
  // A view of a page for the host (palette: EGA colours, or black and white on Hercules).
  // On Hercules every pixel is stored as 0 (dark) or 15 (lit), whatever colour drew it.
  host::FrameView PageView(int page) const;

  // ---- Viewport and colours
  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  ViewPort GetViewSettings() const;
  void ClearViewPort();  // fills the viewport with the background colour, pen to (0, 0)
  void ClearDevice();    // clears the active page, viewport = whole screen
  void SetColor(int color);
  int GetColor() const;
  void SetBkColor(int color);
  int GetBkColor() const;

  // ---- Line and fill styles
  void SetLineStyle(LineStyle style, uint16_t pattern, int thickness);
  LineSettings GetLineSettings() const;
  void SetFillStyle(int pattern, int color);
  void SetFillPattern(const std::array<uint8_t, 8>& pattern, int color);
  FillSettings GetFillSettings() const;

  // ---- Drawing (outlines in the drawing colour and line thickness)
  void Line(int x1, int y1, int x2, int y2);
  void LineTo(int x, int y);
  void LineRel(int dx, int dy);
  void MoveTo(int x, int y);
  void MoveRel(int dx, int dy);
  int GetX() const;
  int GetY() const;
  // With 3-pixel lines the outline keeps (x1, y1)-(x2, y2) as its outer edge and grows
  // inwards, so a frame drawn on a rectangle covers its outermost 3 pixels.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Horizontal radius `radius`, vertical radius radius * (4 * height) / (3 * width)
  // (0.73 on 640 x 350), which looks round on a 4 : 3 monitor. Radius 1 is a 3 x 3 dot,
  // so circles of radius 1, 2 and 3 together make a solid marker dot.
  void Circle(int x, int y, int radius);
  // Filled rectangle in the fill style, no outline.
  void Bar(int x1, int y1, int x2, int y2);
  // Filled rectangle with outline; a depth > 0 adds the 3-D side (and top when asked).
  void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
  void PutPixel(int x, int y, int color);
  // Reads the drawing page through the viewport origin; only the screen edges limit it
  // (a pixel off the screen reads 0).
  int GetPixel(int x, int y) const;

  // ---- Images
  unsigned ImageSize(int x1, int y1, int x2, int y2) const;  // bytes
  void GetImage(int x1, int y1, int x2, int y2, Image& image) const;
  // Puts the image's top-left corner at (x, y), clipped like drawing. Not puts the
  // inverted image (every index XOR 15: lit and dark swap on Hercules); two Xor puts
  // leave the screen exactly as it was.
  void PutImage(int x, int y, const Image& image, PutMode mode);

  // ---- Text (texts are code-page-437 bytes)
  // The default font: cells of 8n x 8n pixels at size n. The stroked fonts: at size 4
  // Triplex capitals are 21 pixels tall and Small ones 6.5; size n scales that by n / 4;
  // size 0 uses the user character size (mult / div of the size-4 scale). Strokes are
  // 1 pixel wide in the drawing colour, whatever the line style. Codes without a stroked
  // glyph (outside 32..126) are blanks.
  // Justification puts the text box on the point: left / centre / right on its width,
  // top / centre / bottom on its height. The default font's box is its cells (bottom
  // justified: the last row just above y); a stroked font's box runs from the top of its
  // tallest glyph, a little above the capitals, to the baseline (bottom justified: the
  // baseline on y, descenders below).
  // Vertical text is the horizontal text turned a quarter left about the point.
  void SetTextStyle(int font, TextDirection direction, int size);
  void SetUserCharSize(int mult_x, int div_x, int mult_y, int div_y);
  void SetTextJustify(HJustify horiz, VJustify vert);
  TextSettings GetTextSettings() const;
  void OutTextXY(int x, int y, std::string_view text);
  void OutText(std::string_view text);  // at the pen; moves the pen past left-justified text
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;  // the box height: 8n, or tallest glyph to baseline

  // The library's internal state (morv/gfx/state.h); copies of a Graphics share it.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace gfx
