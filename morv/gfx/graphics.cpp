// Start and end of graphics, errors, pages, viewport and the style settings.
#include "morv/gfx/graphics.h"

#include "morv/gfx/state.h"

namespace gfx {
namespace {

// Hercules: a pixel is dark or lit, whatever index it holds.
constexpr std::array<host::Rgb, 16> kTwoColourPalette = {{
    {0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// An adapter value outside the three cases also ends up as Vga.
Driver DriverOf(host::Adapter adapter) {
  switch (adapter) {
    case host::Adapter::Ega:
      return Driver::Ega;
    case host::Adapter::Hercules:
      return Driver::Hercules;
    case host::Adapter::Vga:
      break;
  }
  return Driver::Vga;
}

// Each driver takes exactly one mode: 0 for Hercules, 1 for the others. kVgaMedMode is also 1, so
// the kEgaHiMode test serves VGA too.
bool ModeValid(Driver driver, int mode) {
  return driver == Driver::Hercules ? mode == kHercMonoMode : mode == kEgaHiMode;
}

}  // namespace

// Derives the screen from `driver`, so callers set that first. The detected adapter, mode,
// initialized flag and last error are left alone.
void Graphics::State::Reset() {
  // In the constructor the driver is still Detect, which counts as not Hercules and gives 640 x
  // 350.
  const bool herc = driver == Driver::Hercules;
  width = herc ? 720 : 640;
  height = herc ? 348 : 350;
  two_colour = herc;
  // Needs the new width and height: 640 * 350 makes 224000 bytes a page, 720 * 348 makes 250560.
  // Growing may reallocate, so pointers from page_pixels do not outlive a Reset.
  for (auto& page : pages) page.assign(static_cast<size_t>(width) * height, 0);
  active = 0;
  visual = 0;
  view = ViewPort{0, 0, width - 1, height - 1, true};
  // Must follow the new view and size, since the clip edges are computed from both.
  UpdateClip();
  color = 15;
  bk_color = 0;
  line = LineSettings{};
  fill = FillSettings{};
  text = TextSettings{};
  pen_x = 0;
  pen_y = 0;
}

Graphics::Graphics() : state_(std::make_shared<State>()) {
  // Pages exist from the start, so the host can show a (black) frame before InitGraph.
  state_->Reset();
}

// Takes effect at the next InitGraph with Driver::Detect; a running screen does not change.
void Graphics::SetDetectedAdapter(host::Adapter adapter) {
  state_->detected = adapter;
}

// Keeps no record of the driver, and InitGraph does not ask for one. Success returns the driver's
// own number, such as 9 for Vga; Detect is refused because it names no actual driver.
int Graphics::RegisterDriver(Driver driver) {
  switch (driver) {
    case Driver::Ega:
    case Driver::Vga:
    case Driver::Hercules:
      return static_cast<int>(driver);
    case Driver::Detect:
      break;
  }
  state_->error = kGrInvalidDriver;
  return kGrInvalidDriver;
}

// The default font is refused here, yet SetTextStyle accepts it without registration.
int Graphics::RegisterFont(Font font) {
  if (font == kTriplexFont || font == kSmallFont) return font;
  state_->error = kGrInvalidFont;
  return kGrInvalidFont;
}

void Graphics::InitGraph(Driver& driver, int& mode,
                         const std::string& /*driver_path: all built in*/) {
  // Everything is checked on local copies first. A refused call changes only the last error: the
  // caller's driver and mode, and any screen already running, stay as they were.
  State& s = *state_;
  Driver chosen = driver;
  int chosen_mode = mode;
  if (driver == Driver::Detect) {
    chosen = DriverOf(s.detected);
    // With Detect the caller's mode is ignored and replaced by the one that fits the adapter.
    chosen_mode = chosen == Driver::Hercules ? kHercMonoMode : kEgaHiMode;
  } else if (driver != Driver::Ega && driver != Driver::Vga && driver != Driver::Hercules) {
    s.error = kGrInvalidDriver;
    return;
  }
  if (!ModeValid(chosen, chosen_mode)) {
    s.error = kGrInvalidMode;
    return;
  }
  s.driver = chosen;
  s.mode = chosen_mode;
  s.initialized = true;
  // Runs after the driver is stored, because Reset picks the screen size from it. Calling
  // InitGraph again therefore clears both pages and all settings.
  s.Reset();
  s.error = kGrOk;
  driver = chosen;
  mode = chosen_mode;
}

void Graphics::SetGraphMode(int mode) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (!ModeValid(s.driver, mode)) {
    s.error = kGrInvalidMode;  // the screen stays as it is
    return;
  }
  s.mode = mode;
  // Even setting the current mode again wipes both pages and the settings. Unlike InitGraph,
  // success here does not clear an earlier error.
  s.Reset();
}

// Pages and settings survive, so PageView still shows the last picture, while calls guarded by
// Ready are refused until the next InitGraph.
void Graphics::CloseGraph() {
  state_->initialized = false;
}

bool Graphics::initialized() const {
  return state_->initialized;
}

Driver Graphics::driver() const {
  return state_->driver;
}

// A later failure overwrites an earlier one, but a successful drawing or style call does not clear
// it. Read this right after the call in question; a second read gives kGrOk.
int Graphics::GraphResult() {
  const int code = state_->error;
  state_->error = kGrOk;
  return code;
}

std::string Graphics::GraphErrorMsg(int code) {
  switch (code) {
    case kGrOk:
      return "No error";
    case kGrNoInitGraph:
      return "Graphics not started (call InitGraph first)";
    case kGrNotDetected:
      return "No graphics adapter found";
    case kGrFileNotFound:
      return "Graphics driver not found";
    case kGrInvalidDriver:
      return "Invalid graphics driver";
    case kGrNoLoadMem:
      return "Not enough memory for the graphics driver";
    case kGrNoScanMem:
      return "Not enough memory for a scan fill";
    case kGrNoFloodMem:
      return "Not enough memory for a flood fill";
    case kGrFontNotFound:
      return "Font not found";
    case kGrNoFontMem:
      return "Not enough memory for the font";
    case kGrInvalidMode:
      return "Invalid graphics mode for this driver";
    case kGrError:
      return "Graphics error";
    case kGrIoError:
      return "Graphics input/output error";
    case kGrInvalidFont:
      return "Invalid font";
    case kGrInvalidFontNum:
      return "Invalid font number";
    case kGrInvalidVersion:
      return "Invalid driver or font version";
    default:
      return "Graphics error " + std::to_string(code);
  }
}

// ---- Pages

namespace {

// Points one of the two page choices (drawn on, shown) at page 0 or 1.
void ChoosePage(Graphics::State& s, int& choice, int page) {
  if (!s.Ready()) return;
  // State::Active indexes the two-element page array without a check, so this test is what keeps
  // that index in range.
  if (page < 0 || page > 1) {
    s.error = kGrError;
    return;
  }
  choice = page;
}

}  // namespace

void Graphics::SetActivePage(int page) {
  ChoosePage(*state_, state_->active, page);
}

void Graphics::SetVisualPage(int page) {
  ChoosePage(*state_, state_->visual, page);
}

int Graphics::active_page() const {
  return state_->active;
}
int Graphics::visual_page() const {
  return state_->visual;
}
int Graphics::GetMaxX() const {
  return state_->width - 1;
}
int Graphics::GetMaxY() const {
  return state_->height - 1;
}
int Graphics::GetMaxColor() const {
  return state_->two_colour ? 1 : 15;
}

const uint8_t* Graphics::page_pixels(int page) const {
  // Any number other than 1 means page 0, so the index cannot leave the array.
  return state_->pages[page == 1 ? 1 : 0].data();
}

host::FrameView Graphics::PageView(int page) const {
  const State& s = *state_;
  host::FrameView view;
  view.width = s.width;
  view.height = s.height;
  view.stride = s.width;
  view.pixels = page_pixels(page);
  if (s.two_colour) {
    view.palette = kTwoColourPalette;
  } else {
    view.palette = host::kEgaPalette;
  }
  // The picture fills a 4 : 3 screen, so pixels are not square: at 640 x 350 each is 640 * 3 /
  // (350 * 4), about 1.37 times as tall as wide.
  view.aspect_w = 4;
  view.aspect_h = 3;
  return view;
}

// ---- Viewport and colours

void Graphics::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  State& s = *state_;
  if (!s.Ready()) return;
  // The corners are absolute, not relative to the current viewport, and are neither swapped nor
  // trimmed. Equal corners are allowed and give a one-pixel viewport.
  if (x1 < 0 || y1 < 0 || x2 >= s.width || y2 >= s.height || x1 > x2 || y1 > y2) {
    s.error = kGrError;  // the viewport stays as it was
    return;
  }
  s.view = ViewPort{x1, y1, x2, y2, clip};
  // Drawing tests the clip edges rather than the view, so they must be refreshed whenever the view
  // changes.
  s.UpdateClip();
  s.pen_x = 0;
  s.pen_y = 0;
}

ViewPort Graphics::GetViewSettings() const {
  return state_->view;
}

void Graphics::ClearViewPort() {
  State& s = *state_;
  if (!s.Ready()) return;
  const uint8_t bk = s.Stored(s.bk_color);
  // Uses the view's own edges, whatever its clip flag; SetViewPort admits only edges on the
  // screen, so the rows stay inside the page.
  for (int y = s.view.y1; y <= s.view.y2; ++y) {
    uint8_t* row = s.Active() + static_cast<size_t>(y) * s.width;
    std::fill(row + s.view.x1, row + s.view.x2 + 1, bk);
  }
  s.pen_x = 0;
  s.pen_y = 0;
}

void Graphics::ClearDevice() {
  State& s = *state_;
  if (!s.Ready()) return;
  // The other page keeps its picture, and colours and styles stay as set, unlike after Reset.
  std::fill(s.pages[s.active].begin(), s.pages[s.active].end(), s.Stored(s.bk_color));
  s.view = ViewPort{0, 0, s.width - 1, s.height - 1, true};
  s.UpdateClip();
  s.pen_x = 0;
  s.pen_y = 0;
}

void Graphics::SetColor(int color) {
  State& s = *state_;
  if (!s.Ready()) return;
  // Only the low four bits count: 17 becomes 1 and -1 becomes 15. The index is kept as given even
  // on Hercules, where Stored turns it into 0 or 15 at drawing time.
  s.color = color & 15;
}

int Graphics::GetColor() const {
  return state_->color;
}

// Repaints nothing; the new colour shows in later clears and in the 0 bits of later pattern fills.
void Graphics::SetBkColor(int color) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.bk_color = color & 15;
}

int Graphics::GetBkColor() const {
  return state_->bk_color;
}

// ---- Line and fill styles

void Graphics::SetLineStyle(LineStyle style, uint16_t pattern, int thickness) {
  State& s = *state_;
  if (!s.Ready()) return;
  // The style check also guards the table lookup below, which has entries for styles 0 to 3 only;
  // User (4) never reaches it.
  if ((thickness != kNormWidth && thickness != kThickWidth) || static_cast<int>(style) < 0 ||
      static_cast<int>(style) > static_cast<int>(LineStyle::User)) {
    s.error = kGrError;
    return;
  }
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xF8E4, 0xF0F0};
  s.line.style = style;
  // The caller's pattern counts only for User. The pattern in effect is stored, so saved settings
  // can be passed back to SetLineStyle unchanged.
  s.line.pattern = style == LineStyle::User ? pattern : kPatterns[static_cast<int>(style)];
  s.line.thickness = thickness;
}

LineSettings Graphics::GetLineSettings() const {
  return state_->line;
}

void Graphics::SetFillStyle(int pattern, int color) {
  State& s = *state_;
  if (!s.Ready()) return;
  // A user pattern is chosen with SetFillPattern, which supplies its bits.
  if (pattern < kEmptyFill || pattern >= kUserFill) {
    s.error = kGrError;
    return;
  }
  s.fill.pattern = pattern;
  s.fill.color = color & 15;
}

void Graphics::SetFillPattern(const std::array<uint8_t, 8>& pattern, int color) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.fill.pattern = kUserFill;
  s.fill.user_pattern = pattern;
  s.fill.color = color & 15;
}

// To restore saved settings whose pattern is kUserFill, pass user_pattern and color to
// SetFillPattern, since SetFillStyle refuses that number.
FillSettings Graphics::GetFillSettings() const {
  return state_->fill;
}

}  // namespace gfx
