// Two toolkit contexts on one thread, each on its own parts and host: what a box does on
// one is never seen on the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morv/ui/keys.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::FreshToolkit;
using ui_test::PageCopy;
using ui_test::ScriptedHost;

struct ToolkitRun {
  std::unique_ptr<host::Platform> host;
  FreshToolkit parts;
  Ui& ui() { return *parts.ui; }
};

void StartRun(ToolkitRun& run, const std::string& name, const std::vector<std::string>& script) {
  run.host = ScriptedHost(std::string(TEST_TMP_DIR) + "/TwoContexts_" + name, script);
  run.host->SetCloseHandler([] { throw ui_test::ScriptEnded{}; });
  run.parts.UseHost(*run.host);
  run.parts.StartScreen({});
}

bool AllBlack(const std::vector<uint8_t>& page) {
  return std::all_of(page.begin(), page.end(), [](uint8_t p) { return p == 0; });
}

TEST(TwoContexts, ANoticeOnOneLeavesTheOthersScreenMouseAndKeysAlone) {
  ToolkitRun first, second;
  StartRun(first, "first", {});
  StartRun(second, "second", {"key Alt-P", "key y", "key y"});
  int second_prints = 0;
  second.ui().toolkit.print_screen_handler = [&second_prints](Ui&) { ++second_prints; };

  OpenNotice(first.ui(), "Sampling...");
  const std::vector<uint8_t> first_with_notice = PageCopy(first.ui().g);
  EXPECT_FALSE(AllBlack(first_with_notice));
  EXPECT_TRUE(AllBlack(PageCopy(second.ui().g))) << "the notice was drawn on the other screen";
  EXPECT_TRUE(first.ui().keys().print_busy);
  EXPECT_FALSE(second.ui().keys().print_busy);
  const Rect notice_window = MouseWindow(first.ui());

  // The other run still prints on Alt-P: the notice blocks it only where it is up.
  for (int round = 0; round < 100 && second_prints == 0; ++round) {
    PollKey(second.ui());
    IdleWait(second.ui());
  }
  EXPECT_EQ(second_prints, 1);
  // And its question comes and goes on its own screen.
  EXPECT_TRUE(Confirm(second.ui(), "Stop Printing?"));
  EXPECT_TRUE(AllBlack(PageCopy(second.ui().g)));

  EXPECT_EQ(PageCopy(first.ui().g), first_with_notice);
  EXPECT_EQ(MouseWindow(first.ui()), notice_window);
  EXPECT_TRUE(first.ui().toolkit.open_notice.has_value());
  CloseNotice(first.ui(), "Sampling...");
  EXPECT_TRUE(AllBlack(PageCopy(first.ui().g)));
  EXPECT_FALSE(first.ui().keys().print_busy);

  first.host->SetCloseHandler([] {});
  second.host->SetCloseHandler([] {});
}

}  // namespace
}  // namespace morv
