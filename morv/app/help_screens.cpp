/*
 * Builds the help and credits texts as lists of lines and prints nothing itself. Both help screens
 * put their own two heading lines before the shared option list, and the expanded one adds closing
 * lines. The credits box is assembled from a border string and centred lines, with its width taken
 * from kCreditsBoxWidth.
 */
#include "morv/app/help_screens.h"

namespace morv {
namespace {

// Code-page-437 single-line box characters.
constexpr char kBoxTopLeft = '\xDA';
constexpr char kBoxTopRight = '\xBF';
constexpr char kBoxBottomLeft = '\xC0';
constexpr char kBoxBottomRight = '\xD9';
constexpr char kBoxHorizontal = '\xC4';
constexpr char kBoxVertical = '\xB3';

// Lines 3 to 15, common to both help screens.
const std::vector<std::string>& OptionLines() {
  // Built once and returned by reference, so the begin() and end() taken from two separate calls
  // belong to the same vector, as insert requires.
  static const std::vector<std::string> lines = {
      "/d=x Alternate work directory/path x.",
      "/s=x Alternate setup directory/path x.",
      "/m  Force monochrome display.",
      "/ne Disable expanded memory usage.",
      "/nm Disable music.",
      "/ns Disable sounds.",
      "/px Printer type x.",
      "/lx Parallel port x.",
      "/fx Fixed notation x decimal places.",
      "/g  Generic notation.",
      "/exp Exponential notation.",
      "/rp1 Allow removal of population 1.",
      "/nomouse Disable mouse.",
  };
  return lines;
}

// Centres text between two vertical bars, with an odd spare column going to the right. "MORV"
// leaves 45 of the 49 inner columns, so 22 spaces stand before it and 23 after, 51 characters in
// all. The text must not exceed 49 characters: a negative padding would turn into a huge string
// length and throw.
std::string BoxLine(const std::string& text) {
  constexpr int kInside = kCreditsBoxWidth - 2;
  const int left = (kInside - static_cast<int>(text.size())) / 2;
  const int right = kInside - static_cast<int>(text.size()) - left;
  return kBoxVertical + std::string(left, ' ') + text + std::string(right, ' ') + kBoxVertical;
}

}  // namespace

std::vector<std::string> ShortHelpLines() {
  std::vector<std::string> lines = {"Parameter Options:", "/?  This Message."};
  lines.insert(lines.end(), OptionLines().begin(), OptionLines().end());
  return lines;
}

std::vector<std::string> ExpandedHelpLines() {
  std::vector<std::string> lines = {"Expanded Parameter Options:", "/???  This Message."};
  lines.insert(lines.end(), OptionLines().begin(), OptionLines().end());
  lines.insert(lines.end(), {"", "/??? Expanded Messages.", "/i   Program Credits.", "", "",
                             "Dedicated to every student who ever asked why two samples differ."});
  return lines;
}

std::vector<std::string> CreditsBoxLines() {
  // A std::string, so that adding the corner characters joins text instead of summing character
  // codes.
  const std::string border(kCreditsBoxWidth - 2, kBoxHorizontal);
  return {
      kBoxTopLeft + border + kBoxTopRight,
      BoxLine("MORV"),
      BoxLine("MODELS OF RANDOM VARIATION IN SAMPLES"),
      BoxLine(kProgramVersion),
      BoxLine("PROGRAMMED BY"),
      BoxLine("THE MORV TEAM"),
      BoxLine(""),
      BoxLine(""),
      BoxLine("SAMPLING ERROR TEACHING PROJECT"),
      BoxLine("DEPARTMENT OF STATISTICS EDUCATION"),
      BoxLine("OPEN SCHOOL OF SOCIAL SCIENCES"),
      BoxLine("A TEACHING PACKAGE FOR STUDENTS OF"),
      BoxLine("STATISTICS AND THE SOCIAL SCIENCES"),
      kBoxBottomLeft + border + kBoxBottomRight,
  };
}

}  // namespace morv
