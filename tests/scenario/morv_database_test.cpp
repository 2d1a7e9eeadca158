// The population database on screen, run headless with scripts: the import through the
// "Path: " entry, naming, the variable list and its histograms, the failures of an
// import, deleting populations and experiments, the experiment list's cursor and names,
// and the keys and mouse spots of the lists. What the screens write is read back with
// morvdb and from the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/png.h"
#include "morv/gfx/graphics.h"
#include "tests/morv/gfx/text_match.h"
#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

namespace fs = std::filesystem;

// Enters main-menu item 3: the database opens on its population list.
const std::vector<std::string> kOpenDatabase = {"key 3"};

// Row k of the lists: the cursor frame's left edge at x 43, its top at 11 k + 32 and its
// bottom at 11 k + 42 (the text's baseline).
int CursorRow(const host::PngImage& shot) {
  // Probes the left edge halfway down each row, at y 48 for row 1 and y 235 for row 17. No frame
  // and more than one frame both give 0, so a stale frame left behind fails a test that expects a
  // row.
  int found = 0;
  for (int k = 1; k <= 17; ++k) {
    if (shot.At(43, 11 * k + 37) != 12) continue;
    if (found != 0) return 0;
    found = k;
  }
  return found;
}

// The baselines of the Small-font names of row k, and of key help line r of area 4.
int VariableBaseline(int k) {
  // Two pixels above the population list's baseline of 11 k + 42, because these lists use the
  // Small font: row 1 is at 51 and row 17 at 227.
  return 11 * k + 40;
}
int HelpBaseline(int r) {
  return 256 + 11 * (r - 1);
}

// The highlighted item of the menu box (frame in colour 12), 0 when none.
int HighlightedItem(const host::PngImage& shot) {
  // A second coloured item turns the result into -1, which stays -1 for further hits and comes out
  // as 0. A menu with two highlights therefore never passes for one with a single highlight.
  int found = 0;
  for (int i = 1; i <= 4; ++i) {
    if (shot.At(24, 240 + 11 * i) == 12) found = found == 0 ? i : -1;
  }
  return std::max(found, 0);
}

using gfx::testing::TextLook;
// Font, size and justification must be those the screen drew with, since the text is matched as
// pixels. They also decide what the coordinates mean: y is the baseline for Bottom and the middle
// of the text for Center, x the start, end or middle of it.
constexpr TextLook kSmallLeft{gfx::kSmallFont, 4, gfx::HJustify::Left, gfx::VJustify::Bottom};
constexpr TextLook kRight{gfx::kDefaultFont, 1, gfx::HJustify::Right, gfx::VJustify::Bottom};
constexpr TextLook kEntryText{gfx::kDefaultFont, 1, gfx::HJustify::Left, gfx::VJustify::Center};
constexpr TextLook kBoxText{gfx::kDefaultFont, 1, gfx::HJustify::Center, gfx::VJustify::Center};

// Hands the matcher a pixel reader instead of the image, so the comparison itself does not depend
// on PngImage.
bool ShowsText(const host::PngImage& shot, int x, int y, std::string_view text, int c,
               TextLook look = {}) {
  return gfx::testing::ShowsText([&shot](int px, int py) { return shot.At(px, py); }, x, y, text, c,
                                 look);
}

// The name in row k of the population list (colour 11 on the cursor's row, else 14).
bool ShowsPopulation(const host::PngImage& shot, int k, const std::string& name, int cases,
                     int colour) {
  // The number of cases ends at x 349 and is padded to two places: 5 is expected as " 5", while
  // 150 stands as it is. Name and number must both have the given colour, so this also tells
  // whether the row holds the cursor.
  return ShowsText(shot, 49, 11 * k + 42, name, colour) &&
         ShowsText(shot, 349, 11 * k + 42, (cases < 10 ? " " : "") + std::to_string(cases), colour,
                   kRight);
}

// The text of a message box or question, in the middle of the screen.
bool ShowsMessage(const host::PngImage& shot, std::string_view text) {
  // The point is the middle of the text, so one position serves messages of any length. The colour
  // is fixed at 14.
  return ShowsText(shot, 319, 174, text, 14, kBoxText);
}

// The population number in the menu box's corner.
bool ShowsCurrentPopulation(const host::PngImage& shot, int slot) {
  return ShowsText(shot, 164, 256, (slot < 10 ? " " : "") + std::to_string(slot), 14);
}

// The caption of histogram panel 1..4 (colour 12, over the panel's top edge).
bool PanelCaption(const host::PngImage& shot, int panel, const std::string& name) {
  // Panels 1 and 3 form the left column, 2 and 4 the right one. Captions on the left start at the
  // panel's edge, those on the right end 205 pixels further on: panel 1 has its caption at (200,
  // 32), and that of panel 4 ends at (621, 136).
  const int px = 187 + 13 + (panel % 2 == 0 ? 216 : 0);
  const int py = 4 + 31 + (panel > 2 ? 104 : 0);
  const bool left = panel % 2 == 1;
  return ShowsText(shot, left ? px : px + 205, py - 3, name, 12,
                   {gfx::kSmallFont, 4, left ? gfx::HJustify::Left : gfx::HJustify::Right,
                    gfx::VJustify::Bottom});
}

class Database : public MorvScenario {
 protected:
  // Imports the data file (the shipped iris data as plain text when none is given) with
  // morvdb `times` times (slots 1, 2, ...).
  void Populations(int times, const std::string& file = "") {
    const std::string data = file.empty() ? Iris() : file;
    for (int i = 0; i < times; ++i) {
      const MorvRun run = RunMorvdb({"import", data});
      ASSERT_EQ(run.exit_code, 0) << run.err;
    }
  }
  std::vector<std::string> Script(std::vector<std::string> steps) const {
    std::vector<std::string> script = kOpenDatabase;
    script.insert(script.end(), steps.begin(), steps.end());
    return script;
  }
  MorvRun RunDatabase(const std::vector<std::string>& steps,
                      const std::vector<std::string>& args = {"/NM"}) {
    MorvRun run = Run(args, Script(steps));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run;
  }
  // Every file of the work directory with its content.
  std::vector<std::pair<std::string, std::string>> WorkFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(work_)) {
      const std::string name = entry.path().filename().string();
      if (name == "MORV.CFG" || !entry.is_regular_file()) continue;
      files.emplace_back(name, ReadFile(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  bool Exists(const std::string& name) const { return fs::exists(work_ + name); }
  std::string List() { return RunMorvdb({"list", "--csv"}).out; }
  std::string Iris() const { return PlainIris(root_); }
};

TEST_F(Database, ImportsThroughThePathEntryNamesItAndShowsItsVariablesAndHistograms) {
  // given populations in slots 1 and 3, so slot 2 is the lowest free one
  Populations(3);
  ASSERT_EQ(RunMorvdb({"delete", "2"}).exit_code, 0);
  WriteFile(work_ + "Class Data.txt", ReadFile(Iris()));
  RunDatabase({ShotLine("list"),
               "key Ins",
               "key y",
               "text Class Data.txt",
               ShotLine("path"),
               "key Enter",
               ShotLine("added"),
               "key F8",
               "text Class of 2026",
               "key Enter",
               ShotLine("named"),
               "key F9",
               ShotLine("variables"),
               "key F9",
               ShotLine("back"),
               "key F9",
               "key F10",
               "key Enter",
               "key Enter",
               "key Enter",
               "key Enter",
               ShotLine("four"),
               "key Enter",
               ShotLine("five")});

  const host::PngImage list = ReadShot("list");
  EXPECT_EQ(CursorRow(list), 1) << "the cursor starts on the current population";
  EXPECT_TRUE(ShowsPopulation(list, 1, "Population 1", 150, 11));
  EXPECT_TRUE(ShowsPopulation(list, 3, "Population 3", 150, 14));
  const host::PngImage path = ReadShot("path");
  EXPECT_TRUE(ShowsText(path, 155, 174, "Path: ", 14, kEntryText));
  EXPECT_TRUE(ShowsText(path, 198, 174, "Class Data.txt", 15, kEntryText)) << "its case kept";

  const host::PngImage added = ReadShot("added");
  EXPECT_EQ(CursorRow(added), 2) << "the new population's slot";
  EXPECT_TRUE(ShowsPopulation(added, 2, "Population 2", 150, 11));
  EXPECT_TRUE(ShowsCurrentPopulation(added, 2));
  EXPECT_TRUE(ShowsPopulation(ReadShot("named"), 2, "Class of 2026", 150, 11));

  const host::PngImage variables = ReadShot("variables");
  EXPECT_TRUE(ShowsText(variables, 49, VariableBaseline(1), "Variable 1", 11, kSmallLeft));
  EXPECT_TRUE(ShowsText(variables, 49, VariableBaseline(5), "Variable 5", 14, kSmallLeft));
  EXPECT_TRUE(ShowsText(variables, 202, HelpBaseline(3), "F9:    Population List", 11));
  const host::PngImage back = ReadShot("back");
  EXPECT_TRUE(ShowsPopulation(back, 2, "Class of 2026", 150, 11)) << "F9 went back, not deeper";
  EXPECT_TRUE(ShowsText(back, 202, HelpBaseline(1), "Enter: Select Population", 11));

  const host::PngImage four = ReadShot("four");
  for (int panel = 1; panel <= 4; ++panel) {
    EXPECT_TRUE(PanelCaption(four, panel, "Variable " + std::to_string(panel))) << panel;
  }
  const host::PngImage five = ReadShot("five");
  EXPECT_TRUE(PanelCaption(five, 1, "Variable 5")) << "the fifth goes to panel 1 again";
  EXPECT_TRUE(PanelCaption(five, 2, "Variable 2"));

  // The database as morvdb reads it.
  const std::vector<std::string> rows = SplitLines(List());
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[2], "2,Class of 2026,150,5,0");
  const std::string variables_table = RunMorvdb({"variables", "2"}).out;
  EXPECT_NE(variables_table.find("Variable 5"), std::string::npos) << variables_table;
}

TEST_F(Database, ASpreadsheetsCsvImportsThroughThePathEntryWithItsNames) {
  // given iris as a spreadsheet saves it: a line of names, the species as text
  std::string csv = "sepal length,sepal width,petal length,petal width,species\r\n";
  const char* species[] = {"", "setosa", "versicolor", "virginica"};
  for (const std::string& line : SplitLines(ReadFile(Iris()))) {
    std::string row = line.substr(0, line.rfind(' '));
    std::replace(row.begin(), row.end(), ' ', ',');
    csv += row + "," + species[std::stoi(line.substr(line.rfind(' ') + 1))] + "\r\n";
  }
  WriteFile(work_ + "iris.csv", csv);
  RunDatabase({"key Ins", "key y", "text iris.csv", "key Enter", ShotLine("added"), "key F9",
               ShotLine("variables")});

  EXPECT_TRUE(ShowsPopulation(ReadShot("added"), 1, "Population 1", 150, 11));
  const host::PngImage variables = ReadShot("variables");
  EXPECT_TRUE(ShowsText(variables, 49, VariableBaseline(1), "sepal length", 11, kSmallLeft));
  EXPECT_TRUE(ShowsText(variables, 49, VariableBaseline(4), "petal width", 14, kSmallLeft));
  const std::string table = RunMorvdb({"variables", "1"}).out;
  EXPECT_NE(table.find("(150 cases, 4 variables)"), std::string::npos) << table;
  EXPECT_NE(table.find("3  petal length               150      3.758"), std::string::npos) << table;
}

TEST_F(Database, EachImportFailureShowsItsMessageAndLeavesTheDatabaseAsItWas) {
  const struct Case {
    const char* what;
    std::string file_text;           // the data file "data.txt"; none when empty
    std::string typed;               // the path typed
    int populations;                 // already in the database
    std::string question;            // a question still up when the shot is taken
    std::vector<std::string> after;  // its answer
  } cases[] = {
      {"missing file", "", "nosuch.txt", 1, "File not found! Try again?", {"key n"}},
      {"a directory", "", "Sub Dir", 1, "That is a directory, not a file! Try again?", {"key n"}},
      // The timed messages of these are looked at in tests/morv/database_screens.
      {"a short line", "1 2\n3 4\n5\n", "data.txt", 1, "", {}},
      {"a CSV line with another number of fields", "a,b\n1,2\n3\n", "data.txt", 1, "", {}},
      {"a trailing blank line", "1 2\n3 4\n\n", "data.txt", 1, "", {}},
      {"a full database", "1 2\n", "", 17, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    fs::create_directory(work_ + "Sub Dir");
    if (!c.file_text.empty()) WriteFile(work_ + "data.txt", c.file_text);
    Populations(c.populations);
    const auto before = WorkFiles();
    std::vector<std::string> steps = {"key Ins"};
    if (!c.typed.empty()) steps.insert(steps.end(), {"key y", "text " + c.typed, "key Enter"});
    if (!c.question.empty()) steps.push_back(ShotLine("shown"));
    steps.insert(steps.end(), c.after.begin(), c.after.end());
    steps.push_back(ShotLine("list"));
    RunDatabase(steps);
    if (!c.question.empty()) {
      EXPECT_TRUE(ShowsMessage(ReadShot("shown"), c.question));
    }
    EXPECT_EQ(CursorRow(ReadShot("list")), 1) << "the list is back";
    EXPECT_EQ(WorkFiles(), before);
  }
}

TEST_F(Database, AListFileThatIsAPipeHoldsNothingUp) {
  ASSERT_EQ(mkfifo((work_ + "MORV.LST").c_str(), 0600), 0);
  // A pipe without a writer would hold an open for reading for ever: the list opens (with
  // the message that the list file is damaged), shows no population, and the run ends
  // when its script does.
  RunDatabase({"key Down", ShotLine("list")});
  EXPECT_EQ(CursorRow(ReadShot("list")), 2);
  EXPECT_FALSE(ShowsPopulation(ReadShot("list"), 1, "Population 1", 150, 11));
}

TEST_F(Database, ALongPathIsFoundWhateverTheCaseOfItsParts) {
  const std::string folder = "Classes/Spring Term/Statistics 101 Group B/";
  fs::create_directories(work_ + folder);
  WriteFile(work_ + folder + "Heights.TXT", ReadFile(Iris()));
  const std::string path = folder + "Heights.TXT";  // 55 characters
  std::string upper = path;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  RunDatabase(
      {"key Ins", "key y", "text " + upper, ShotLine("typed"), "key Enter", ShotLine("added")});
  EXPECT_TRUE(
      ShowsText(ReadShot("typed"), 198, 174, upper.substr(upper.size() - 35), 15, kEntryText))
      << "the entry shows the path's last 35 characters";
  EXPECT_TRUE(ShowsPopulation(ReadShot("added"), 1, "Population 1", 150, 11));
  EXPECT_EQ(SplitLines(List())[1], "1,Population 1,150,5,0");
}

TEST_F(Database, DeletingTheCurrentPopulationFreesItsSlotAndLeavesTheOthersAlone) {
  Populations(3);
  // Gives population 2 a saved experiment, so that the deletion has an experiment file to remove
  // besides the population's own files.
  ASSERT_EQ(RunMorvdb({"run", "2", "--samples", "10", "--condition", "1:SRSN:5", "--save", "1"})
                .exit_code,
            0);
  // What must survive: everything but the files of population 2 and the list file MORV.LST, which
  // changes when a slot is freed.
  auto others = WorkFiles();
  std::erase_if(others, [](const auto& file) {
    return file.first.ends_with(".P02") || file.first == "MORV.LST";
  });
  // Enter on row 2 makes it current; item 1 again, then Del with YES.
  RunDatabase({"key Down", "key Enter", "key 1", ShotLine("current"), "key Del", ShotLine("ask"),
               "key y", ShotLine("deleted"), "key F9", ShotLine("no variables"), "key Up",
               "key Del", "key y", ShotLine("protected")});

  EXPECT_TRUE(ShowsCurrentPopulation(ReadShot("current"), 2));
  EXPECT_EQ(CursorRow(ReadShot("current")), 2);
  EXPECT_TRUE(ShowsMessage(ReadShot("ask"), "Confirm Deletion Of Population 2?"));
  const host::PngImage deleted = ReadShot("deleted");
  EXPECT_EQ(CursorRow(deleted), 2) << "the cursor stays on the freed slot";
  EXPECT_TRUE(ShowsCurrentPopulation(deleted, 2));
  EXPECT_TRUE(ShowsPopulation(deleted, 1, "Population 1", 150, 14));
  EXPECT_TRUE(ShowsPopulation(deleted, 3, "Population 3", 150, 14));
  EXPECT_EQ(CursorRow(ReadShot("no variables")), 2) << "F9 on a free slot opens nothing";

  // The extension carries the population's slot and the digits in EXPUE01 the experiment's, here
  // the one saved in slot 1.
  for (const char* name :
       {"DATA.P02", "VARIA.P02", "HISTO.P02", "ExpU.P02", "ExpB.P02", "EXPUE01.P02"}) {
    EXPECT_FALSE(Exists(name)) << name;
  }
  // Files ending in .P02 are not filtered out this time, so any that the deletion left behind
  // makes the comparison fail, even one not named above.
  auto left = WorkFiles();
  std::erase_if(left, [](const auto& file) { return file.first == "MORV.LST"; });
  EXPECT_EQ(left, others) << "population 1 (protected) and 3 are untouched";
  EXPECT_EQ(List(),
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,0\n"
            "3,Population 3,150,5,0\n");
}

TEST_F(Database, TheExperimentListOpensOnTheFirstFreeSlotNamesAndDeletes) {
  Populations(2);
  for (int e = 1; e <= 5; ++e) {
    ASSERT_EQ(RunMorvdb({"run", "2", "--samples", "10", "--condition", "1:SRSN:5", "--condition",
                         "2:SYS:10", "--save", std::to_string(e)})
                  .exit_code,
              0);
  }
  // The first number is the population, the second the experiment. Slots 1, 3, 4 and 5 stay in
  // use.
  ASSERT_EQ(RunMorvdb({"delete", "2", "2"}).exit_code, 0);  // slot 2 is the first free one
  // Population 2 current, then the experiment list.
  RunDatabase({"key Down",
               "key Enter",
               "key 3",
               ShotLine("experiments"),
               "key Up",
               "key F8",
               "text Tuesday",
               "key Enter",
               ShotLine("named"),
               "key F8",
               "key Enter",
               ShotLine("default"),
               "key Down",
               "key Down",
               "key Down",
               "key Del",
               "key y",
               ShotLine("deleted"),
               "key Esc",
               "key 1",
               ShotLine("populations")});

  const host::PngImage experiments = ReadShot("experiments");
  EXPECT_EQ(CursorRow(experiments), 2);
  EXPECT_TRUE(ShowsText(experiments, 49, VariableBaseline(1), "Experiment 1", 14, kSmallLeft));
  EXPECT_TRUE(ShowsText(experiments, 49, VariableBaseline(3), "Experiment 3", 14, kSmallLeft));
  // Row 1: 10 samples, condition 2 is variable 2, SYS, n = 10.
  EXPECT_TRUE(ShowsText(experiments, 187 + 20, VariableBaseline(1), "10", 14,
                        {gfx::kSmallFont, 4, gfx::HJustify::Right, gfx::VJustify::Bottom}));
  EXPECT_TRUE(ShowsText(experiments, 187 + 180, VariableBaseline(1), "SYS", 14,
                        {gfx::kSmallFont, 4, gfx::HJustify::Center, gfx::VJustify::Bottom}));
  EXPECT_TRUE(ShowsText(ReadShot("named"), 49, VariableBaseline(1), "Tuesday", 11, kSmallLeft));
  EXPECT_TRUE(
      ShowsText(ReadShot("default"), 49, VariableBaseline(1), "Experiment 1", 11, kSmallLeft))
      << "an empty name gives the default back";

  const host::PngImage deleted = ReadShot("deleted");
  EXPECT_EQ(CursorRow(deleted), 4);
  // Looked for in colour 11 because the cursor is on row 4: a name still there would be drawn in
  // that colour. In colour 14 the check would pass whether the experiment was deleted or not.
  EXPECT_FALSE(ShowsText(deleted, 49, VariableBaseline(4), "Experiment 4", 11, kSmallLeft));
  EXPECT_FALSE(Exists("EXPUE04.P02"));
  EXPECT_TRUE(Exists("EXPUE03.P02"));
  // Five were saved, one was deleted through morvdb and one on the screen. The count ends at x 485
  // and is padded to two places like the cases.
  EXPECT_TRUE(ShowsText(ReadShot("populations"), 485, 11 * 2 + 42, " 3", 11, kRight))
      << "population 2 has three experiments left";
  EXPECT_EQ(SplitLines(List())[2], "2,Population 2,150,5,3");
}

TEST_F(Database, WithAllSeventeenExperimentSlotsNamedTheListOpensOnSlot1) {
  Populations(1);
  // Fills every row of the list, so there is no free slot to open on and the cursor has to fall
  // back to row 1.
  for (int e = 1; e <= 17; ++e) {
    ASSERT_EQ(RunMorvdb({"run", "1", "--samples", "2", "--condition", "1:SRSW:2", "--save",
                         std::to_string(e)})
                  .exit_code,
              0);
  }
  // Population 1 is already the current one, so Esc to the menu box is enough and nothing needs to
  // be selected.
  RunDatabase({"key Esc", "key 3", ShotLine("experiments")});
  const host::PngImage experiments = ReadShot("experiments");
  EXPECT_EQ(CursorRow(experiments), 1);
  EXPECT_TRUE(ShowsText(experiments, 49, VariableBaseline(17), "Experiment 17", 14, kSmallLeft));
}

TEST_F(Database, EscF9F10AltMAltXAndTheMouseLeadWhereTheyShould) {
  Populations(2);
  // Where a script ends up: the menu box with an item highlighted (0: a list has the
  // focus), the first key help line of area 4 ("" for the menu box), the cursor's row.
  const struct Case {
    // Not only a label: two checks below look for "Enter" and for a leading "the pointer" in it,
    // so rewording a case can change what is tested.
    const char* what;
    std::vector<std::string> steps;
    int menu_item;
    const char* help_line;
    // Row k reaches from y 11 k + 32 to 11 k + 42. The click at y 75 thus falls on the last line
    // of row 3 (65 to 75), the one at y 60 in row 2 (54 to 64), and the pointer at y 70 in row 3.
    int cursor_row;
  } cases[] = {
      {"population list, Esc", {"key Esc"}, 1, "", 0},
      {"population list, Left", {"key Left"}, 1, "", 0},
      {"population list, F10 ignored", {"key F10"}, 0, "Enter: Select Population", 1},
      {"population list, F9 and F9", {"key F9", "key F9"}, 0, "Enter: Select Population", 1},
      {"variable list, Esc", {"key Esc", "key 2", "key Esc"}, 2, "", 0},
      {"variable list, Del", {"key Esc", "key 2", "key Del"}, 2, "", 0},
      {"variable list, F9 and F9",
       {"key Esc", "key 2", "key F9", "key F9"},
       0,
       "Esc:   Return to Menu Box",
       1},
      {"variable list, F9 then Enter",
       {"key Esc", "key 2", "key F9", "key Down", "key Enter"},
       0,
       "Esc:   Return to Menu Box",
       1},
      {"histograms, F10",
       {"key Esc", "key 2", "key F10", "key F10"},
       0,
       "Esc:   Return to Menu Box",
       1},
      {"histograms, Esc", {"key Esc", "key 2", "key F10", "key Esc"}, 2, "", 0},
      {"histograms from the nested variable list, Esc", {"key F9", "key F10", "key Esc"}, 1, "", 0},
      {"experiment list, Esc", {"key Esc", "key 3", "key Esc"}, 3, "", 0},
      {"experiment list, F9 ignored",
       {"key Esc", "key 3", "key F9"},
       0,
       "Enter: Conduct Experiment",
       1},
      {"experiment list, Enter, and Esc on the experiment screen",
       {"key Esc", "key 3", "key Enter", "key Esc"},
       3,
       "",
       0},
      {"Alt-M answered NO", {"key Alt-M", "key n"}, 0, "Enter: Select Population", 1},
      {"the menu box, Down and Enter",
       {"key Esc", "key Down", "key Enter"},
       0,
       "Esc:   Return to Menu Box",
       1},
      {"a click on a row, then on it again", {"click 300 60", "click 300 60"}, 1, "", 0},
      {"a click on a row", {"click 300 75"}, 0, "Enter: Select Population", 3},
      {"a click on the help line F9", {"click 250 283"}, 0, "Esc:   Return to Menu Box", 1},
      {"a click into area 3", {"click 60 300"}, 1, "", 0},
      {"the pointer over the names",
       {"key Esc", "key 2", "key F10", "mouse 100 70"},
       0,
       "Enter: Display histogram of variable in cursor box",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> steps = c.steps;
    steps.push_back(ShotLine("end"));
    // Every case is a new run on the same two populations. They can share them because no case
    // imports, confirms a deletion or runs an experiment.
    RunDatabase(steps);
    const host::PngImage end = ReadShot("end");
    // Also checks the opposite: while a list has the focus, no menu item may be highlighted.
    EXPECT_EQ(HighlightedItem(end), c.menu_item);
    if (c.menu_item != 0) {
      EXPECT_EQ(end.At(5, 241), 11) << "area 3 has the active frame";
    }
    if (*c.help_line != '\0') {
      EXPECT_TRUE(ShowsText(end, 202, HelpBaseline(1), c.help_line, 11));
    }
    // Back in the menu box the list keeps no frame (the experiment screen, which is left
    // on the screen, has none of the list's).
    if (c.menu_item != 0 && std::string_view(c.what).find("Enter") == std::string_view::npos) {
      EXPECT_EQ(CursorRow(end), 0) << "the list keeps no frame";
    }
    if (c.cursor_row != 0) {
      const bool names = std::string_view(c.what).starts_with("the pointer");
      // The names' cursor of the histograms screen ends at x 179.
      EXPECT_EQ(end.At(names ? 179 : 600, 11 * c.cursor_row + 32), 12);
    }
  }
}

TEST_F(Database, ThePrintItemAsksAndPrintsTheScreen) {
  Populations(1);
  // Passing arguments replaces the default ones, so /NM is repeated beside the printer option. The
  // long wait keeps the script alive while the dump is sent.
  RunDatabase({"key Esc", "key 4", ShotLine("asked"), "key y", "wait 600000"},
              {"/NM", LptOption()});
  EXPECT_TRUE(ShowsMessage(ReadShot("asked"), "Confirm Printing!"));
  // Only a lower bound: enough to tell a whole picture from a few control bytes, without fixing
  // the printer data itself.
  EXPECT_GT(Printed(1).size(), 10000u) << "a screen dump went to LPT1";
}

TEST_F(Database, AltMGoesBackToTheMainScreenAndAltXQuits) {
  Populations(1);
  // Alt-M is pressed in the variable list and, in the second run, Alt-X in the experiment list, so
  // both keys are tried from inside a list rather than from the menu box.
  RunDatabase({"key Esc", "key 2", "key Alt-M", "key y", ShotLine("main")});
  const host::PngImage main = ReadShot("main");
  // The main menu uses the same menu box positions, so the same helper reads it. The mark of item
  // 3 is looked for in that item's line, at y 273.
  EXPECT_EQ(HighlightedItem(main), 3) << "the main screen with item 3 highlighted";
  EXPECT_EQ(main.At(22, 240 + 33), 15) << "and marked";

  RunDatabase({"key Esc", "key 3", "key Alt-X", ShotLine("asked"), "key y", ShotLine("after")});
  EXPECT_TRUE(ShowsMessage(ReadShot("asked"), "Do you really want to QUIT?"));
  // A script line after the program's end is never played, so the absence of this shot is the
  // proof that YES really quit.
  EXPECT_FALSE(ShotTaken("after")) << "the program ended";
}

}  // namespace
}  // namespace morv::scenario
