// The form grids drawn on a headless screen: field frames, cursor moves, redraws after an
// edit and the button markers, on colour, monochrome and Hercules displays.
#include "morv/views/grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/morv/views/views_fixture.h"

namespace morv {
namespace {

using ui_test::ScreenSetup;

// Drives the form grid calls on a headless screen and judges them by pixels and grid state. A test
// starts a form, writes field texts straight into the grid state, calls the cursor, redraw or
// marker functions, and then probes colours around the rectangle that FieldRect gives. In colour
// the cursor frame is 12, text under the cursor 11, other text 14 and the background 1.
class GridTest : public views_test::ViewsTest {
 protected:
  // Both texts start empty and the current field, display and condition at 0. Field 0 matters
  // because a move to the field that is already current draws nothing, so a leftover 1 would make
  // a first move to field 1 do nothing.
  void StartForm(int menu_kind, ScreenSetup display = {}) {
    StartScreen(menu_kind, display);
    grid().current_field = 0;
    grid().current_display = 0;
    grid().current_condition = 0;
    for (int k = 0; k <= kMaxFormFields; ++k) {
      grid().field_text[k] = grid().shown_text[k] = "";
    }
  }
  // The frame of field k, in screen pixels.
  Rect Frame(int k) { return FieldRect(ui(), grid(), k); }
  // The box of pixels of colour `color` inside a frame (empty box: x1 > x2).
  Rect PixelsOf(int color, const Rect& frame) {
    // Starts inverted so that the first hit sets all four sides. With no hit x2 stays -1, which is
    // why the tests read x2 > 0 as present and x2 < 0 as absent.
    Rect found{32767, 32767, -1, -1};
    // The bottom edge row is searched too, since text stands on it; the other three edges are left
    // out.
    for (int y = frame.y1 + 1; y < frame.y2 + 1; ++y) {
      for (int x = frame.x1 + 1; x < frame.x2; ++x) {
        if (Pixel(x, y) != color) continue;
        found.x1 = std::min(found.x1, x);
        found.x2 = std::max(found.x2, x);
        found.y1 = std::min(found.y1, y);
        found.y2 = std::max(found.y2, y);
      }
    }
    return found;
  }
};

// One expected row of the field tables. For {3, 1, 60, 22, 14} the frame runs from x 60 - 14 = 46
// to 60 + 6 = 66 and from y 5 + 22 - 10 = 17 to 27, relative to the area's corner.
struct FrameCase {
  int menu_kind;
  int field;
  int x;  // right end of the text, form viewport
  int y;  // baseline, form viewport
  int width;
};

TEST_F(GridTest, FramesFollowTheFieldTables) {
  const FrameCase cases[] = {
      {0, 1, 160, 22, 22},  {0, 3, 160, 44, 61},  {0, 4, 160, 55, 29},  {0, 5, 160, 66, 61},
      {0, 6, 250, 22, 44},  {2, 1, 60, 22, 5},    {2, 6, 110, 33, 29},  {2, 11, 155, 44, 14},
      {2, 16, 200, 55, 14}, {2, 17, 200, 66, 29}, {2, 18, 285, 22, 44}, {2, 25, 365, 55, 44},
      {2, 26, 415, 22, 13}, {2, 29, 415, 55, 13}, {3, 1, 60, 22, 14},   {3, 5, 125, 33, 29},
      {3, 12, 185, 55, 39}, {3, 13, 200, 66, 29}, {3, 14, 285, 22, 44}, {3, 21, 365, 55, 44},
      {3, 22, 415, 22, 13}, {3, 25, 415, 55, 13},
  };
  StartForm(0);
  const Rect area = AreaBoundsFor(kHelpArea, 0);
  for (const FrameCase& c : cases) {
    // Switching the screen in place is enough here, because only rectangles are computed and
    // nothing is drawn.
    grid().screen = static_cast<Screen>(c.menu_kind);
    SCOPED_TRACE(testing::Message() << "screen " << c.menu_kind << " field " << c.field);
    const Rect frame = Frame(c.field);
    EXPECT_EQ(frame.x2, area.x1 + c.x + 6);
    EXPECT_EQ(frame.x1, area.x1 + c.x - c.width);
    EXPECT_EQ(frame.y2, area.y1 + 5 + c.y);
    EXPECT_EQ(frame.y1, area.y1 + 5 + c.y - 10);
  }
}

TEST_F(GridTest, FieldCountsAndUnknownFields) {
  EXPECT_EQ(FieldCount(0), 6);
  EXPECT_EQ(FieldCount(2), 29);
  EXPECT_EQ(FieldCount(3), 25);
  EXPECT_EQ(FieldCount(1), 0);
  // Fields are numbered from 1, so 26 is one past the last of this form and 0 lies before the
  // first; a frame width of 0 marks both as missing.
  EXPECT_EQ(FieldPlaceOf(3, 26).frame_width, 0);
  EXPECT_EQ(FieldPlaceOf(2, 0).frame_width, 0);
  EXPECT_EQ(FieldPlaceOf(3, 3).max_length, 5);
  EXPECT_EQ(FieldPlaceOf(2, 1).max_length, 1);
  EXPECT_EQ(FieldPlaceOf(2, 17).max_length, 4);
}

// The screen offset is (719 - 640) / 2 = 39, and the form moves by 39 / 2 = 19 in whole pixels.
// Field 3 has right end 185 and width 39.
TEST_F(GridTest, HerculesShiftsFramesByHalfTheOffset) {
  StartForm(3, ScreenSetup{host::Adapter::Hercules, false});
  ASSERT_EQ(ui().display().screen_x_offset, 39);
  const Rect area = AreaBoundsFor(kHelpArea, ui().display().screen_x_offset);
  const Rect frame = Frame(3);
  EXPECT_EQ(frame.x2, area.x1 + 19 + 185 + 6);
  EXPECT_EQ(frame.x1, area.x1 + 19 + 185 - 39);
}

TEST_F(GridTest, CursorFramesTheNewFieldAndRestoresTheOld) {
  StartForm(3);
  grid().shown_text[1] = "12";
  grid().shown_text[2] = "SRSN";
  MoveFieldCursor(ui(), grid(), 1);
  const Rect first = Frame(1);
  EXPECT_EQ(Pixel(first.x1, first.y1), 12);
  EXPECT_EQ(Pixel(first.x2, first.y2), 12);
  const Rect text = PixelsOf(11, first);
  ASSERT_LE(text.x1, text.x2) << "no colour 11 text in the frame";
  // Right-justified text may end up to two columns short of right - 1.
  EXPECT_LE(text.x2, first.x2 - 1);  // right end at right - 1
  EXPECT_GE(text.x2, first.x2 - 3);
  EXPECT_LE(text.y2, first.y2);  // standing on the bottom edge
  EXPECT_EQ(grid().current_field, 1);

  MoveFieldCursor(ui(), grid(), 2);
  EXPECT_EQ(Pixel(first.x1, first.y1), 1);  // erased in the background colour
  EXPECT_EQ(Pixel(first.x2, first.y2), 1);
  EXPECT_GT(PixelsOf(14, first).x2, 0);
  EXPECT_LT(PixelsOf(11, first).x2, 0);
  const Rect second = Frame(2);
  EXPECT_EQ(Pixel(second.x1, second.y2), 12);
  EXPECT_GT(PixelsOf(11, second).x2, 0);
  EXPECT_EQ(grid().current_field, 2);
}

TEST_F(GridTest, CursorOnTheCurrentOrAMissingFieldDrawsNothing) {
  StartForm(3);
  grid().shown_text[4] = "3";
  MoveFieldCursor(ui(), grid(), 4);
  const std::vector<uint8_t> before = ui_test::PageCopy(ui().g);
  MoveFieldCursor(ui(), grid(), 4);
  // This form has 25 fields, so 26 and 0 are both refused and must leave the cursor on field 4.
  MoveFieldCursor(ui(), grid(), 26);
  MoveFieldCursor(ui(), grid(), 0);
  EXPECT_EQ(ui_test::PageCopy(ui().g), before);
  EXPECT_EQ(grid().current_field, 4);
}

TEST_F(GridTest, RedrawShowsTheEditedTextOnly) {
  StartForm(2);
  grid().shown_text[17] = "8888";
  MoveFieldCursor(ui(), grid(), 17);
  // field_text holds the edited value and shown_text what the screen shows. Only the redraw brings
  // them together, and it needs the old shown text to paint it out.
  grid().field_text[17] = "1";
  RedrawCurrentField(ui(), grid());
  EXPECT_EQ(grid().shown_text[17], "1");
  const Rect frame = Frame(17);
  const Rect text = PixelsOf(11, frame);
  // A single "1" is one character cell wide at the right end; the old 8888 is gone.
  EXPECT_GE(text.x1, frame.x2 - 1 - 8);
  EXPECT_LE(text.x2, frame.x2 - 1);
  EXPECT_GT(PixelsOf(1, frame).x2, 0);  // the old text was drawn over in the background
}

TEST_F(GridTest, RedrawOfAnotherFieldKeepsItPlainAndTheCursorWhereItIs) {
  StartForm(3);
  // Set in the state only: the redraw takes shown_text as what is on screen and paints it over in
  // colour 1, which the checks below look for.
  grid().shown_text[3] = "8888";
  grid().field_text[3] = "1";
  MoveFieldCursor(ui(), grid(), 1);
  RedrawField(ui(), grid(), 3);
  EXPECT_EQ(grid().shown_text[3], "1");
  EXPECT_EQ(grid().current_field, 1);
  const Rect frame = Frame(3);
  const Rect text = PixelsOf(14, frame);
  ASSERT_LE(text.x1, text.x2) << "no colour 14 text in field 3";
  EXPECT_GE(text.x1, frame.x2 - 1 - 8);  // the "1" alone; the old 8888 is gone
  EXPECT_LT(PixelsOf(11, frame).x2, 0);
  EXPECT_GT(PixelsOf(1, frame).x2, 0);       // the old text drawn over in the background
  EXPECT_NE(Pixel(frame.x1, frame.y1), 12);  // and no cursor frame

  grid().field_text[1] = "7";
  RedrawField(ui(), grid(), 1);  // the field with the cursor: its text in colour 11
  EXPECT_EQ(grid().shown_text[1], "7");
  EXPECT_GT(PixelsOf(11, Frame(1)).x2, 0);
}

TEST_F(GridTest, MonochromeCursorErasesToBlack) {
  StartForm(2, ScreenSetup{host::Adapter::Ega, false});
  grid().shown_text[1] = "1";
  MoveFieldCursor(ui(), grid(), 1);
  const Rect frame = Frame(1);
  EXPECT_EQ(Pixel(frame.x1, frame.y1), 15);
  MoveFieldCursor(ui(), grid(), 2);
  EXPECT_EQ(Pixel(frame.x1, frame.y1), 0);
  // Checked after the frame is erased, because the search includes the bottom edge and a white
  // frame would count as text.
  EXPECT_GT(PixelsOf(15, frame).x2, 0);  // the text stays, white
}

// Two buttons of one group and the fields whose frames they stand beside. On screen 3 display n
// goes with field 13 + n and condition n with 21 + n; on screen 2 they go with 17 + n and 25 + n.
struct MarkerCase {
  int menu_kind;
  bool condition;  // MarkCondition, else MarkDisplay
  int first, second;
  int first_field, second_field;
};

TEST_F(GridTest, MarkersMoveBetweenButtons) {
  const MarkerCase cases[] = {
      {3, false, 1, 8, 14, 21},
      {3, true, 1, 4, 22, 25},
      {2, false, 1, 8, 18, 25},
      {2, true, 2, 3, 27, 28},
  };
  for (const MarkerCase& c : cases) {
    StartForm(c.menu_kind);
    SCOPED_TRACE(testing::Message() << "MenuKind " << c.menu_kind << " condition " << c.condition);
    auto mark = [&](int n) {
      c.condition ? MarkCondition(ui(), grid(), n) : MarkDisplay(ui(), grid(), n);
    };
    mark(c.first);
    const Rect a = Frame(c.first_field);
    // The marker's reference point, 6 pixels left of the frame and halfway down its 10 pixel
    // height.
    const int ax = a.x1 - 6, ay = a.y1 + 5;
    EXPECT_EQ(Pixel(ax + 3, ay), 15);
    EXPECT_EQ(Pixel(ax + 1, ay), 15);
    EXPECT_EQ(Pixel(ax, ay - 2), 15);
    mark(c.second);
    // Marking another button must also erase the old marker in the background colour.
    EXPECT_EQ(Pixel(ax + 3, ay), 1);
    EXPECT_EQ(Pixel(ax + 1, ay), 1);
    const Rect b = Frame(c.second_field);
    EXPECT_EQ(Pixel(b.x1 - 6 + 3, b.y1 + 5), 15);
    EXPECT_EQ(Pixel(b.x1 - 6 - 2, b.y1 + 5), 15);
    EXPECT_EQ(c.condition ? grid().current_condition : grid().current_display, c.second);
    // Ends this round's run before StartForm begins the next. The test framework calls TearDown
    // once more after the last round, so it has to bear a second call.
    TearDown();
  }
}

}  // namespace
}  // namespace morv
