// The start-up test of the work directory creates its own file and touches nothing else.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

using WritabilityProbe = MorvScenario;

TEST_F(WritabilityProbe, NeverFollowsOrEmptiesWhatAlreadyHasItsName) {
  const std::string target = root_ + "precious.txt";
  WriteFile(target, "keep every byte");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a link to a file",
       [&](const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }},
      {"a file left behind", [&](const std::string& at) { WriteFile(at, "left behind"); }},
  };
  for (const Case& c : cases) {
    // From the second round on, the previous round's entry still has this name. The unlink removes
    // a link itself, not its target; without it, WriteFile would write through the link into
    // precious.txt.
    const std::string probe = work_ + "MORV.TMP";
    ::unlink(probe.c_str());
    c.plant(probe);
    MorvRun run = Run({"/D=" + work_});
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_EQ(run.settings["WorkDir"], work_) << c.what << ": the start-up went on";
    EXPECT_EQ(ReadFile(target), "keep every byte") << c.what;
    // symlink_status looks at the name itself, so a link counts without being followed to its
    // target.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(probe))) << c.what;
  }
  // This holds because the plain file is the last case; with the link last, the read would give
  // the target's text.
  EXPECT_EQ(ReadFile(work_ + "MORV.TMP"), "left behind");
  // The probe's own file is gone again.
  for (const auto& entry : std::filesystem::directory_iterator(work_)) {
    // With position 0, rfind can match only at the start, so the planted MORV.TMP, which has no
    // dash, passes.
    EXPECT_EQ(entry.path().filename().string().rfind("MORV.TMP-", 0), std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace morv::scenario
