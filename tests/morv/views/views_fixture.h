// A headless screen for the views: the toolkit fixture plus a fresh grid state, and the
// screen the views draw for.
#pragma once

#include "morv/base/program_state.h"
#include "morv/ui/menu_state.h"
#include "morv/views/grid.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv::views_test {

class ViewsTest : public ui_test::ToolkitTest {
 protected:
  // Starts a headless run with the menu box and the grid on screen `menu_kind` (0..3).
  void StartScreen(int menu_kind, ui_test::ScreenSetup display) {
    Start({}, display);
    screen_ = static_cast<Screen>(menu_kind);
    ui().menu().menu_kind = static_cast<uint8_t>(menu_kind);
    grid_.screen = screen_;
  }
  GridState& grid() { return grid_; }
  // A pixel of the drawing page, as a palette index.
  int Pixel(int x, int y) { return ui_test::Pixel(ui().g, x, y); }

  Screen screen_ = Screen::Main;

 private:
  GridState grid_;
};

}  // namespace morv::views_test
