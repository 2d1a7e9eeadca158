// The modal boxes: what they look like, their key and mouse rules, their sounds and
// timings on the virtual clock, and that each leaves the screen exactly as it found it.
#include "morv/ui/message_box.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "morv/base/program_state.h"
#include "morv/ui/keys.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::PageCopy;
using ui_test::PaintNoise;
using ui_test::Pixel;
using ui_test::ScreenSetup;
using ui_test::ToolkitTest;

// "Do you really want to QUIT?" is 27 characters: a half width of 27 * 8 / 2 + 10 = 118
// about the centre (319, 174) of the 640 x 350 screen.
constexpr int kQuitLeft = 201, kQuitRight = 437, kQuitTop = 149, kQuitBottom = 199;
// Its buttons in screen coordinates: YES from x 269, NO from x 319, y 182 to 193.
constexpr int kYesX = 269, kNoX = 319, kButtonTop = 182, kButtonMidY = 187;

// Builds the "X Y" text that the script's mouse and click steps take.
std::string Point(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class MessageBoxTest : public ToolkitTest {
 protected:
  // Plays the script up to its first mouse step and lets the mouse unit see it, as a
  // pointer moved before a box opens.
  void MovePointerFirst() {
    // The results of these polls are dropped, so a key read here would be lost to the box. For
    // this reason the mouse step has to be the first in the script.
    for (int i = 0; i < 3; ++i) {
      PollKey(ui());
    }
    MousePoll(ui());
  }
};

// A script for one question and the answer Confirm should return for it.
struct ConfirmCase {
  const char* name;
  std::vector<std::string> script;
  bool yes;
};

TEST_F(MessageBoxTest, ConfirmKeyRules) {
  // The box opens with NO highlighted. Left, Right and Tab each switch to the other button, so two
  // Tabs lead back to NO. Enter takes the highlighted button, while y, n and Esc answer whatever
  // is highlighted.
  const ConfirmCase cases[] = {
      {"enter in a fresh box answers no", {"key Enter"}, false},
      {"right arrow then enter answers yes", {"key Right", "key Enter"}, true},
      {"left arrow toggles too", {"key Left", "key Enter"}, true},
      {"tab toggles", {"key Tab", "key Tab", "key Enter"}, false},
      {"y answers yes at once", {"key y"}, true},
      {"Y answers yes at once", {"key Y"}, true},
      {"y answers yes whatever is highlighted", {"key Right", "key Right", "key y"}, true},
      {"n answers no", {"key Right", "key n"}, false},
      {"N answers no", {"key N"}, false},
      {"esc answers no", {"key Right", "key Esc"}, false},
      {"other keys are ignored",
       {"key x", "key Up", "key F6", "key Space", "key 1", "key y"},
       true},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    EXPECT_EQ(Confirm(ui(), "Do you really want to QUIT?"), c.yes);
    // The flag that holds back the print question must be down again, or Alt-P would stay an
    // ordinary key after the box.
    EXPECT_FALSE(ui().keys().print_busy);
    TearDown();
  }
}

TEST_F(MessageBoxTest, ConfirmMouseRules) {
  // In the second case Right puts the highlight on YES first, so a false result shows that the
  // click itself decides. A click at x 299 still counts for YES, but 304 lies in the gap before NO
  // at 319, so Enter then takes the default.
  const ConfirmCase cases[] = {
      {"a click on YES", {"click " + Point(kYesX + 10, kButtonMidY)}, true},
      {"a click on NO", {"key Right", "click " + Point(kNoX + 2, kButtonMidY)}, false},
      {"a click on the button's edge counts", {"click " + Point(kYesX + 30, kButtonTop)}, true},
      {"a click beside the buttons is ignored",
       {"click " + Point(kYesX + 35, kButtonMidY), "key Enter"},
       false},
      {"pointing at YES highlights it",
       {"mouse " + Point(kYesX + 5, kButtonMidY), "key Enter"},
       true},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    EXPECT_EQ(Confirm(ui(), "Do you really want to QUIT?"), c.yes);
    TearDown();
  }
}

// The pointer reaches the place of YES before the box opens. Pointing changes the highlight when
// the mouse moves in the open box, so a pointer that rests there must leave Enter on NO.
TEST_F(MessageBoxTest, APointerAlreadyOnYesDoesNotChangeTheDefault) {
  Start({"mouse " + Point(kYesX + 5, kButtonMidY), "key Enter"});
  MovePointerFirst();
  EXPECT_FALSE(Confirm(ui(), "Do you really want to QUIT?"));
}

TEST_F(MessageBoxTest, AfterABoxTheCursorIsAtThePointerAtOnce) {
  // The box holds the cursor inside it; once it is closed the cursor is drawn where the
  // mouse really is, without waiting for the mouse to move.
  Start({"mouse 30 300", "key Enter"});
  MovePointerFirst();
  // At x 30 the pointer lies left of the box, whose edge is at 201, so the open box has to hold
  // the cursor away from the real position. The poll after the box brings it back to (30, 300)
  // with no further mouse step in the script.
  ASSERT_EQ(MouseX(ui()), 30);
  EXPECT_FALSE(Confirm(ui(), "Do you really want to QUIT?"));
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 30);
  EXPECT_EQ(MouseY(ui()), 300);
}

TEST_F(MessageBoxTest, ConfirmLooksLikeARedBoxWithTwoButtons) {
  // Confirm does not return until it is answered, so the pictures are taken by steps within the
  // script: one of the fresh box and one after the highlight has moved.
  Start({ShotLine(), "key Right", ShotLine(), "key Esc"});
  ui().g.ClearDevice();
  const Rect window_before = MouseWindow(ui());
  Confirm(ui(), "Do you really want to QUIT?");
  ASSERT_EQ(shots().size(), 2u);
  const Shot& fresh = shots()[0];
  EXPECT_EQ(fresh.Pixel(kQuitLeft, 174), 15);  // thick white border
  EXPECT_EQ(fresh.Pixel(kQuitRight, 174), 15);
  EXPECT_EQ(fresh.Pixel(300, kQuitTop), 15);
  EXPECT_EQ(fresh.Pixel(300, kQuitBottom), 15);
  // The page was cleared to 0, so this pixel just outside the border shows that the box is no
  // wider than expected.
  EXPECT_EQ(fresh.Pixel(kQuitLeft - 1, 174), 0);
  EXPECT_EQ(fresh.Pixel(kQuitLeft + 6, 174), 4);  // red inside
  EXPECT_EQ(fresh.Pixel(kNoX, kButtonMidY), 15);  // NO has the frame
  EXPECT_EQ(fresh.Pixel(kYesX, kButtonMidY), 4);
  EXPECT_EQ(fresh.mouse_shape, kQuestionShape);
  // While the box is open the mouse is confined to its outline. The window from before must be
  // back once it is closed, which the last check compares.
  EXPECT_EQ(fresh.mouse_window, (Rect{kQuitLeft, kQuitTop, kQuitRight, kQuitBottom}));
  const Shot& moved = shots()[1];
  EXPECT_EQ(moved.Pixel(kYesX, kButtonMidY), 15);
  EXPECT_EQ(moved.Pixel(kNoX, kButtonMidY), 4);
  EXPECT_EQ(MouseWindow(ui()), window_before);
}

TEST_F(MessageBoxTest, MonochromeBoxIsBlackWithAWhiteBorder) {
  // Without colour the inside is 0 like the cleared page, so the border and the button frame are
  // what shows. The layout is the same as in colour.
  Start({ShotLine(), "key Esc"}, ScreenSetup{host::Adapter::Ega, false});
  ui().g.ClearDevice();
  Confirm(ui(), "Do you really want to QUIT?");
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_EQ(shots()[0].Pixel(kQuitLeft, 174), 15);
  EXPECT_EQ(shots()[0].Pixel(kQuitLeft + 6, 174), 0);
  EXPECT_EQ(shots()[0].Pixel(kNoX, kButtonMidY), 15);
}

TEST_F(MessageBoxTest, HerculesBoxIsCentredOnItsWiderScreen) {
  // 720 x 348: the centre is (359, 173), so the same question spans x 241..477, y 148..198,
  // with YES from x 309 and NO from x 359.
  Start({ShotLine(), "key Esc"}, ScreenSetup{host::Adapter::Hercules, false});
  ui().g.ClearDevice();
  Confirm(ui(), "Do you really want to QUIT?");
  ASSERT_EQ(shots().size(), 1u);
  const Shot& shot = shots()[0];
  // The half width of 118 about x 359 gives 241 and 477. The pixels at 240 and 478 must stay
  // black, which pins both edges exactly.
  EXPECT_EQ(shot.Pixel(241, 173), 15);
  EXPECT_EQ(shot.Pixel(240, 173), 0);
  EXPECT_EQ(shot.Pixel(477, 173), 15);
  EXPECT_EQ(shot.Pixel(478, 173), 0);
  EXPECT_EQ(shot.Pixel(300, 148), 15);
  EXPECT_EQ(shot.Pixel(300, 198), 15);
  // The buttons keep their place relative to the centre: 13 rows below it, as 187 is 13 below 174
  // on the other screens.
  EXPECT_EQ(shot.Pixel(359, 173 + 13), 15);  // NO's frame
  EXPECT_EQ(shot.Pixel(309, 173 + 13), 0);   // YES without one
  EXPECT_EQ(shot.mouse_window, (Rect{241, 148, 477, 198}));
}

// ---- Every box puts back the screen under it, pixel for pixel.
struct RestoreCase {
  const char* name;
  std::vector<std::string> script;
  // Opens one or more boxes and sees them through to their end. Answers are ignored here, because
  // this case is about the screen and the settings left behind.
  std::function<void(Ui&)> run;
};

// Each case runs on three displays over a page of noise. Page contents, drawing settings, mouse
// window, shape and hide level are recorded before the box and compared after it, so a box that
// forgets to put one of them back fails here.
TEST_F(MessageBoxTest, EveryBoxRestoresTheScreenUnderIt) {
  const RestoreCase cases[] = {
      {"confirm",
       {"key Right", "key Enter"},
       [](Ui& ui) { Confirm(ui, "Do you really want to QUIT?"); }},
      {"a longest confirm",
       {"key n"},
       [](Ui& ui) { Confirm(ui, "12345678901234567890123456789012345678901234567"); }},
      {"message", {}, [](Ui& ui) { ShowMessage(ui, "The data file is not valid!"); }},
      {"entry",
       {"text abc", "key Backspace", "key Enter"},
       [](Ui& ui) { InputText(ui, "Name: ", 12); }},
      {"entry cancelled",
       {"text abc", "key Esc"},
       [](Ui& ui) { InputText(ui, "File name: ", 30); }},
      {"notice",
       {},
       [](Ui& ui) {
         OpenNotice(ui, "Sampling...");
         CloseNotice(ui, "Sampling...");
       }},
      {"confirm over a notice",
       {"key y"},
       [](Ui& ui) {
         // The question has to put back the notice beneath it, and closing the notice then has to
         // bring back the noise. A single shared store for the screen under a box would lose one
         // of the two.
         OpenNotice(ui, "Printing...");
         Confirm(ui, "Stop Printing?");
         CloseNotice(ui, "Printing...");
       }},
      {"notice closed with another text",
       {},
       [](Ui& ui) {
         // The two texts differ in width: 11 characters give a half width of 54, but 4 give just
         // 26. The area restored must therefore be that of the box that was opened, not one worked
         // out from the closing text.
         OpenNotice(ui, "Sampling...");
         CloseNotice(ui, "Done");
       }},
      {"a second notice before the first is closed",
       {},
       [](Ui& ui) {
         // Just one CloseNotice follows two openings. The second box is wider, with a half width
         // of 114 against 70, so the first must not remain as part of the screen that is put back.
         OpenNotice(ui, "Reading data...");
         OpenNotice(ui, "Sampling the data file now");
         CloseNotice(ui, "Sampling the data file now");
       }},
      {"print question over the screen",
       {"key Alt-P", "key y", "key 1"},
       [](Ui& ui) {
         while (!PollKey(ui)) IdleWait(ui);
       }},
      {"alt-p inside an entry",
       {"key Alt-P", "key y", "key Enter"},
       [](Ui& ui) { InputText(ui, "Name: ", 8); }},
      {"stop check",
       {"key Space", "key n"},
       [](Ui& ui) {
         // A script hands over a key when the program finds the keyboard empty, so the first call
         // may see nothing. The loop repeats until the n has been read, with a limit of five
         // calls.
         for (int i = 0; i < 5 && ui.keys().last_key != 'n'; ++i)
           AskToStop(ui, "  Stop Sampling?  ");
       }},
  };
  const ScreenSetup displays[] = {
      {host::Adapter::Vga, true}, {host::Adapter::Ega, false}, {host::Adapter::Hercules, false}};
  for (const ScreenSetup& display : displays) {
    for (const RestoreCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (display.colour ? " colour" : " monochrome") +
                   (display.adapter == host::Adapter::Hercules ? " hercules" : ""));
      // The script and the display are set up anew for each pair, so one box cannot leave anything
      // behind for the next.
      Start(c.script, display);
      PaintNoise(ui().g);
      // Settings a caller might have: they come back too.
      ui().g.SetViewPort(10, 10, 300, 200, false);
      SetDrawColor(ui(), 12);
      ui().g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Top);
      SetMouseWindow(ui(), 5, 6, 600, 300);
      SetMouseShape(ui(), 7);
      ShowMouse(ui());
      // Read after ShowMouse, so that it is the level the box finds. Whatever hiding the box does
      // must be matched by as much showing.
      const int hide_level = MouseHideLevel(ui());
      // Both page copies are taken with the mouse shown and the same settings in force, so the box
      // is the one thing that can make them differ.
      const std::vector<uint8_t> before = PageCopy(ui().g, 0);
      const DrawState state_before = CaptureDrawState(ui());

      c.run(ui());

      // The comparison is wrapped in EXPECT_TRUE, so a failure prints the short message and not
      // the bytes of two whole pages.
      EXPECT_TRUE(PageCopy(ui().g, 0) == before) << "the screen under the box changed";
      const DrawState state_after = CaptureDrawState(ui());
      EXPECT_EQ(state_after.color, state_before.color);
      // The viewport is compared with the numbers set above. It is smaller than the screen and
      // starts at (10, 10), so a box that draws in screen coordinates has to change it and set it
      // back.
      EXPECT_EQ(state_after.viewport.x1, 10);
      EXPECT_EQ(state_after.viewport.x2, 300);
      EXPECT_FALSE(state_after.viewport.clip);
      EXPECT_EQ(state_after.text.horiz, gfx::HJustify::Right);
      EXPECT_EQ(state_after.text.vert, gfx::VJustify::Top);
      EXPECT_EQ(state_after.line.thickness, state_before.line.thickness);
      EXPECT_EQ(state_after.fill.pattern, state_before.fill.pattern);
      EXPECT_EQ(MouseWindow(ui()), (Rect{5, 6, 600, 300}));
      EXPECT_EQ(MouseShape(ui()), 7);
      EXPECT_EQ(MouseHideLevel(ui()), hide_level);
      EXPECT_FALSE(ui().keys().print_busy);
      TearDown();
    }
  }
}

// ---- Sounds and timings.
TEST_F(MessageBoxTest, QuestionJingleIsThreeCsWithoutRests) {
  Start({"key y"});
  ui().setup().sounds = 1;
  // Times are taken relative to this moment, because setting up the screen may already have moved
  // the clock.
  const uint64_t t = platform().NowMs();
  Confirm(ui(), "Delete this population?");
  // The last note is 300 ms long and sounds for 262 ms, truncated from 262.5, so it ends at 198 +
  // 262 = 460.
  const std::vector<host::ToneChange> expected = {
      // Each 100 ms note is 87 ms of tone and 12 of silence (truncated eighths).
      {t, 523}, {t + 87, 0}, {t + 99, 523}, {t + 186, 0}, {t + 198, 523}, {t + 460, 0}};
  EXPECT_EQ(Tones(), expected);
}

TEST_F(MessageBoxTest, BoxesAreSilentWithSoundsOff) {
  // The text is four characters too long for the limit of 3, so the entry box has reason to beep,
  // and the notice would play its jingle on closing. With sounds off none of this may reach the
  // log.
  Start({"key y", "text toolong", "key Enter"});
  Confirm(ui(), "Delete this population?");
  ShowMessage(ui(), "Done.");
  InputText(ui(), "Name: ", 3);
  OpenNotice(ui(), "Working...");
  CloseNotice(ui(), "Working...");
  EXPECT_TRUE(Tones().empty());
}

TEST_F(MessageBoxTest, MessageStaysTwoSecondsAfterItsJingle) {
  struct Case {
    bool sounds;
    uint64_t elapsed_ms;
  };
  // The jingle's four 100 ms notes last 99 ms each (87 + 12, truncated).
  for (const Case& c : {Case{false, 2000}, Case{true, 2396}}) {
    SCOPED_TRACE(c.sounds);
    Start({});
    ui().setup().sounds = c.sounds;
    const uint64_t t = platform().NowMs();
    ShowMessage(ui(), "The experiment has been saved.");
    EXPECT_EQ(platform().NowMs() - t, c.elapsed_ms);
    if (c.sounds) {
      const std::vector<host::ToneChange> tones = Tones();
      // Four notes log a tone and a silence each, which makes eight changes. Index 2 is therefore
      // the start of the second note.
      ASSERT_EQ(tones.size(), 8u);  // c d c d, each 100 ms
      EXPECT_EQ(tones[0], (host::ToneChange{t, 523}));
      EXPECT_EQ(tones[2], (host::ToneChange{t + 99, 587}));
    }
    TearDown();
  }
}

TEST_F(MessageBoxTest, NoticeShowsAnHourglass) {
  Start({});
  OpenNotice(ui(), "Sampling...");
  EXPECT_EQ(MouseShape(ui()), kHourglassShape);
  CloseNotice(ui(), "Sampling...");
  EXPECT_EQ(MouseShape(ui()), kDefaultMouseShape);
}

TEST_F(MessageBoxTest, KeyPressedDuringAMessageStaysForTheCaller) {
  // The key falls due after 1000 ms, halfway through the message. It must neither cut the message
  // short nor be swallowed, so the polls afterwards have to find it.
  Start({"wait 1000", "key a"});
  ShowMessage(ui(), "Saved.");
  int rounds = 0;
  while (!PollKey(ui()) && rounds++ < 300) IdleWait(ui());
  EXPECT_EQ(ui().keys().last_key, 'a');
}

// A platform whose keyboard the test fills directly, so keys can be waiting before a box
// opens (a script delivers a key only when the program finds the keyboard empty).
class TypeAheadPlatform : public host::Platform {
 public:
  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override { return now_ms_; }
  // The hook runs after the clock has moved, which lets a test press keys while a box is waiting.
  void SleepMs(uint32_t ms) override {
    now_ms_ += ms;
    if (on_sleep) on_sleep();
  }
  // Hands out the waiting keys oldest first, and nothing once the queue is empty.
  std::optional<host::PcKey> PollKey() override {
    if (keys.empty()) return std::nullopt;
    const host::PcKey key = keys.front();
    keys.pop_front();
    return key;
  }
  std::optional<host::MouseEvent> PollMouse() override { return std::nullopt; }
  // Empties the whole queue, so keys typed before a flush are lost and keys added later remain.
  void FlushKeys() override { keys.clear(); }
  void SetFrameSource(host::FrameSource) override {}
  void Present() override {}
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t) override {}
  void SetCloseHandler(std::function<void()>) override {}
  void Finish() override {}

  std::deque<host::PcKey> keys;
  std::function<void()> on_sleep;

 private:
  host::Options options_;
  uint64_t now_ms_ = 0;
};

TEST_F(MessageBoxTest, MessageThrowsAwayKeysTypedAheadButKeepsKeysTypedDuringIt) {
  Start({});
  TypeAheadPlatform keyboard;
  // A second Ui made of the same parts as the fixture's, except that it reads keys from and sleeps
  // on the test's own platform.
  Ui typing{keyboard, ui().program, ui().g, ui().toolkit, ui().bios};
  keyboard.keys = {{'a', 0x1E}, {0, 0x19} /* Alt-P */, {'b', 0x30}};
  // A 'c' arrives with each sleep, so it is typed after the message has thrown away the three
  // waiting keys. The first poll must return it, and the second finds the keyboard empty.
  keyboard.on_sleep = [&] { keyboard.keys.push_back({'c', 0x2E}); };
  ShowMessage(typing, "Saved.");
  ASSERT_TRUE(PollKey(typing));
  EXPECT_EQ(typing.keys().last_key, 'c');
  EXPECT_FALSE(PollKey(typing));
}

TEST_F(MessageBoxTest, NoticeClosesWithTheMessageJingle) {
  Start({});
  ui().setup().sounds = 1;
  OpenNotice(ui(), "Reading data...");
  // A notice opens without a sound. The jingle of four notes, or eight changes, comes when it is
  // closed.
  EXPECT_TRUE(Tones().empty());
  CloseNotice(ui(), "Reading data...");
  EXPECT_EQ(Tones().size(), 8u);
}

TEST_F(MessageBoxTest, NoticeStaysUpUntilClosed) {
  Start({});
  ui().g.ClearDevice();
  OpenNotice(ui(), "Sampling...");  // 11 characters: half width 54 about x 319
  // The half width is 11 * 8 / 2 + 10 = 54, so the border is expected at x 265.
  EXPECT_EQ(Pixel(ui().g, 319 - 54, 174), 15);
  EXPECT_EQ(Pixel(ui().g, 319, 174 - 20), 4);
  EXPECT_EQ(MouseWindow(ui()), (Rect{319 - 54, 149, 319 + 54, 199}));
  CloseNotice(ui(), "Sampling...");
  // The pixel returns to 0, the colour of the cleared page that the notice covered.
  EXPECT_EQ(Pixel(ui().g, 319 - 54, 174), 0);
}

// Polls until a key is read (the script plays meanwhile); 0 when none comes.
uint16_t NextKey(Ui& ui) {
  // The limit keeps a script without a further key from blocking the test.
  for (int round = 0; round < 1000; ++round) {
    if (PollKey(ui)) return ui.keys().last_key;
    IdleWait(ui);
  }
  return 0;
}

// Kept at namespace scope so that a print handler without captures can count in it. The tests that
// use it set it to 0 before they start.
int notice_test_prints = 0;

TEST_F(MessageBoxTest, AltPDoesNotPrintWhileANoticeIsUp) {
  // The first Alt-P arrives while the notice is up and reaches the caller as a key. The second
  // comes after closing, so it opens the print question, y answers that, and '1' is the next key
  // delivered.
  Start({"key Alt-P", "key Alt-P", "key y", "key 1"});
  notice_test_prints = 0;
  ui().toolkit.print_screen_handler = [](Ui&) { ++notice_test_prints; };
  OpenNotice(ui(), "Preparing!");
  EXPECT_EQ(NextKey(ui()), kKeyAltP);  // an ordinary key while the notice is up
  CloseNotice(ui(), "Preparing!");
  EXPECT_FALSE(ui().keys().print_busy);
  EXPECT_EQ(NextKey(ui()), '1');  // afterwards Alt-P asks and prints again
  EXPECT_EQ(notice_test_prints, 1);
}

TEST_F(MessageBoxTest, AltPDuringAPrintJobAsksToStopInsteadOfStartingAnother) {
  // A job started from a "Print" item: its notice is up and it checks for a stop on every
  // byte. Alt-P is a key like any other there.
  Start({"key Alt-P", "key y"});
  notice_test_prints = 0;
  ui().toolkit.print_screen_handler = [](Ui&) { ++notice_test_prints; };
  OpenNotice(ui(), "Printing!");
  bool stopped = false;
  // The first calls may find no input, and IdleWait then lets the script go on. When Alt-P arrives
  // it counts as a waiting key and brings up the stop question, which takes the y. The limit of
  // 100 ends the loop even if nobody answers.
  for (int byte = 0; byte < 100 && !stopped; ++byte) {
    stopped = AskToStop(ui(), "Stop Printing?");
    if (!stopped) IdleWait(ui());
  }
  CloseNotice(ui(), "Printing!");
  EXPECT_TRUE(stopped);
  // A count of 0 shows that the y went to the stop question and not to a print question.
  EXPECT_EQ(notice_test_prints, 0);
  EXPECT_FALSE(ui().keys().print_busy);
}

// ---- Text entry.
struct EntryCase {
  const char* name;
  std::vector<std::string> script;
  // The most characters the entry may hold.
  int max_length;
  std::string expected;
  // How many typed characters should be refused, with one beep for each.
  int beeps;
};

TEST_F(MessageBoxTest, InputTextKeyRules) {
  // With a limit of 5, "abcdefg" keeps "abcde" and beeps for f and g. With a limit of 3, "abc", a
  // backspace and "de" give "ab", then "abd", and the e is refused with one beep. Esc discards
  // what was typed, so its result is the same as for an entry left blank.
  const EntryCase cases[] = {
      {"enter keeps the entry", {"text abc", "key Enter"}, 8, "abc", 0},
      {"esc gives an empty text even after typing", {"text abc", "key Esc"}, 8, "", 0},
      {"typing past the maximum beeps and changes nothing",
       {"text abcdefg", "key Enter"},
       5,
       "abcde",
       2},
      {"backspace on an empty entry does nothing",
       {"key Backspace", "text x", "key Enter"},
       8,
       "x",
       0},
      {"backspace removes the last character",
       {"text ab", "key Backspace", "text c", "key Enter"},
       8,
       "ac",
       0},
      {"del removes the last character too", {"text ab", "key Del", "key Enter"}, 8, "a", 0},
      {"extended keys are ignored",
       {"key Up", "key F6", "key Alt-X", "text a", "key Enter"},
       8,
       "a",
       0},
      {"alt-p does not print inside an entry", {"key Alt-P", "text ok", "key Enter"}, 8, "ok", 0},
      {"a full entry takes characters again after a backspace",
       {"text abc", "key Backspace", "text de", "key Enter"},
       3,
       "abd",
       1},
      {"blanks and punctuation are characters", {"text a b.c", "key Enter"}, 8, "a b.c", 0},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    ui().setup().sounds = 1;
    // Alt-P inside an entry must not reach this handler, so a call to it counts as a failure at
    // once.
    ui().toolkit.print_screen_handler = [](Ui&) {
      ADD_FAILURE() << "printed from inside an entry box";
    };
    const uint64_t t = platform().NowMs();
    EXPECT_EQ(InputText(ui(), "Name: ", c.max_length), c.expected);
    // The question jingle (six changes) and then each beep: 100 Hz for 200 ms.
    const std::vector<host::ToneChange> tones = Tones();
    // This has to be an assertion that stops the test, since the loop below indexes as far as the
    // last beep.
    ASSERT_EQ(tones.size(), 6u + 2u * c.beeps);
    for (int b = 0; b < c.beeps; ++b) {
      // Beep b takes up entries 6 + 2 * b and 7 + 2 * b, its start and its end. Their distance is
      // the full 200 ms, as a beep is not shortened the way a note is.
      EXPECT_EQ(tones[6 + 2 * b].frequency_hz, 100u);
      EXPECT_EQ(tones[7 + 2 * b].time_ms - tones[6 + 2 * b].time_ms, 200u);
    }
    EXPECT_GE(tones.front().time_ms, t);
    TearDown();
  }
}

TEST_F(MessageBoxTest, InputTextShowsTheEntryAndCursorInWhite) {
  Start({"text AB", ShotLine(), "key Enter"});
  ui().g.ClearDevice();
  InputText(ui(), "Name: ", 10);
  ASSERT_EQ(shots().size(), 1u);
  // Half width (48 + 10 * 8 + 20) / 2 = 74: the box spans x 245..393, y 149..199.
  const Shot& shot = shots()[0];
  EXPECT_EQ(shot.Pixel(245, 174), 15);
  EXPECT_EQ(shot.Pixel(393, 174), 15);
  // The underline runs from the prompt's width to 10 pixels before the right edge.
  EXPECT_EQ(shot.Pixel(245 + 48, 149 + 30), 15);
  EXPECT_EQ(shot.Pixel(393 - 10, 149 + 30), 15);
  // Two pixels beyond the end of the underline the red of the box shows again.
  EXPECT_EQ(shot.Pixel(393 - 8, 149 + 30), 4);
  int white_in_entry = 0;
  // The 24 columns are three character cells, for A, B and the cursor, starting 5 pixels after the
  // prompt. The rows stop just above y 179, so the white of the underline is not counted.
  for (int x = 245 + 53; x < 245 + 53 + 24; ++x) {
    for (int y = 149 + 20; y < 149 + 30; ++y) white_in_entry += shot.Pixel(x, y) == 15;
  }
  EXPECT_GT(white_in_entry, 10);  // "AB" and the cursor
  EXPECT_EQ(shot.mouse_shape, kQuestionShape);
}

// ---- The stop check of long loops.
TEST_F(MessageBoxTest, AskToStopShowsNothingWithoutInput) {
  // The script has a key ready, but it is handed over after the keyboard was found empty. This
  // single check therefore sees no input and has to return at once.
  Start({"key n"});
  ui().setup().sounds = 1;
  PaintNoise(ui().g);
  const std::vector<uint8_t> before = PageCopy(ui().g, 0);
  EXPECT_FALSE(AskToStop(ui(), "  Stop Sampling?  "));
  EXPECT_TRUE(PageCopy(ui().g, 0) == before);
  // Sounds are on, so a question would have played its jingle. A silent log confirms that no box
  // was opened.
  EXPECT_TRUE(Tones().empty());
}

TEST_F(MessageBoxTest, AskToStopAsksWhenAKeyOrAClickIsWaiting) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    bool stop;
  };
  const Case cases[] = {
      {"a key, then yes", {"key Space", "key y"}, true},
      {"a key, then no", {"key Space", "key n"}, false},
      {"a click, then yes", {"click 20 20", "key y"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    ui().setup().sounds = 1;
    bool stop = false;
    // The input may not be there on the first call, so the check is repeated. The loop ends on a
    // yes, on the n of a refusal or after ten calls.
    for (int step = 0; step < 10 && !stop && ui().keys().last_key != 'n'; ++step) {
      stop = AskToStop(ui(), "Stop Printing?");
    }
    EXPECT_EQ(stop, c.stop);
    // A refusal and a question that was not asked both leave stop false. The jingle in the log
    // tells the two apart.
    EXPECT_FALSE(Tones().empty()) << "the question was never asked";
    TearDown();
  }
}

// ---- The loop-exit questions.
TEST_F(MessageBoxTest, QuitAndMainMenuSetTheLoopExitFlags) {
  struct Case {
    const char* name;
    // Either question can stand here. Its return value is not checked, because the test looks at
    // the flags it sets.
    bool (*ask)(Ui&);
    const char* answer;
    // The value of quit_program before the question is asked. The third case starts with true to
    // show that choosing the main menu takes back an earlier wish to quit.
    bool quit_before;
    bool quit, leave_subsystem, leave_menu;
  };
  const Case cases[] = {
      {"quit, yes", ConfirmQuit, "key y", false, true, true, true},
      {"quit, no", ConfirmQuit, "key n", false, false, false, false},
      {"main menu, yes, clears an earlier quit", ConfirmMainMenu, "key y", true, false, true, true},
      {"main menu, no", ConfirmMainMenu, "key Esc", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({c.answer});
    // Set after Start, because the flags belong to the state that Start has just prepared.
    ui().loop().quit_program = c.quit_before;
    c.ask(ui());
    // A yes to either question sets leave_menu and leave_subsystem, so that the nested loops end,
    // and quit_program tells leaving the program from returning to the main menu. A no leaves all
    // three false.
    EXPECT_EQ(ui().loop().quit_program, c.quit);
    EXPECT_EQ(ui().loop().leave_subsystem, c.leave_subsystem);
    EXPECT_EQ(ui().loop().leave_menu, c.leave_menu);
    TearDown();
  }
}

}  // namespace
}  // namespace morv
