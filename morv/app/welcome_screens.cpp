/*
 * Draws the welcome pages line by line on a hidden page, then flips it into view and starts the
 * music. Both screens share the same helpers: one prepares the page and pen, one writes a line
 * relative to the pen, one shows the result. The opening screen also seeds the generator from
 * which both draw their tune.
 */
#include "morv/app/welcome_screens.h"

#include <string>

#include "morv/base/numbers.h"
#include "morv/dos/program_seed.h"
#include "morv/gfx/graphics.h"
#include "morv/sound/music.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

// Page 0 stays on view while page 1 is cleared and drawn; Triplex text centred on the pen.
void BeginWelcomePage(Ui& ui) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  g.SetVisualPage(0);
  g.SetActivePage(1);
  SetFullScreenViewport(ui);
  SetBackColor(ui, gfx::kBlack);
  g.ClearViewPort();
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  // The starting height of 20 is the base for the relative moves that follow.
  g.MoveTo(g.GetMaxX() / 2, 20);
}

// One line at the pen, after moving the pen down by move_down_px.
void WelcomeLine(Ui& ui, int move_down_px, std::string_view text, int size, int colour) {
  gfx::Graphics& g = ui.g;
  g.MoveRel(0, move_down_px);
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, size);
  SetDrawColor(ui, colour);
  g.OutText(text);
}

void ShowWelcomePage(Ui& ui) {
  ui.g.SetVisualPage(1);
  ui.host.Present();
  ShowMouse(ui);
}

}  // namespace

void ShowWelcomeScreen(Ui& ui) {
  BeginWelcomePage(ui);
  // The downward steps add up from 20: the lines sit at y = 20, 80, 130, 240, 280, 305 and 330.
  WelcomeLine(ui, 0, "WELCOME", 7, 11);
  WelcomeLine(ui, 60, "TO", 4, 10);
  WelcomeLine(ui, 50, "MORV", 8, 14);
  WelcomeLine(ui, 110, kWelcomeSubtitle[0], 3, 13);
  WelcomeLine(ui, 40, kWelcomeSubtitle[1], 3, 13);
  WelcomeLine(ui, 25, kWelcomeSubtitle[2], 3, 13);
  WelcomeLine(ui, 25, kWelcomeSubtitle[3], 3, 13);
  ShowWelcomePage(ui);
  // Seeding must come before the tune is drawn; the subsystem screens do not reseed but carry on
  // the same sequence.
  ui.program.random.Seed(ProgramSeed(ui.host.options()));
  PlayWelcomeMusic(ui.host, ui.setup(), RandomTuneNumber(ui.program.random));
}

std::string_view SubsystemWelcomeName(int k) {
  switch (k) {
    case 1:
      return "SAMPLE DESIGN";
    case 2:
      return "SIMPLE SAMPLE";
    case 3:
      return "UNIVARIATE EXPERIMENTS";
    default:
      return {};
  }
}

void ShowSubsystemWelcome(Ui& ui, int k) {
  BeginWelcomePage(ui);
  WelcomeLine(ui, 0, "Welcome", 7, 11);
  WelcomeLine(ui, 90, "to", 4, 10);
  WelcomeLine(ui, 90, SubsystemWelcomeName(k), 5, 14);
  // The padding supplies the blank before a one-digit number: k = 2 gives "MORV Program 2".
  WelcomeLine(ui, 90, "MORV Program" + IntTextPadded(k), 4, 13);
  ShowWelcomePage(ui);
  PlayWelcomeMusic(ui.host, ui.setup(), RandomTuneNumber(ui.program.random));
}

}  // namespace morv
