// What the three database lists share: the rows of the upper half with their numbers and
// cursor frame, the list title, the frame of a list screen (area 4's key help, the active
// frame, the menu item's marker) and the reading of a list's keys and mouse presses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "morv/db/db_files.h"
#include "morv/ui/key_help.h"
#include "morv/ui/row_cursor.h"
#include "morv/ui/ui.h"

namespace morv {

// The database the screens work on: the program's work directory and base name.
DbContext ProgramDatabase(const ProgramState& program);

// Half the screen's widening: 0 on 640-pixel screens.
int ListX0(Ui& ui);
// The screen baseline of list row k (1..17) in the default font.
int ListRowBaseline(int k);
// The cursor frame of row k: over the whole upper half, or (area 1) over the names only.
Rect ListRowFrame(Ui& ui, int k);
Rect NamesRowFrame(Ui& ui, int k);

// Draws area k's box, sets the viewport to it inset by 5 pixels and writes the title in
// the Triplex font (size 7/10 wide by y_tenths/10 high, colour 14) at the top, centred or
// at the left.
void BeginListArea(Ui& ui, int k, std::string_view title, int y_tenths, bool centred);
// Sets the viewport to area k inset by 5 pixels, where the lists draw.
void EnterListViewport(Ui& ui, int k);
// Area 4's left edge in the viewport of area 5: where the variable list's columns start.
int HelpAreaLeftInList(Ui& ui);
// Area 2's left edge in the viewport of area 5: where the experiment list's columns start.
int RightAreaLeftInList(Ui& ui);
// The row numbers 1..17 in colour 12 at screen x 19.
void DrawListRowNumbers(Ui& ui);
// Text in the current viewport: the default font or the Small font size 4, justified on
// its bottom edge, in colour c.
void ListText(Ui& ui, int x, int y, std::string_view text, int c, bool right = false);
void ListSmallText(Ui& ui, int x, int y, std::string_view text, int c,
                   int justify);  // -1 L, 0 C, 1 R

// The frame of a list screen: the menu item loses its highlight frame and the marker
// moves to it, area 4 gets its box, the two standard help lines and the key help, and
// the active frame goes to area 4.
void OpenListScreen(Ui& ui, int item, std::span<const KeyHelpLine> help);
// Area 4 again with the standard help lines and the key help (after a list came back).
void DrawListHelp(Ui& ui, std::span<const KeyHelpLine> help);

// Waits for the next input of a list and gives it as a key: a key typed, or what a
// press stands for (a help line its key, a press on the cursor's row Enter, a press into
// area 3 Esc; a press on another row moves the cursor there and reads on). With
// follow_pointer the cursor also follows the pointer over the rows.
uint16_t NextListKey(Ui& ui, RowCursor& cursor, std::span<const KeyHelpLine> help,
                     bool follow_pointer = false);

// The keys every list treats alike: Up and Down move the cursor with wrap-around; Alt-X
// and Alt-M ask, and YES (which sets the loop flags) sets `leave`: the list and its
// callers end. True when the key was one of them.
bool HandleCommonListKey(Ui& ui, uint16_t key, RowCursor& cursor, bool& leave);

}  // namespace morv
