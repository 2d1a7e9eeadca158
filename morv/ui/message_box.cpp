#include "morv/ui/message_box.h"

#include <algorithm>
#include <optional>

#include "morv/base/program_state.h"
#include "morv/dos/host_access.h"
#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

constexpr int kBoxHalfHeight = 25;
constexpr int kBoxFillColour = gfx::kRed;
constexpr int kBeepFrequencyHz = 100;
constexpr int kBeepLengthMs = 200;

gfx::Graphics& g() {
  return gfx::G();
}

// What a box found when it opened and gives back when it closes.

int FillColour() {
  return Display().colour_display ? kBoxFillColour : 0;
}

// Steps 1 and 2 of opening: remember the settings, then set the box's own.
OpenBox BeginBox(gfx::HJustify horiz) {
  OpenBox b;
  b.draw = CaptureDrawState();
  b.mouse = SaveMouseWindow();
  SetDrawColor(gfx::kWhite);
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(horiz, gfx::VJustify::Center);
  if (Display().colour_display) {
    g().SetFillStyle(gfx::kSolidFill, kBoxFillColour);
  } else {
    g().SetFillStyle(gfx::kEmptyFill, gfx::kWhite);
  }
  return b;
}

// The box viewport for a half width, centred on the screen. A box wider than the screen
// (a text beyond the limits) is narrowed to fit; its text is then clipped.
gfx::ViewPort BoxViewport(int half) {
  const int cx = g().GetMaxX() / 2;
  const int cy = g().GetMaxY() / 2;
  half = std::clamp(half, 0, cx);
  return gfx::ViewPort{cx - half, cy - kBoxHalfHeight, cx + half, cy + kBoxHalfHeight, true};
}

void EnterBoxViewport(OpenBox& b, int half) {
  b.box = BoxViewport(half);
  b.w = b.box.x2 - b.box.x1;
  b.h = b.box.y2 - b.box.y1;
  g().SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
}

// Steps 3 to 5: the viewport, the saved background, the box, the mouse window and shape.
// The mouse is left hidden; the caller shows it when the box is complete.
void ShowBox(OpenBox& b, int half, gfx::Image& save_under, int mouse_shape) {
  EnterBoxViewport(b, half);
  HideMouse();
  g().GetImage(0, 0, b.w, b.h, save_under);
  g().Bar3D(0, 0, b.w, b.h, 0, false);
  RestoreMouseWindow(mouse_shape, b.box.x1, b.box.y1, b.box.x2, b.box.y2);
}

// Puts the background back and restores the mouse and drawing settings.
void CloseBox(const OpenBox& b, const gfx::Image& save_under) {
  g().SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
  HideMouse();
  g().PutImage(0, 0, save_under, gfx::PutMode::Copy);
  RestoreMouseWindow(b.mouse.shape, b.mouse.x1, b.mouse.y1, b.mouse.x2, b.mouse.y2);
  ShowMouse();
  ApplyDrawState(b.draw);
  Host().Present();
}

int TextBoxHalf(std::string_view text) {
  return g().TextWidth(text) / 2 + 10;
}

// ---- The yes/no buttons, in box coordinates.
constexpr int kYes = 0;
constexpr int kNo = 1;

Rect ButtonAt(const OpenBox& b, int button) {
  const int x1 = b.w / 2 + 50 * button - 50;
  const int y1 = b.h / 2 + 8;
  return Rect{x1, y1, x1 + 30, b.h / 2 + 19};
}

void DrawButton(const OpenBox& b, int button, bool highlighted) {
  const Rect r = ButtonAt(b, button);
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  g().SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Top);
  SetDrawColor(highlighted ? gfx::kWhite : FillColour());
  g().Rectangle(r.x1, r.y1, r.x2, r.y2);
  SetDrawColor(highlighted ? gfx::kLightCyan : gfx::kYellow);
  g().OutTextXY(r.x1 + 4, r.y1 + 2, button == kYes ? "YES" : "NO");
}

void HighlightButton(const OpenBox& b, int button) {
  HideMouse();
  DrawButton(b, kYes, button == kYes);
  DrawButton(b, kNo, button == kNo);
  ShowMouse();
}

// The button under a screen position, or -1.
int ButtonUnder(const OpenBox& b, int x, int y) {
  for (int button : {kYes, kNo}) {
    const Rect r = ButtonAt(b, button);
    if (InRect(x, y, b.box.x1 + r.x1, b.box.y1 + r.y1, b.box.x1 + r.x2, b.box.y1 + r.y2)) {
      return button;
    }
  }
  return -1;
}

// Waits for the answer of an open yes/no box.
bool AnswerOf(const OpenBox& b) {
  int highlighted = kNo;  // drawn by Confirm before the jingle
  // Pointing highlights a button when the pointer moves onto it, so a pointer that rests
  // on YES does not undo the keyboard's choice (and a fresh Enter still answers NO).
  int seen_x = DriverToProgramX(MouseX());
  int seen_y = DriverToProgramY(MouseY());
  for (;;) {
    if (Loop().close_requested) return false;  // nobody is left to answer
    bool busy = false;
    if (PollKey()) {
      busy = true;
      switch (Keys().last_key) {
        case kKeyTab:
        case kKeyLeft:
        case kKeyRight:
          highlighted = 1 - highlighted;
          HighlightButton(b, highlighted);
          break;
        case kKeyEnter:
          return highlighted == kYes;
        case 'Y':
        case 'y':
          return true;
        case kKeyEsc:
        case 'N':
        case 'n':
          return false;
        default:
          break;
      }
    }
    if (MousePresent()) {
      const int x = DriverToProgramX(MouseX());
      const int y = DriverToProgramY(MouseY());
      if (x != seen_x || y != seen_y) {
        seen_x = x;
        seen_y = y;
        const int under = ButtonUnder(b, x, y);
        if (under >= 0 && under != highlighted) {
          highlighted = under;
          HighlightButton(b, highlighted);
        }
      }
      if (MouseClicked()) {
        busy = true;
        const int pressed = ButtonUnder(b, DriverToProgramX(ClickX()), DriverToProgramY(ClickY()));
        if (pressed >= 0) return pressed == kYes;
      }
    }
    if (!busy) IdleWait();
  }
}

}  // namespace

bool Confirm(std::string_view text) {
  PrintBusyScope print_busy;
  OpenBox b = BeginBox(gfx::HJustify::Center);
  ShowBox(b, TextBoxHalf(text), Toolkit().save_under_large, kQuestionShape);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(b.w / 2, b.h / 2, text);
  Toolkit().dialog_rect = b.box;
  HighlightButton(b, kNo);  // the default is always NO
  ShowMouse();
  Host().Present();
  PlayQuestionJingle();
  const bool yes = AnswerOf(b);
  CloseBox(b, Toolkit().save_under_large);
  return yes;
}

void ShowMessage(std::string_view text) {
  // Alt-P is blocked while the message is up, so no print question opens over it.
  PrintBusyScope print_busy;
  OpenBox b = BeginBox(gfx::HJustify::Center);
  ShowBox(b, TextBoxHalf(text), Toolkit().save_under_large, kOpenHandShape);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(b.w / 2, b.h / 2, text);
  ShowMouse();
  Host().Present();
  PlayMessageJingle();
  // Throw away what was typed or clicked before the message; a poll loop here would
  // count as waiting for input and take the next key too.
  Host().FlushKeys();
  MousePoll();
  MouseClicked();
  if (!Loop().close_requested) Host().SleepMs(kMessageShowMs);
  CloseBox(b, Toolkit().save_under_large);
}

void OpenNotice(std::string_view text) {
  // A notice still up would lose its background under the new one: put it back first.
  if (Toolkit().open_notice) {
    CloseBox(*Toolkit().open_notice, Toolkit().save_under_small);
    Toolkit().open_notice.reset();
  } else {
    Toolkit().print_busy_before_notice = Keys().print_busy;
  }
  Keys().print_busy = true;
  OpenBox b = BeginBox(gfx::HJustify::Center);
  ShowBox(b, TextBoxHalf(text), Toolkit().save_under_small, kHourglassShape);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(b.w / 2, b.h / 2, text);
  ShowMouse();
  Host().Present();
  Toolkit().open_notice = b;
}

void CloseNotice(std::string_view /*text*/) {
  if (!Toolkit().open_notice) return;  // no notice is up: nothing to put back
  // The box kept from OpenNotice, rather than one computed again from the text, so a
  // caller that passes another text still gets its screen back.
  const OpenBox b = *Toolkit().open_notice;
  Toolkit().open_notice.reset();
  CloseBox(b, Toolkit().save_under_small);
  Keys().print_busy = Toolkit().print_busy_before_notice;
  PlayMessageJingle();
}

void ShowNoticeProgress(std::string_view line) {
  if (!Toolkit().open_notice) return;
  const OpenBox& b = *Toolkit().open_notice;
  const DrawState before = CaptureDrawState();
  g().SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
  HideMouse();
  // The strip under the notice's text, inside its 3-pixel outline.
  g().SetFillStyle(gfx::kSolidFill, FillColour());
  g().Bar(3, b.h / 2 + 8, b.w - 3, b.h - 3);
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(gfx::kWhite);
  g().OutTextXY(b.w / 2, b.h / 2 + 14, line);
  ShowMouse();
  ApplyDrawState(before);
  Host().Present();
}

std::string InputText(std::string_view prompt, int max_length) {
  return InputText(prompt, max_length, max_length);
}

std::string InputText(std::string_view prompt, int max_length, int shown_length) {
  PrintBusyScope print_busy;
  shown_length = std::clamp(shown_length, 1, std::max(max_length, 1));
  OpenBox b = BeginBox(gfx::HJustify::Left);
  const int prompt_width = g().TextWidth(prompt);
  const int half = (prompt_width + shown_length * g().TextWidth("A") + 20) / 2;
  ShowBox(b, half, Toolkit().save_under_large, kQuestionShape);
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(gfx::kWhite);
  g().Line(prompt_width, b.h / 2 + 5, b.w - 10, b.h / 2 + 5);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(10, b.h / 2, prompt);
  Toolkit().dialog_rect = b.box;
  ShowMouse();
  SetDrawColor(gfx::kWhite);
  Host().Present();
  PlayQuestionJingle();

  std::string entry;
  const int entry_x = prompt_width + 5;
  const int text_y = b.h / 2;
  // An entry longer than the field shows its last shown_length characters.
  const auto shown = [&] {
    const size_t cut = entry.size() > static_cast<size_t>(shown_length)
                           ? entry.size() - static_cast<size_t>(shown_length)
                           : 0;
    return entry.substr(cut);
  };
  const auto cursor_x = [&] { return g().TextWidth(std::string(prompt) + shown()) + 5; };
  const auto draw_entry = [&](int colour) {
    HideMouse();
    SetDrawColor(colour);
    g().OutTextXY(entry_x, text_y, shown());
    g().OutTextXY(cursor_x(), text_y, "_");
    ShowMouse();
  };

  draw_entry(15);
  for (bool finished = false; !finished;) {
    if (Loop().close_requested) {  // as if Esc was typed
      entry.clear();
      break;
    }
    if (!PollKey()) {
      IdleWait();
      continue;
    }
    const uint16_t key = Keys().last_key;
    if (key == kKeyEnter) {
      finished = true;
    } else if (key == kKeyBackspace || key == kKeyDel) {
      draw_entry(FillColour());
      if (!entry.empty()) entry.pop_back();
      draw_entry(15);
    } else if (key == kKeyEsc) {
      entry.clear();
      finished = true;
    } else if (key >= kExtendedKeyBase) {
      // Arrows, function keys and the like have no meaning in an entry.
    } else if (static_cast<int>(entry.size()) < max_length) {
      draw_entry(FillColour());
      entry.push_back(static_cast<char>(key));
      draw_entry(15);
    } else {
      Beep(kBeepFrequencyHz, kBeepLengthMs);
    }
    Host().Present();
  }
  CloseBox(b, Toolkit().save_under_large);
  return entry;
}

bool AskToStop(std::string_view text) {
  return AskToStop(text, {});
}

bool AskToStop(std::string_view text, const std::function<void()>& before_asking) {
  Host().WorkStep();  // a loop that asks between its steps works; it does not wait
  auto ask = [&] {
    if (before_asking) before_asking();
    return Confirm(text);
  };
  if (Loop().close_requested) return true;
  bool answer = false;
  if (MousePresent() && MouseClicked()) answer = ask();
  if (PollKey()) answer = ask();
  return answer;
}

bool ConfirmQuit() {
  const bool yes = Confirm("Do you really want to QUIT?");
  if (yes) {
    Loop().leave_subsystem = true;
    Loop().quit_program = true;
    Loop().leave_menu = true;
  }
  return yes;
}

bool ConfirmMainMenu() {
  const bool yes = Confirm("Returning to Main Menu!");
  if (yes) {
    Loop().leave_subsystem = true;
    Loop().leave_menu = true;
    Loop().quit_program = Loop().close_requested;
  }
  return yes;
}

}  // namespace morv
