// The fixed texts of the database screens.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "morv/base/key_codes.h"
#include "morv/ui/key_help.h"

namespace morv {

inline constexpr std::string_view kDatabaseTitle = "UNIVARIATE";

// The two description lines of menu items 1..4.
inline constexpr std::array<std::array<std::string_view, 2>, 4> kDatabaseItemLines = {{
    {"1. Add and delete populations, edit population names", "   or select current population."},
    {"2. List variables in current population, view their",
     "   parameters and histograms or edit variable names."},
    {"3. Conduct and save, analyze, delete experiments",
     "   for current population or edit experiment names."},
    {"4. Print current screen display.", ""},
}};

// In the help tables each entry pairs the text shown with the code of the key it names, so the two
// must be changed together.
inline constexpr std::array<KeyHelpLine, 6> kPopulationListHelp = {{
    {"Enter: Select Population", kKeyEnter},
    {"Esc:   Return to Menu Box", kKeyEsc},
    {"F8:    Change Name", kKeyF8},
    {"F9:    Variable List", kKeyF9},
    {"Ins:   Add Population", kKeyIns},
    {"Del:   Delete Population", kKeyDel},
}};
inline constexpr std::array<KeyHelpLine, 4> kVariableListHelp = {{
    {"Esc:   Return to Menu Box", kKeyEsc},
    {"F8:    Change Name", kKeyF8},
    {"F9:    Population List", kKeyF9},
    {"F10:   Histograms", kKeyF10},
}};
inline constexpr std::array<KeyHelpLine, 3> kHistogramsHelp = {{
    {"Enter: Display histogram of variable in cursor box", kKeyEnter},
    {"Esc:   Return to Menu Box", kKeyEsc},
    {"F10:   Variable List", kKeyF10},
}};
// Enter works on any slot, while F8 and Del do nothing on a slot without samples.
inline constexpr std::array<KeyHelpLine, 4> kExperimentListHelp = {{
    {"Enter: Conduct Experiment", kKeyEnter},
    {"Esc:   Return to Menu Box", kKeyEsc},
    {"F8:    Change Name", kKeyF8},
    {"Del:   Delete Experiment", kKeyDel},
}};

inline constexpr std::string_view kConfirmPrinting = "Confirm Printing!";
// Shown when no free slot is found, even on the quiet second choice under the lock.
inline constexpr std::string_view kDeletePopulationFirst = "Please delete a population first!";
inline constexpr std::string_view kAskAddPopulation = "Do you want to add a new population?";
inline constexpr std::string_view kPathPrompt = "Path: ";
// This and the next three are questions, one for each PathProblem that TryAgain asks about: yes
// leads back to the path entry, no gives up the import.
inline constexpr std::string_view kFileNotFound = "File not found! Try again?";
inline constexpr std::string_view kPathIsDirectory = "That is a directory, not a file! Try again?";
inline constexpr std::string_view kFileUnreadable = "The file cannot be read! Try again?";
inline constexpr std::string_view kNotAFile = "That is not an ordinary file! Try again?";
// A message without a retry: the path passed CheckDataPath, but the import itself then found no
// regular file. At 41 characters it fits within kMessageLength.
inline constexpr std::string_view kNotAFileAborting = "That is not an ordinary file! Aborting...";
// OpenNotice and CloseNotice are both given this text, with the count of cases shown in between.
inline constexpr std::string_view kAddingPopulation = "Adding Population!";
// The longest text a message box holds.
inline constexpr size_t kMessageLength = 47;
// This and kValueCut are used when the import result carries no screen message of its own.
inline constexpr std::string_view kNoValues = "No values on the first line! Aborting...";
inline constexpr std::string_view kValueCut = "A line is too long! Aborting...";
// Shown when the lock is held elsewhere; the change is then not attempted.
inline constexpr std::string_view kDatabaseBusyMessage = "The database is busy! Try again later.";
// For a slot asked for by number; kSlotsPassedOver is its counterpart when the lowest free slot is
// looked for.
inline constexpr std::string_view kSlotHasFiles = "This slot still has files! Use another.";
inline constexpr std::string_view kSlotsPassedOver = "Slots with files left were passed over.";
// The deletion still counts as done, because the record was freed.
inline constexpr std::string_view kFilesLeftBehind = "Some files could not be erased!";
inline constexpr std::string_view kPopulationNamePrompt = "Population Name: ";
inline constexpr std::string_view kVariableNamePrompt = "Variable Name: ";
// Leaving this entry empty does not cancel: the experiment is then named after its slot, such as
// "Experiment 5".
inline constexpr std::string_view kExperimentNamePrompt = "Experiment Name: ";

}  // namespace morv
