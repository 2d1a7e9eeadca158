// The welcome screen shown once after start-up, and the short welcome screen of each
// teaching subsystem. Both are drawn on page 1 while page 0 is on view, then shown, and
// stay on view while the next screen is built on page 0.
#pragma once

#include <array>
#include <string_view>

#include "morv/ui/ui.h"

namespace morv {

// The four subtitle lines under "MORV" on the welcome screen.
inline constexpr std::array<std::string_view, 4> kWelcomeSubtitle = {
    "Sampling Error", "A Teaching Program", "for Statistics and", "the Social Sciences"};

// The welcome screen: "WELCOME" "TO" "MORV" and the subtitle in the Triplex font; then
// the program's random generator is seeded (--seed pins it) and, with Music on, a tune
// drawn from it plays; with Music off the screen stays 500 ms.
void ShowWelcomeScreen(Ui& ui);

// The name subsystem k (1..3) is welcomed with; empty for other numbers.
std::string_view SubsystemWelcomeName(int k);
// "Welcome" "to" the name and "MORV Program k", then a random tune (or 500 ms).
void ShowSubsystemWelcome(Ui& ui, int k);

}  // namespace morv
