// The workbench's texts: menu items, area 1, the editors' key hints and messages, the
// population displays, and the quick experiments' grid and messages.
#pragma once

#include <array>
#include <string_view>

namespace morv {

// ---- Menu (MenuKind 2): labels padded to 11 characters, two description lines for
// area 4 (the second may be empty) and the note sounded when the item is highlighted.
inline constexpr int kWorkbenchItems = 8;
// DescribeWorkbenchItem draws both descriptions without testing them, so an item with one line
// needs an empty second text, not a special case. The views own nothing; in the table below they
// point at literals.
struct WorkbenchMenuItem {
  std::string_view label;
  std::string_view description_1;
  std::string_view description_2;
  // In the table each value is about 1.06 times the one before, a semitone (523 to 554), so the
  // pitch climbs with the item number.
  int note_hz;
};
// Entry i - 1 belongs to item i, and the cases of CarryOut use the same item numbers: "Data" is
// entry 5 and case 6. Moving an entry means renumbering that case and the digit written inside the
// description.
inline constexpr std::array<WorkbenchMenuItem, kWorkbenchItems> kWorkbenchMenu = {{
    {"Parameters ", "1. Shows count, mean, median, standard deviation,",
     "minimum, maximum for V1 - V4.", 523},
    {"Frequencies", "2. Shows the frequencies for V1 - V4.", "", 554},
    {"Histograms ", "3. Shows the histograms of V1 - V4.", "", 587},
    {"Icharts    ", "4. Shows the icharts for V1 - V4.", "", 622},
    {"Variables  ", "5. Allows viewing and editing a variable.", "", 659},
    {"Data       ", "6. Allows editing of the population data.", "Must update to save changes.",
     698},
    {"Experiments", "7. Conducts sampling experiments with the pop. data.", "", 740},
    {"Print      ", "8. Prints current screen display.", "", 784},
}};

// ---- Area 1: the population table.
inline constexpr std::string_view kWorkbenchTitle = "SIMPLE SAMPLE";
// InQuitSpot and InMainSpot place their click spots by fixed geometry to the left and right of
// area 1's centre, so swapping or moving the two keys in this text needs those spots changed as
// well.
inline constexpr std::string_view kWorkbenchKeyLine = "AltX Quit  AltM Main";
inline constexpr std::string_view kPopulationTitle = "POPULATION";
inline constexpr std::string_view kNameHeading = "Name";

// ---- The editors.
inline constexpr std::string_view kEditTitle = "EDIT";
inline constexpr std::string_view kChooseVariableLine = "Select a variable V1 - V4 to edit.";
inline constexpr std::string_view kChooserReturnLine = "Esc Return to Menu Box.";
// Seven spaces pad this line to 46 characters, the length kDataEditorLine1 reaches with five, so
// "Esc" starts at character 24 in both and holds its place when they are centred.
inline constexpr std::string_view kVariableEditorLine1 =
    "F6 Save Changes.       Esc Return to Menu Box.";
inline constexpr std::string_view kVariableEditorLine2 = "F5 Recalculate Parameters.";
inline constexpr std::string_view kDataEditorLine1 =
    "F6 Update Changes.     Esc Return to Menu Box.";
inline constexpr std::string_view kDataEditorLine2 = "Must update to save changes.";
// The limits are written out in the text, so a change of kSmallLowest or kSmallHighest has to be
// repeated here.
inline constexpr std::string_view kAllowedValues = "Allowed values are 36 - 60!";
inline constexpr std::string_view kChangesSaved = "Changes saved!";
inline constexpr std::string_view kConfirmPrinting = "Confirm Printing!";
inline constexpr std::string_view kConfirmQuitQuestion = "Do you really want to QUIT?";
inline constexpr std::string_view kReturningToMainMenu = "Returning to Main Menu!";

// ---- The population displays.
inline constexpr std::string_view kParametersTitle = "POPULATION PARAMETERS";
inline constexpr std::string_view kParametersHeader = "N     MEAN   MEDIAN   ST.DEV.   MIN.   MAX.";
inline constexpr std::string_view kFrequenciesTitle = "FREQUENCIES";
inline constexpr std::string_view kHistogramsTitle = "HISTOGRAMS";
inline constexpr std::string_view kIchartsTitle = "ICHARTS";
inline constexpr std::string_view kMissingMark = "*";  // a value of an inactive variable
inline constexpr std::string_view kIchartMeanPrefix = "X= ";

// ---- Quick experiments: area 2 and the settings grid of area 4.
inline constexpr std::string_view kExperimentsTitle = "EXPERIMENTS";
// The same four texts end kGridCommands, as cells 26 to 29; a renamed condition has to change in
// both tables.
inline constexpr std::array<std::string_view, 4> kConditionLabels = {"C1", "C2", "C3", "C4"};
inline constexpr std::string_view kNumberOfSamplesLabel = "Number of Samples:";
// The order is that of field f in the cell number 4 (r - 1) + f: cell 7 is r = 2, f = 3, the size
// of condition 2.
inline constexpr std::array<std::string_view, 4> kGridHeadings = {"Var", "Type", "Size", "Mis."};
// Cells 18..29 in order: results 1..12.
inline constexpr std::array<std::string_view, 12> kGridCommands = {
    "Select", "List",   "Param.", "Hist.1", "Print", "Freq.",
    "Ichart", "Hist.2", "C1",     "C2",     "C3",    "C4"};
inline constexpr std::string_view kEmptySetting = "*";

inline constexpr std::string_view kMustSelectSamples = "Must select samples first!";
inline constexpr std::string_view kMustSpecifySmallVariable = "Must specify a variable 1 - 4!";
inline constexpr std::string_view kStopPreparation = "  Stop Preparation?  ";
inline constexpr std::string_view kStopSampling = "  Stop Sampling?  ";

}  // namespace morv
