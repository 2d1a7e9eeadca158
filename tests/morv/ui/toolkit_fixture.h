// A headless morv screen for toolkit tests: the host platform with a script, the real
// graphics library in graphics mode and the mouse unit, on a fresh program state, graphics
// context and toolkit state made for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/platform.h"
#include "host/speaker_log.h"
#include "morv/base/program_state.h"
#include "morv/base/setup_record.h"
#include "morv/dos/bios.h"
#include "morv/dos/exit_chain.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"
#include "morv/ui/ui.h"

namespace morv::ui_test {

// Thrown by the close handler: the code under test wanted more input than its script has.
struct ScriptEnded : std::runtime_error {
  ScriptEnded()
      : std::runtime_error("the script ended while the code under test waited for input") {}
};

struct ScreenSetup {
  host::Adapter adapter = host::Adapter::Vga;
  bool colour = true;
};

// A pixel of a page (the drawing page by default), as a palette index.
inline int Pixel(const gfx::Graphics& g, int x, int y, int page = -1) {
  const uint8_t* pixels = g.page_pixels(page < 0 ? g.active_page() : page);
  return pixels[static_cast<size_t>(y) * g.width() + x];
}

inline std::vector<uint8_t> PageCopy(const gfx::Graphics& g, int page = 0) {
  const uint8_t* pixels = g.page_pixels(page);
  return std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(g.width()) * g.height());
}

// Fills the drawing page with pseudo-random colours, so a box that puts back a shifted or
// partial background cannot pass.
inline void PaintNoise(gfx::Graphics& g) {
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  uint32_t state = 12345;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      state = state * 1103515245u + 12345u;
      g.PutPixel(x, y, static_cast<int>((state >> 16) & 15));
    }
  }
}

// The platform of a run, passed through, that keeps a picture of the display page and
// the mouse window (a box confines the mouse to itself) at every wait as long as a
// message's: what each message showed, and where. With at_work_steps also at every step
// of long work: what a progress display showed.
class MessageCamera : public host::Platform {
 public:
  // The pictures are of ui's screen and mouse (ui's host need not be this camera).
  MessageCamera(Ui& ui, host::Platform& inner, bool at_work_steps = false)
      : ui_(ui), inner_(inner), at_work_steps_(at_work_steps) {}
  const host::Options& options() const override { return inner_.options(); }
  uint64_t NowMs() override { return inner_.NowMs(); }
  void SleepMs(uint32_t ms) override {
    if (ms == kMessageShowMs) Keep();
    inner_.SleepMs(ms);
  }
  std::optional<host::PcKey> PollKey() override { return inner_.PollKey(); }
  void WorkStep() override {
    if (at_work_steps_) Keep();
    inner_.WorkStep();
  }
  std::optional<host::MouseEvent> PollMouse() override { return inner_.PollMouse(); }
  void FlushKeys() override { inner_.FlushKeys(); }
  void SetFrameSource(host::FrameSource source) override {
    inner_.SetFrameSource(std::move(source));
  }
  void Present() override { inner_.Present(); }
  void ShowSystemCursor(bool visible) override { inner_.ShowSystemCursor(visible); }
  void Tone(uint32_t frequency_hz) override { inner_.Tone(frequency_hz); }
  void SetCloseHandler(std::function<void()> handler) override {
    inner_.SetCloseHandler(std::move(handler));
  }
  void Finish() override { inner_.Finish(); }

  std::vector<std::vector<uint8_t>> pictures;
  std::vector<Rect> mouse_windows;

 private:
  void Keep() {
    pictures.push_back(PageCopy(ui_.g, ui_.g.visual_page()));
    mouse_windows.push_back(MouseWindow(ui_));
  }
  Ui& ui_;
  host::Platform& inner_;
  bool at_work_steps_;
};

// A fresh program state, graphics context, toolkit state and BIOS bytes, and the toolkit
// context on them once a host is given.
struct FreshToolkit {
  ProgramState state;
  gfx::Graphics graphics;
  ToolkitState toolkit;
  ExitChain exit_chain;  // the units' exit handlers, run by the test that wants them
  BiosVideoData bios_video;
  std::optional<Ui> ui;

  // The toolkit context of these parts on the given host.
  Ui& UseHost(host::Platform& host) {
    ui.emplace(Ui{host, state, graphics, toolkit, bios_video});
    return *ui;
  }

  // The screen in graphics mode and the mouse unit started, as the program has them
  // when its first screen is drawn (after UseHost).
  void StartScreen(ScreenSetup display) {
    gfx::Graphics& g = ui->g;
    g.SetDetectedAdapter(display.adapter);
    gfx::Driver driver = gfx::Driver::Detect;
    int mode = 0;
    g.InitGraph(driver, mode, "");
    ASSERT_TRUE(g.initialized());
    const bool hercules = display.adapter == host::Adapter::Hercules;
    ui->display().colour_display = display.colour && !hercules;
    ui->display().screen_x_offset = static_cast<int16_t>((g.GetMaxX() - 640) / 2);

    ui->bios.video_mode = kBiosModeEgaHigh;
    StartMouseUnit(*ui, exit_chain);
    if (hercules) SetHerculesPage(*ui, 0);
    MouseReset(*ui);
    SetMousePoll(*ui, true);
    ReserveSaveUnderBuffers(*ui);
    ui->menu().current_item = 1;
  }
};

// A headless host playing the script lines (written to base_path.script), with its
// speaker log in base_path.speaker.
inline std::unique_ptr<host::Platform> ScriptedHost(const std::string& base_path,
                                                    const std::vector<std::string>& script,
                                                    ScreenSetup display = {}) {
  {
    std::ofstream out(base_path + ".script");
    for (const std::string& line : script) out << line << "\n";
  }
  host::Options options;
  options.video = host::Video::Headless;
  options.video_given = true;
  options.script_path = base_path + ".script";
  options.speaker_log_path = base_path + ".speaker";
  options.adapter = display.adapter;
  options.monochrome = !display.colour;
  return host::CreateHeadless(options);
}

class ToolkitTest : public ::testing::Test {
 protected:
  // Until Start the parts can be read and set up on a host that has nothing to play.
  ToolkitTest() { fresh_.UseHost(*idle_host_); }

  // Starts a headless run playing the given script lines.
  // Every Start begins on a fresh program state, graphics context and toolkit state.
  void Start(const std::vector<std::string>& script, ScreenSetup display = {}) {
    fresh_.state = ProgramState();
    fresh_.graphics = gfx::Graphics();
    fresh_.toolkit = ToolkitState();
    base_path_ = std::string(TEST_TMP_DIR) + "/" + TestName();
    platform_ = ScriptedHost(base_path_, script, display);
    Ui& ui = fresh_.UseHost(*platform_);
    platform_->SetCloseHandler([] { throw ScriptEnded{}; });
    shots_.clear();
    platform_->SetFrameSource([this, &ui] {
      // The host asks for the picture at every "shot" line: keep what the screen and the
      // mouse were then.
      const int page = ui.g.visual_page();
      shots_.push_back(Shot{PageCopy(ui.g, page), ui.g.width(), MouseShape(ui), MouseWindow(ui)});
      return ui.g.PageView(page);
    });
    fresh_.StartScreen(display);
  }

  void TearDown() override {
    if (platform_) {
      platform_->SetCloseHandler([] {});
      platform_.reset();
    }
    fresh_.graphics.CloseGraph();
  }

  host::Platform& platform() { return *platform_; }
  // The toolkit context of the run Start began.
  Ui& ui() { return *fresh_.ui; }
  gfx::Graphics& graphics() { return fresh_.graphics; }

  // A script line that takes a picture of the screen as it is when the line plays.
  std::string ShotLine() const { return "shot " + std::string(TEST_TMP_DIR) + "/shot.png"; }
  struct Shot {
    std::vector<uint8_t> pixels;
    int width = 0;
    int mouse_shape = 0;
    Rect mouse_window;
    int Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  const std::vector<Shot>& shots() const { return shots_; }

  // Every tone change the run has made so far.
  std::vector<host::ToneChange> Tones() {
    platform_->Finish();
    std::ifstream in(base_path_ + ".speaker");
    std::stringstream text;
    text << in.rdbuf();
    auto changes = host::ParseSpeakerLog(text.str());
    EXPECT_TRUE(changes.has_value());
    return changes.value_or(std::vector<host::ToneChange>{});
  }

 private:
  static std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }

  std::unique_ptr<host::Platform> idle_host_ = host::CreateHeadless(host::Options{});
  FreshToolkit fresh_;

  std::string base_path_;
  std::vector<Shot> shots_;
  std::unique_ptr<host::Platform> platform_;
};

}  // namespace morv::ui_test
