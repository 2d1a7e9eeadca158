/*
 * Reads a population and a slot number from a demo text and opens the experiment screen on them
 * directly. Parsing gives both numbers in range or nothing at all. The run then sets the state the
 * database menu would leave, draws the frame and hands control to RunExperimentScreen.
 */
#include "morv/app/experiment_demo.h"

#include <charconv>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/database_screens/list_screen.h"
#include "morv/db/db_files.h"
#include "morv/db/records.h"
#include "morv/experiment_screen/experiment_screen.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/sampling.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// The whole text must be one number from 1 to kSlots. "12" gives 12; "12x" fails because parsing
// stops before the end, and an empty text fails in from_chars.
std::optional<int> SlotNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kSlots) {
    return std::nullopt;
  }
  return value;
}

void DrawDatabaseFrame(Ui& ui, int population) {
  DrawAreaBox(ui, kUpperHalf);
  DrawAreaBox(ui, kMenuArea);
  DrawScreenTitle(ui, kMenuArea, "UNIVARIATE", kSubsystemKeyLine);
  gfx::Graphics& g = ui.g;
  const Rect menu = Area(ui, kMenuArea);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kYellow);
  g.OutTextXY(menu.x1 + 160, menu.y1 + 16, IntTextPadded(population));
  DrawMenuBox(ui);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
}

}  // namespace

std::optional<ExperimentDemoSlot> ParseExperimentDemo(std::string_view demo) {
  constexpr std::string_view kPrefix = "experiment:";
  if (!demo.starts_with(kPrefix)) return std::nullopt;
  demo.remove_prefix(kPrefix.size());
  // Splits at the first colon: "3:12" gives population 3 and slot 12. In "3:1:2" the second part
  // is "1:2", which SlotNumber refuses.
  const size_t colon = demo.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<int> population = SlotNumber(demo.substr(0, colon));
  const std::optional<int> slot = SlotNumber(demo.substr(colon + 1));
  if (!population || !slot) return std::nullopt;
  return ExperimentDemoSlot{*population, *slot};
}

// The numbers in `where` are not checked here, and a default ExperimentDemoSlot holds zeros, so
// pass what ParseExperimentDemo returned.
void RunExperimentDemonstration(Ui& ui, ExperimentState& experiment, GridState& grid,
                                HugeHeap& heap, const ExperimentDemoSlot& where) {
  MenuState& menu = ui.menu();
  menu.menu_kind = static_cast<uint8_t>(Screen::Experiments);
  menu.current_item = 3;
  menu.marker_item = 3;
  // Replaces all loop flags, so none set earlier reaches the screen's loop.
  ui.loop() = LoopFlags{};
  ResetExperimentDesigns(experiment);
  BuildScreen(ui, [&] { DrawDatabaseFrame(ui, where.population); });
  const DbContext db = ProgramDatabase(ui.program);
  RunExperimentScreen(ui, experiment, grid, heap, db, where.population, where.slot);
}

}  // namespace morv
