#include "morv/ui/message_box.h"

#include <algorithm>
#include <optional>

#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

constexpr int kBoxHalfHeight = 25;
constexpr int kBoxFillColour = gfx::kRed;
constexpr int kBeepFrequencyHz = 100;
constexpr int kBeepLengthMs = 200;

// What a box found when it opened and gives back when it closes.

int FillColour(Ui& ui) {
  return ui.display().colour_display ? kBoxFillColour : 0;
}

// Steps 1 and 2 of opening: remember the settings, then set the box's own.
OpenBox BeginBox(Ui& ui, gfx::HJustify horiz) {
  OpenBox b;
  b.draw = CaptureDrawState(ui);
  b.mouse = SaveMouseWindow(ui);
  SetDrawColor(ui, gfx::kWhite);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(horiz, gfx::VJustify::Center);
  if (ui.display().colour_display) {
    ui.g.SetFillStyle(gfx::kSolidFill, kBoxFillColour);
  } else {
    ui.g.SetFillStyle(gfx::kEmptyFill, gfx::kWhite);
  }
  return b;
}

// The box viewport for a half width, centred on the screen. A box wider than the screen
// (a text beyond the limits) is narrowed to fit; its text is then clipped.
gfx::ViewPort BoxViewport(Ui& ui, int half) {
  const int cx = ui.g.GetMaxX() / 2;
  const int cy = ui.g.GetMaxY() / 2;
  half = std::clamp(half, 0, cx);
  return gfx::ViewPort{cx - half, cy - kBoxHalfHeight, cx + half, cy + kBoxHalfHeight, true};
}

void EnterBoxViewport(Ui& ui, OpenBox& b, int half) {
  b.box = BoxViewport(ui, half);
  b.w = b.box.x2 - b.box.x1;
  b.h = b.box.y2 - b.box.y1;
  ui.g.SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
}

// Steps 3 to 5: the viewport, the saved background, the box, the mouse window and shape.
// The mouse is left hidden; the caller shows it when the box is complete.
void ShowBox(Ui& ui, OpenBox& b, int half, gfx::Image& save_under, int mouse_shape) {
  EnterBoxViewport(ui, b, half);
  HideMouse(ui);
  ui.g.GetImage(0, 0, b.w, b.h, save_under);
  ui.g.Bar3D(0, 0, b.w, b.h, 0, false);
  RestoreMouseWindow(ui, mouse_shape, b.box.x1, b.box.y1, b.box.x2, b.box.y2);
}

// Puts the background back and restores the mouse and drawing settings.
void CloseBox(Ui& ui, const OpenBox& b, const gfx::Image& save_under) {
  ui.g.SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
  HideMouse(ui);
  ui.g.PutImage(0, 0, save_under, gfx::PutMode::Copy);
  RestoreMouseWindow(ui, b.mouse.shape, b.mouse.x1, b.mouse.y1, b.mouse.x2, b.mouse.y2);
  ShowMouse(ui);
  ApplyDrawState(ui, b.draw);
  ui.host.Present();
}

int TextBoxHalf(Ui& ui, std::string_view text) {
  return ui.g.TextWidth(text) / 2 + 10;
}

// A box centred on the screen with its text centred in it, in colour 14; the mouse is
// left hidden.
OpenBox ShowTextBox(Ui& ui, std::string_view text, gfx::Image& save_under, int mouse_shape) {
  OpenBox b = BeginBox(ui, gfx::HJustify::Center);
  ShowBox(ui, b, TextBoxHalf(ui, text), save_under, mouse_shape);
  SetDrawColor(ui, gfx::kYellow);
  ui.g.OutTextXY(b.w / 2, b.h / 2, text);
  return b;
}

// ---- The yes/no buttons, in box coordinates.
constexpr int kYes = 0;
constexpr int kNo = 1;

Rect ButtonAt(const OpenBox& b, int button) {
  const int x1 = b.w / 2 + 50 * button - 50;
  const int y1 = b.h / 2 + 8;
  return Rect{x1, y1, x1 + 30, b.h / 2 + 19};
}

void DrawButton(Ui& ui, const OpenBox& b, int button, bool highlighted) {
  const Rect r = ButtonAt(b, button);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Top);
  SetDrawColor(ui, highlighted ? gfx::kWhite : FillColour(ui));
  ui.g.Rectangle(r.x1, r.y1, r.x2, r.y2);
  SetDrawColor(ui, highlighted ? gfx::kLightCyan : gfx::kYellow);
  ui.g.OutTextXY(r.x1 + 4, r.y1 + 2, button == kYes ? "YES" : "NO");
}

void HighlightButton(Ui& ui, const OpenBox& b, int button) {
  HideMouse(ui);
  DrawButton(ui, b, kYes, button == kYes);
  DrawButton(ui, b, kNo, button == kNo);
  ShowMouse(ui);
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
bool AnswerOf(Ui& ui, const OpenBox& b) {
  int highlighted = kNo;  // drawn by Confirm before the jingle
  // Pointing highlights a button when the pointer moves onto it, so a pointer that rests
  // on YES does not undo the keyboard's choice (and a fresh Enter still answers NO).
  int seen_x = DriverToProgramX(ui, MouseX(ui));
  int seen_y = DriverToProgramY(ui, MouseY(ui));
  for (;;) {
    if (ui.loop().close_requested) return false;  // nobody is left to answer
    bool busy = false;
    if (PollKey(ui)) {
      busy = true;
      switch (ui.keys().last_key) {
        case kKeyTab:
        case kKeyLeft:
        case kKeyRight:
          highlighted = 1 - highlighted;
          HighlightButton(ui, b, highlighted);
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
    if (MousePresent(ui)) {
      const int x = DriverToProgramX(ui, MouseX(ui));
      const int y = DriverToProgramY(ui, MouseY(ui));
      if (x != seen_x || y != seen_y) {
        seen_x = x;
        seen_y = y;
        const int under = ButtonUnder(b, x, y);
        if (under >= 0 && under != highlighted) {
          highlighted = under;
          HighlightButton(ui, b, highlighted);
        }
      }
      if (MouseClicked(ui)) {
        busy = true;
        const int pressed =
            ButtonUnder(b, DriverToProgramX(ui, ClickX(ui)), DriverToProgramY(ui, ClickY(ui)));
        if (pressed >= 0) return pressed == kYes;
      }
    }
    if (!busy) IdleWait(ui);
  }
}

}  // namespace

bool Confirm(Ui& ui, std::string_view text) {
  PrintBusyScope print_busy(ui.keys());
  OpenBox b = ShowTextBox(ui, text, ui.toolkit.save_under_large, kQuestionShape);
  ui.toolkit.dialog_rect = b.box;
  HighlightButton(ui, b, kNo);  // the default is always NO
  ShowMouse(ui);
  ui.host.Present();
  PlayQuestionJingle(ui.host, ui.setup());
  const bool yes = AnswerOf(ui, b);
  CloseBox(ui, b, ui.toolkit.save_under_large);
  return yes;
}

void ShowMessage(Ui& ui, std::string_view text) {
  // Alt-P is blocked while the message is up, so no print question opens over it.
  PrintBusyScope print_busy(ui.keys());
  OpenBox b = ShowTextBox(ui, text, ui.toolkit.save_under_large, kOpenHandShape);
  ShowMouse(ui);
  ui.host.Present();
  PlayMessageJingle(ui.host, ui.setup());
  // Throw away what was typed or clicked before the message; a poll loop here would
  // count as waiting for input and take the next key too.
  ui.host.FlushKeys();
  MousePoll(ui);
  MouseClicked(ui);
  if (!ui.loop().close_requested) ui.host.SleepMs(kMessageShowMs);
  CloseBox(ui, b, ui.toolkit.save_under_large);
}

void OpenNotice(Ui& ui, std::string_view text) {
  // A notice still up would lose its background under the new one: put it back first.
  if (ui.toolkit.open_notice) {
    CloseBox(ui, *ui.toolkit.open_notice, ui.toolkit.save_under_small);
    ui.toolkit.open_notice.reset();
  } else {
    ui.toolkit.print_busy_before_notice = ui.keys().print_busy;
  }
  ui.keys().print_busy = true;
  OpenBox b = ShowTextBox(ui, text, ui.toolkit.save_under_small, kHourglassShape);
  ShowMouse(ui);
  ui.host.Present();
  ui.toolkit.open_notice = b;
}

void CloseNotice(Ui& ui, std::string_view /*text*/) {
  if (!ui.toolkit.open_notice) return;  // no notice is up: nothing to put back
  // The box kept from OpenNotice, rather than one computed again from the text, so a
  // caller that passes another text still gets its screen back.
  const OpenBox b = *ui.toolkit.open_notice;
  ui.toolkit.open_notice.reset();
  CloseBox(ui, b, ui.toolkit.save_under_small);
  ui.keys().print_busy = ui.toolkit.print_busy_before_notice;
  PlayMessageJingle(ui.host, ui.setup());
}

void ShowNoticeProgress(Ui& ui, std::string_view line) {
  if (!ui.toolkit.open_notice) return;
  const OpenBox& b = *ui.toolkit.open_notice;
  const DrawState before = CaptureDrawState(ui);
  ui.g.SetViewPort(b.box.x1, b.box.y1, b.box.x2, b.box.y2, true);
  HideMouse(ui);
  // The strip under the notice's text, inside its 3-pixel outline.
  ui.g.SetFillStyle(gfx::kSolidFill, FillColour(ui));
  ui.g.Bar(3, b.h / 2 + 8, b.w - 3, b.h - 3);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(ui, gfx::kWhite);
  ui.g.OutTextXY(b.w / 2, b.h / 2 + 14, line);
  ShowMouse(ui);
  ApplyDrawState(ui, before);
  ui.host.Present();
}

std::string InputText(Ui& ui, std::string_view prompt, int max_length) {
  return InputText(ui, prompt, max_length, max_length);
}

std::string InputText(Ui& ui, std::string_view prompt, int max_length, int shown_length) {
  PrintBusyScope print_busy(ui.keys());
  shown_length = std::clamp(shown_length, 1, std::max(max_length, 1));
  OpenBox b = BeginBox(ui, gfx::HJustify::Left);
  const int prompt_width = ui.g.TextWidth(prompt);
  const int half = (prompt_width + shown_length * ui.g.TextWidth("A") + 20) / 2;
  ShowBox(ui, b, half, ui.toolkit.save_under_large, kQuestionShape);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(ui, gfx::kWhite);
  ui.g.Line(prompt_width, b.h / 2 + 5, b.w - 10, b.h / 2 + 5);
  SetDrawColor(ui, gfx::kYellow);
  ui.g.OutTextXY(10, b.h / 2, prompt);
  ui.toolkit.dialog_rect = b.box;
  ShowMouse(ui);
  SetDrawColor(ui, gfx::kWhite);
  ui.host.Present();
  PlayQuestionJingle(ui.host, ui.setup());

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
  const auto cursor_x = [&] { return ui.g.TextWidth(std::string(prompt) + shown()) + 5; };
  const auto draw_entry = [&](int colour) {
    HideMouse(ui);
    SetDrawColor(ui, colour);
    ui.g.OutTextXY(entry_x, text_y, shown());
    ui.g.OutTextXY(cursor_x(), text_y, "_");
    ShowMouse(ui);
  };

  draw_entry(15);
  for (bool finished = false; !finished;) {
    if (ui.loop().close_requested) {  // as if Esc was typed
      entry.clear();
      break;
    }
    if (!PollKey(ui)) {
      IdleWait(ui);
      continue;
    }
    const uint16_t key = ui.keys().last_key;
    if (key == kKeyEnter) {
      finished = true;
    } else if (key == kKeyBackspace || key == kKeyDel) {
      draw_entry(FillColour(ui));
      if (!entry.empty()) entry.pop_back();
      draw_entry(15);
    } else if (key == kKeyEsc) {
      entry.clear();
      finished = true;
    } else if (key >= kExtendedKeyBase) {
      // Arrows, function keys and the like have no meaning in an entry.
    } else if (static_cast<int>(entry.size()) < max_length) {
      draw_entry(FillColour(ui));
      entry.push_back(static_cast<char>(key));
      draw_entry(15);
    } else {
      Beep(ui.host, ui.setup(), kBeepFrequencyHz, kBeepLengthMs);
    }
    ui.host.Present();
  }
  CloseBox(ui, b, ui.toolkit.save_under_large);
  return entry;
}

bool AskToStop(Ui& ui, std::string_view text) {
  return AskToStop(ui, text, {});
}

bool AskToStop(Ui& ui, std::string_view text, const std::function<void()>& before_asking) {
  ui.host.WorkStep();  // a loop that asks between its steps works; it does not wait
  auto ask = [&] {
    if (before_asking) before_asking();
    return Confirm(ui, text);
  };
  if (ui.loop().close_requested) return true;
  bool answer = false;
  if (MousePresent(ui) && MouseClicked(ui)) answer = ask();
  if (PollKey(ui)) answer = ask();
  return answer;
}

bool ConfirmQuit(Ui& ui) {
  const bool yes = Confirm(ui, "Do you really want to QUIT?");
  if (yes) {
    ui.loop().leave_subsystem = true;
    ui.loop().quit_program = true;
    ui.loop().leave_menu = true;
  }
  return yes;
}

bool ConfirmMainMenu(Ui& ui) {
  const bool yes = Confirm(ui, "Returning to Main Menu!");
  if (yes) {
    ui.loop().leave_subsystem = true;
    ui.loop().leave_menu = true;
    ui.loop().quit_program = ui.loop().close_requested;
  }
  return yes;
}

}  // namespace morv
