// Modal boxes in the middle of the screen: the yes/no question, the timed message, the
// notice that stays up while the program works, the one-line text entry and the stop
// check of long loops. Each saves the image under it and puts it back pixel for pixel,
// confines the mouse to itself with a cursor shape of its kind, and leaves the drawing
// settings as it found them.
//
// Texts fit the boxes when a question or message has at most 47 characters, a notice at
// most 22, and an entry's prompt plus its maximum length at most 47.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "morv/gfx/graphics.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

// Asks a yes/no question; true for YES. NO is highlighted at first. Keys: Tab, Left and
// Right move the highlight, Enter answers with it, "Y"/"y" answer YES and Esc, "N"/"n"
// NO at once; a mouse press on a button answers with it.
bool Confirm(Ui& ui, std::string_view text);
// Shows the text for two seconds, with the message jingle. Keys typed before the box
// opened are thrown away; keys typed during the two seconds stay for the caller.
void ShowMessage(Ui& ui, std::string_view text);
// Shows a notice and returns at once; CloseNotice removes it (callers pass the notice's
// text; the box itself is remembered). One notice at a time: opening another first puts
// back the screen under the old one. A Confirm may open while a notice is up; Alt-P does
// not print until the notice is closed (PollKey then delivers it as key 325).
void OpenNotice(Ui& ui, std::string_view text);
void CloseNotice(Ui& ui, std::string_view text);
// Writes a line of progress ("12000 cases") under the open notice's text, in place of
// the previous one, and shows it; nothing when no notice is up. At most 22 characters.
void ShowNoticeProgress(Ui& ui, std::string_view line);
// Reads a line of at most max_length characters after the prompt (which ends in ": ").
// Enter keeps the entry, Esc gives an empty text; Backspace and Del remove the last
// character; typing past the maximum beeps.
std::string InputText(Ui& ui, std::string_view prompt, int max_length);
// The same for entries longer than the box (a path): the field is shown_length
// characters wide, and a longer entry shows its last shown_length characters.
std::string InputText(Ui& ui, std::string_view prompt, int max_length, int shown_length);
// For long loops: when a mouse press was latched or a key is waiting, asks the question
// and returns the answer; otherwise false at once, showing nothing.
bool AskToStop(Ui& ui, std::string_view text);
// The same, calling before_asking first when the question is to open (a loop that draws
// its progress only now and then brings it up to date under the box).
bool AskToStop(Ui& ui, std::string_view text, const std::function<void()>& before_asking);
// "Do you really want to QUIT?": YES sets QuitProgram, LeaveSubsystem and LeaveMenu.
bool ConfirmQuit(Ui& ui);
// "Returning to Main Menu!": YES sets LeaveSubsystem and LeaveMenu and clears QuitProgram.
bool ConfirmMainMenu(Ui& ui);

// How long a timed message stays.
inline constexpr uint32_t kMessageShowMs = 2000;

}  // namespace morv
