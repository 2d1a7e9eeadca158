// The experiment screen's messages, read from the pictures of a run in this process: each
// refusal of a definition with its text, the refusal of the results before a run, and the
// message after a stopped condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "morv/db/database.h"
#include "morv/db/import.h"
#include "morv/experiment_screen/experiment_screen.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"
#include "morv/views/grid.h"
#include "tests/morv/gfx/text_match.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

class ScreenMessages : public ui_test::ToolkitTest {
 protected:
  // Opens experiment slot 1 of a population of 60 cases (variables 1 and 2) and plays the
  // script; the pictures of its messages are kept.
  void RunScreen(const std::vector<std::string>& script, bool damaged_values = false) {
    Start(script);
    db_.work_dir = std::string(TEST_TMP_DIR) + "/" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-work/";
    std::filesystem::remove_all(db_.work_dir);
    std::filesystem::create_directories(db_.work_dir);
    std::string text;
    for (int i = 1; i <= 60; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    std::ofstream(db_.work_dir + "pop.txt") << text;
    PopulationTable list{};
    LoadPopulationList(db_, list);
    ASSERT_TRUE(ImportPopulation(db_, 1, db_.work_dir + "pop.txt").ok);
    if (damaged_values) {
      const std::string values = db_.work_dir + "DATA.P01";
      std::filesystem::resize_file(values, std::filesystem::file_size(values) - 1);
    }
    ui().menu().menu_kind = 3;
    ResetExperimentDesigns(experiment_);
    camera_ = std::make_unique<ui_test::MessageCamera>(ui(), platform());
    // The run's parts on the camera: it keeps a picture at every message's wait.
    Ui watched{*camera_, ui().program, ui().g, ui().toolkit, ui().bios};
    try {
      RunExperimentScreen(watched, experiment_, grid_, heap_, db_, 1, 1);
    } catch (const ui_test::ScriptEnded&) {
    }
  }

  // The texts of the messages shown, in order, from `candidates`.
  std::vector<std::string> Messages(const std::vector<std::string>& candidates) const {
    std::vector<std::string> shown;
    for (const std::vector<uint8_t>& picture : camera_->pictures) {
      const auto pixel = [&picture](int x, int y) { return picture[y * 640 + x]; };
      for (const std::string& text : candidates) {
        const gfx::testing::TextLook centred{gfx::kDefaultFont, 1, gfx::HJustify::Center,
                                             gfx::VJustify::Center};
        if (gfx::testing::ShowsText(pixel, 319, 174, text, gfx::kYellow, centred)) {
          shown.push_back(text);
        }
      }
    }
    return shown;
  }

  DbContext db_;
  GridState grid_;
  ExperimentState experiment_;
  HugeHeap heap_;
  std::unique_ptr<ui_test::MessageCamera> camera_;
};

const std::vector<std::string> kTexts = {
    "Sampling size incorrect!",        "Must specify number of samples!",
    "Must specify a variable 1 - 17!", "Variable not active!",
    "Must select samples first!",      "Number of samples changed!",
};

TEST_F(ScreenMessages, EachRefusalTellsWhatIsWrong) {
  struct Case {
    std::vector<std::string> keys;  // from field 1
    std::string message;
  };
  const Case cases[] = {
      {{"key Tab", "key Enter"}, "Must specify a variable 1 - 17!"},
      {{"text 18", "key Tab", "key Enter"}, "Variable not active!"},
      {{"text 3", "key Tab", "key Enter"}, "Variable not active!"},
      {{"text 1", "key Enter", "key Enter", "text 61", "key Tab", "key Enter"},
       "Sampling size incorrect!"},
      {{"text 1", "key Enter", "key Space", "key Space", "key Enter", "text 61", "key Tab",
        "key Enter"},
       "Sampling size incorrect!"},
      {{"text 1", "key Enter", "key Enter", "text 5", "key Down", "key Down", "key Down",
        "key Down", "key *", "key Tab", "key Enter"},
       "Must specify number of samples!"},
      {{"key Tab", "key Down", "key Down", "key Enter"}, "Must select samples first!"},
  };
  for (const Case& c : cases) {
    RunScreen(c.keys);
    EXPECT_EQ(Messages(kTexts), std::vector<std::string>{c.message}) << c.message;
  }
}

TEST_F(ScreenMessages, AStoppedConditionSaysTheNumberOfSamplesChanged) {
  RunScreen({"text 1", "key Enter", "key Enter", "text 5", "key Tab", "key Enter", "key x", "key y",
             "wait 3000"});
  EXPECT_EQ(Messages(kTexts), std::vector<std::string>{"Number of samples changed!"});
  EXPECT_EQ(experiment_.drawn[0], 2);
  EXPECT_TRUE(experiment_.samples_selected) << "and the run is kept";
}

// The run cannot read the values of a cut value file: the messages say so, each of them
// whole on the screen.
TEST_F(ScreenMessages, ADamagedValueFileIsNamedInAMessageThatFits) {
  RunScreen({"text 1", "key Enter", "key Enter", "text 5", "key Tab", "key Enter", "wait 5000"},
            true);
  EXPECT_EQ(Messages({"Error occurred in sampling!", "The value file DATA.P01 is damaged!"}),
            (std::vector<std::string>{"Error occurred in sampling!",
                                      "The value file DATA.P01 is damaged!"}));
  EXPECT_FALSE(experiment_.samples_selected);
}

}  // namespace
}  // namespace morv
