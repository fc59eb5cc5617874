#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

using platform::MenuItem;
using platform::Pointer;

// The fake font's cells are 8 x 16; the canvas is 801 x 416, so the scrollbar
// column starts at x = 785 and the corner button at y = 400.
constexpr float kBar = 790, kCorner = 405;
float ColX(double column) {
  return static_cast<float>(44 + column * 8);
}
float RowY(double row) {
  return static_cast<float>(row * 16);
}

int32_t Len(int32_t y) {
  return static_cast<int32_t>(modSTR::Lines.at(y).Text.size());
}

struct Mouse : ::testing::Test {
  TestEditor ed;
  frmMain& f = ed.form;

  void SetUp() override {
    ed.Start();
    ed.Load({"abcdef", "ab", "Dim x", "", "last line"});
  }
  // A document taller than the canvas, with its scrollbar laid out: the thumb
  // (108 pixels) travels 0 ... 292 and the view 0 ... 74.
  void LoadTall() {
    ed.Load(std::vector<std::string>(100, "0123456789"));
    f.DrawBOX();
    ASSERT_EQ(f.TrackLen, 292);
    ASSERT_EQ(f.ThumbLen, 108);
  }
  void Down(int16_t button, int16_t shift, float x, float y) {
    f.pc_MouseDown(button, shift, x, y);
  }
  void Move(int16_t button, int16_t shift, float x, float y) {
    f.pc_MouseMove(button, shift, x, y);
  }
  void Up(int16_t button = 1) { f.pc_MouseUp(button, 0, 0, 0); }
  void Click(int16_t button, int16_t shift, float x, float y) {
    Down(button, shift, x, y);
    Up(button);
  }
  void ExpectCursor(int32_t x, int32_t y) {
    EXPECT_EQ(f.CurX, x);
    EXPECT_EQ(f.CurY, y);
  }
  void ExpectSelection(int32_t ax, int32_t ay, int32_t ex, int32_t ey) {
    EXPECT_EQ(f.SelStartX, ax);
    EXPECT_EQ(f.SelStartY, ay);
    EXPECT_EQ(f.SelEndX, ex);
    EXPECT_EQ(f.SelEndY, ey);
  }
  void ExpectInsideDocument() {
    const int32_t n = modSTR::LineCount();
    auto inside = [&](int32_t x, int32_t y) { return y >= 0 && y < n && x >= 0 && x <= Len(y); };
    EXPECT_TRUE(inside(f.CurX, f.CurY)) << f.CurX << "," << f.CurY;
    EXPECT_TRUE(inside(f.SelStartX, f.SelStartY)) << f.SelStartX << "," << f.SelStartY;
    EXPECT_TRUE(inside(f.SelEndX, f.SelEndY)) << f.SelEndX << "," << f.SelEndY;
    EXPECT_GE(f.TopLine, 0);
    EXPECT_GE(f.ThumbPos, 0);
    EXPECT_LE(f.ThumbPos, f.TrackLen + 1e-6);
  }
};

// --- placing the cursor ---

TEST_F(Mouse, LeftClickSnapsToTheNearestGapBetweenCharacters) {
  struct Case {
    double column;  // where the click falls, in character cells from x = 44
    double row;
    int32_t x, y;
  } cases[] = {
      {0.4, 0, 0, 0},  {0.6, 0, 1, 0}, {0.5, 0, 1, 0},   {2.49, 0.1, 2, 0}, {-0.35, 1.99, 0, 1},
      {-0.3, 2, 0, 2}, {40, 0, 6, 0},  {1.6, 3.5, 0, 3}, {3.4, 2.01, 3, 2}, {5, 4.9, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    f.WantX = 99;
    Click(1, 0, ColX(c.column), RowY(c.row));
    ExpectCursor(c.x, c.y);
    ExpectSelection(c.x, c.y, c.x, c.y);
    EXPECT_EQ(f.WantX, c.x);
  }
}

TEST_F(Mouse, ClickBelowTheLastLineGoesToTheEndOfTheLastLineWhateverTheColumnOrShift) {
  for (float x : {10.0f, 41.0f, ColX(0), ColX(2), 700.0f})
    for (int16_t shift : {0, 1, 2}) {
      SCOPED_TRACE(x);
      f.CurX = f.CurY = f.WantX = 0;
      f.UnSelect();
      Click(1, shift, x, RowY(5.2));
      ExpectCursor(9, 4);
      ExpectSelection(9, 4, 9, 4);
      EXPECT_EQ(f.WantX, 9);
    }
}

TEST_F(Mouse, ClickAboveTheFirstLineChangesNothing) {
  f.TopLine = 0;
  Click(1, 0, ColX(2), -3);
  ExpectCursor(0, 0);
  ExpectSelection(0, 0, 0, 0);
}

TEST_F(Mouse, ClicksFollowTheScrolledView) {
  LoadTall();
  f.TopLine = 40;
  Click(1, 0, ColX(3), RowY(2.5));
  ExpectCursor(3, 42);
}

TEST_F(Mouse, ShiftClickSelectsFromTheCursorWhichStays) {
  Click(1, 0, ColX(2), RowY(0));
  Click(1, 1, ColX(4), RowY(2));
  ExpectCursor(2, 0);
  ExpectSelection(2, 0, 4, 2);
  EXPECT_EQ(f.WantX, 2);
  // A second Shift+click anchors at the cursor again, not at the old moving end.
  Click(1, 1, ColX(1), RowY(1));
  ExpectSelection(2, 0, 1, 1);
}

TEST_F(Mouse, CtrlClickOnlyResetsWantX) {
  Click(1, 0, ColX(3), RowY(0));
  f.WantX = 6;
  const int refreshes = ed.host.refreshes;
  for (int16_t shift : {2, 3, 4}) {
    f.WantX = 6;
    Click(1, shift, ColX(1), RowY(2));
    ExpectCursor(3, 0);
    ExpectSelection(3, 0, 3, 0);
    EXPECT_EQ(f.WantX, 3);
  }
  EXPECT_EQ(ed.host.refreshes, refreshes);
}

// --- the gutter and the right button ---

TEST_F(Mouse, RightClickInTheGutterMarksLeftClickUnmarksAndGoesToTheLineEnd) {
  Click(2, 0, 20, RowY(2.5));
  EXPECT_EQ(modSTR::Lines[2].Mark, 1);
  ExpectCursor(0, 2);  // no selection: the cursor moved to the start of the line
  EXPECT_EQ(ed.menu.popups, 0);

  f.WantX = 3;
  Click(1, 0, 20, RowY(2.5));
  EXPECT_EQ(modSTR::Lines[2].Mark, 0);
  EXPECT_EQ(f.WantX, 3);
  ExpectCursor(5, 2);
  ExpectSelection(5, 2, 5, 2);

  // Marking with a selection leaves the cursor where it is.
  f.SelEndX = 2;
  Click(2, 0, 5, RowY(0));
  EXPECT_EQ(modSTR::Lines[0].Mark, 1);
  ExpectCursor(5, 2);
}

TEST_F(Mouse, TheMenuOpensRightOfX41AndTheGutterEndsBeforeIt) {
  struct Case {
    float x;
    int popups;
    int16_t mark;
  } cases[] = {{40.5f, 0, 1}, {41, 0, 0}, {41.5f, 1, 0}, {784.5f, 1, 0}, {785, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    modSTR::Lines[1].Mark = 0;
    ed.menu.popups = 0;
    Click(2, 0, c.x, RowY(1));
    EXPECT_EQ(ed.menu.popups, c.popups);
    EXPECT_EQ(modSTR::Lines[1].Mark, c.mark);
    EXPECT_EQ(f.CurY, 1);  // the cursor follows wherever the press falls
  }
}

TEST_F(Mouse, RightClickMovesTheCursorWithoutRepaintingAndRunsTheChosenItem) {
  f.WantX = 4;
  const int refreshes = ed.host.refreshes;
  Click(2, 0, ColX(1.2), RowY(2));
  ExpectCursor(1, 2);
  EXPECT_EQ(f.scOYP, -1);
  EXPECT_EQ(ed.host.refreshes, refreshes);
  ExpectSelection(0, 0, 0, 0);  // the ends are left alone
  EXPECT_EQ(f.WantX, 4);
  EXPECT_EQ(ed.menu.popups, 1);
  EXPECT_FALSE(ed.menu.enabledAtPopup.at(MenuItem::Cut));  // the menu was prepared first

  ed.menu.choice = MenuItem::SelectAll;
  Click(2, 0, ColX(3), RowY(0));
  ExpectSelection(0, 0, 9, 4);
}

TEST_F(Mouse, RightClickWithASelectionKeepsTheCursorAndOffersCut) {
  Click(1, 0, ColX(1), RowY(0));
  Click(1, 1, ColX(3), RowY(0));
  Click(2, 0, ColX(2), RowY(4));
  ExpectCursor(1, 0);
  ExpectSelection(1, 0, 3, 0);
  EXPECT_EQ(ed.menu.popups, 1);
  EXPECT_TRUE(ed.menu.enabledAtPopup.at(MenuItem::Cut));
}

// --- the scrollbar ---

TEST_F(Mouse, TrackPressJumpsTheThumbAndTheDragThatFollowsSelectsText) {
  LoadTall();
  Down(1, 0, kBar, 300);
  EXPECT_DOUBLE_EQ(f.ThumbPos, 246);  // the thumb's middle under the pointer
  EXPECT_EQ(f.TopLine, 62);           // 74 / 292 x 246 = 62.3
  EXPECT_EQ(f.ThumbHeld, 0);
  Move(1, 0, ColX(2), RowY(3));
  ExpectCursor(0, 0);
  ExpectSelection(0, 0, 2, 65);
  Up();
}

TEST_F(Mouse, TrackPressesAreClampedToTheTravel) {
  LoadTall();
  Down(1, 0, kBar, 399);  // below the thumb
  EXPECT_DOUBLE_EQ(f.ThumbPos, 292);
  EXPECT_EQ(f.TopLine, 74);
  Up();
  Down(1, 0, kBar, 10);  // above it
  EXPECT_DOUBLE_EQ(f.ThumbPos, 0);
  EXPECT_EQ(f.TopLine, 0);
}

TEST_F(Mouse, CornerButtonDoesNothingAndBlocksSelectionUntilReleased) {
  LoadTall();
  Down(1, 0, kBar, kCorner);
  EXPECT_EQ(f.CornerHeld, 1);
  EXPECT_EQ(f.TopLine, 0);
  EXPECT_DOUBLE_EQ(f.ThumbPos, 0);
  Move(1, 0, ColX(4), RowY(3));
  ExpectSelection(0, 0, 0, 0);
  Up(2);  // any button ends it
  EXPECT_EQ(f.CornerHeld, 0);
  Down(1, 0, ColX(0), RowY(0));
  Move(1, 0, ColX(4), RowY(3));
  ExpectSelection(0, 0, 4, 3);
}

TEST_F(Mouse, ThumbDragFollowsThePointerSlowlyUnderShiftAndNotAtAllUnderCtrl) {
  LoadTall();
  Down(1, 0, kBar, 50);
  EXPECT_EQ(f.ThumbHeld, 1);
  EXPECT_EQ(f.GrabY, 50);
  struct Step {
    int16_t shift;
    float y;
    double thumb;
    int32_t top;
  } steps[] = {
      {1, 100, 10, 3},     // a fifth of 50 pixels: 74 / 292 x 10 = 2.53
      {0, 150, 60, 15},    // 15.2
      {2, 250, 60, 15},    // Ctrl holds the thumb but the pointer's y is still taken
      {0, 260, 70, 18},    // 17.7
      {0, 5000, 292, 74},  // clamped at the end of the travel
      {0, -9000, 0, 0},    // and at its start
      {0, -8990.4f, 9.6, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    Move(1, s.shift, 3000, s.y);  // the pointer's x does not matter
    EXPECT_NEAR(f.ThumbPos, s.thumb, 1e-3);
    EXPECT_EQ(f.TopLine, s.top);
  }
  ExpectSelection(0, 0, 0, 0);  // a thumb drag never selects
  Up();
  EXPECT_EQ(f.ThumbHeld, 0);
}

// --- middle-button panning ---

TEST_F(Mouse, PanningScrollsOnEveryMoveByTheDistanceFromThePressPoint) {
  LoadTall();
  f.TopLine = 30;
  Down(4, 0, ColX(0), 100);
  EXPECT_EQ(f.GrabY, 100);
  struct Step {
    float y;
    int32_t top;
  } steps[] = {
      {124, 36},  // 1.5 lines below: six lines toward the end
      {124, 42},  // the same place scrolls again
      {101, 45},  // just below: three lines
      {92, 45},   // half a line above: nothing
      {84, 42},   // a full line above: three toward the start
      {60, 36},   // 2.5 lines above: six
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    Move(4, 0, ColX(0), s.y);
    EXPECT_EQ(f.TopLine, s.top);
  }
  ExpectSelection(0, 0, 0, 0);
}

TEST_F(Mouse, PanningFarAwayScrollsTheRightWayAndStaysInsideTheDocument) {
  ed.Load(std::vector<std::string>(50000, "x"));
  f.DrawBOX();
  const int32_t last = static_cast<int32_t>(std::nearbyint(f.TrackLen * f.ScrollRatio));
  Down(4, 0, ColX(0), 100);
  for (float y : {5000.0f, 1e6f, FLT_MAX}) {
    SCOPED_TRACE(y);
    f.TopLine = 100;
    Move(4, 0, ColX(0), y);
    EXPECT_GT(f.TopLine, 100);
    EXPECT_LE(f.TopLine, last);
  }
  for (float y : {-5000.0f, -1e6f, -FLT_MAX}) {
    SCOPED_TRACE(y);
    f.TopLine = last;
    Move(4, 0, ColX(0), y);
    EXPECT_LT(f.TopLine, last);
    EXPECT_GE(f.TopLine, 0);
  }
}

// --- drag selection ---

TEST_F(Mouse, DragMovesOnlyTheMovingEnd) {
  Down(1, 0, ColX(1), RowY(0));
  Move(1, 0, ColX(3), RowY(2));
  ExpectCursor(1, 0);
  ExpectSelection(1, 0, 3, 2);
  Move(1, 0, -500, RowY(1));  // left of the gutter: column 0
  ExpectSelection(1, 0, 0, 1);
  Move(1, 0, 1e7f, RowY(1));  // far right: end of the line
  ExpectSelection(1, 0, 2, 1);
  Move(1, 0, ColX(2), RowY(5.5));  // below the last line
  ExpectSelection(1, 0, 9, 4);
  Move(1, 1, ColX(0), RowY(0));  // Shift held: nothing
  ExpectSelection(1, 0, 9, 4);
  Move(0, 0, ColX(0), RowY(0));  // no button: nothing
  ExpectSelection(1, 0, 9, 4);
}

TEST_F(Mouse, DraggingAboveTheCanvasScrollsUpAndReachesTheTop) {
  LoadTall();
  f.TopLine = 7;
  Down(1, 0, ColX(5), RowY(3));
  ExpectCursor(5, 10);
  Move(1, 0, ColX(2), -5);  // the line above the view once it scrolled by three
  EXPECT_EQ(f.TopLine, 4);
  ExpectSelection(5, 10, 2, 3);
  Move(1, 0, ColX(2), -5);
  EXPECT_EQ(f.TopLine, 1);
  ExpectSelection(5, 10, 2, 0);
  Move(1, 0, ColX(2), -5);
  EXPECT_EQ(f.TopLine, 0);
  ExpectSelection(5, 10, 0, 0);
}

TEST_F(Mouse, DraggingBelowTheCanvasScrollsDownAndReachesTheEnd) {
  LoadTall();
  f.TopLine = 68;
  Down(1, 0, ColX(5), RowY(0));
  Move(1, 0, ColX(2), 417);
  EXPECT_EQ(f.TopLine, 71);
  ExpectSelection(5, 68, 2, 97);
  Move(1, 0, ColX(2), 416);  // on the edge: no scroll
  EXPECT_EQ(f.TopLine, 71);
  ExpectSelection(5, 68, 2, 97);
  Move(1, 0, ColX(2), 417);
  EXPECT_EQ(f.TopLine, 74);
  ExpectSelection(5, 68, 10, 99);  // below the last line: its end
  Move(1, 0, ColX(2), 2000);
  EXPECT_EQ(f.TopLine, 74);
  ExpectSelection(5, 68, 10, 99);
}

// --- double-click ---

TEST_F(Mouse, DoubleClickSelectsTheWordAtTheCursor) {
  ed.Load({"Dim x", "a, b", ""});
  struct Case {
    double column, row;
    int32_t from, to, line;
  } cases[] = {
      {1, 0, 0, 3, 0},    // inside a three-letter word at the start of a line
      {3, 0, 0, 3, 0},    // just after it
      {4.6, 0, 4, 5, 0},  // the end of the line: the last word
      {2, 1, 2, 2, 1},    // between the comma and the space: no word
      {0, 2, 0, 0, 2},    // empty line: no word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    Down(1, 0, ColX(c.column), RowY(c.row));
    Up();
    const int32_t x = f.CurX;
    f.pc_DblClick();
    Up();
    ExpectCursor(x, c.line);
    ExpectSelection(c.from, c.line, c.to, c.line);
  }
}

TEST_F(Mouse, DoubleClickOnNoWordDropsAShiftSelection) {
  ed.Load({"a,  b"});
  Click(1, 0, ColX(3), RowY(0));
  Click(1, 1, ColX(5), RowY(0));
  ASSERT_EQ(f.GetSelect(), -1);
  f.pc_DblClick();
  ExpectSelection(3, 0, 3, 0);
}

// --- the pointer ---

TEST_F(Mouse, PointerIsTheIBeamFromX42ToTheScrollbar) {
  struct Case {
    float x;
    Pointer shape;
  } cases[] = {{-50, Pointer::Arrow}, {41, Pointer::Arrow},     {41.9f, Pointer::Arrow},
               {42, Pointer::IBeam},  {784.9f, Pointer::IBeam}, {785, Pointer::Arrow},
               {1e9f, Pointer::Arrow}};
  for (const Case& c : cases)
    for (int16_t button : {0, 1, 4}) {
      SCOPED_TRACE(c.x);
      ed.host.pointer = c.shape == Pointer::Arrow ? Pointer::IBeam : Pointer::Arrow;
      Move(button, 0, c.x, RowY(1));
      EXPECT_EQ(ed.host.pointer, c.shape);
    }
}

// --- bad input ---

TEST_F(Mouse, NoPositionButtonOrModifierLeadsOutsideTheDocument) {
  const float xs[] = {-FLT_MAX, -17, 0, 40.99f, 41, 47.9f, 784.9f, 785, 801, FLT_MAX};
  const float ys[] = {-FLT_MAX, -1e6f, -0.5f, 0, 399.5f, 400, 416.5f, 5000, FLT_MAX};
  const int16_t buttons[] = {1, 2, 4, 7};
  const int16_t shifts[] = {0, 1, 2};
  // One empty line, and a document taller than the canvas whose last line,
  // where clicks below the text land, is 100,000 characters long.
  std::vector<std::string> tall(60, "\xA0\xA0 x");
  tall[0] = "";
  tall[1] = "\x80\xFF tail";
  tall.back() = std::string(100000, '\xE9');
  const std::vector<std::vector<std::string>> docs = {{""}, tall};
  for (const auto& doc : docs) {
    ed.Load(doc);
    f.DrawBOX();
    for (float x : xs)
      for (float y : ys)
        for (int16_t b : buttons)
          for (int16_t s : shifts) {
            SCOPED_TRACE(::testing::Message() << x << "," << y << " b" << b << " s" << s);
            Down(b, s, x, y);
            Move(b, s, y, x);
            Move(b, s, x, y);
            f.pc_DblClick();
            f.pc_MouseUp(b, s, x, y);
            ExpectInsideDocument();
            if (HasFailure()) return;
          }
  }
}

}  // namespace
