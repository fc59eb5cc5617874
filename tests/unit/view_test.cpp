// The view across the canvas: a gutter as wide as its numbers need, tabs
// drawn to the next indent stop, and the view scrolled sideways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "render/view_geometry.h"

using modSTR::Lines;
namespace S = modSettings;

namespace {

TEST(GutterLine, IsAsFarRightAsTheLargestLineNumberNeeds) {
  struct Case {
    int32_t lines;
    int charWidth, x;
  } cases[] = {
      {1, 8, 40},
      {10, 8, 40},
      {10000, 8, 40},  // up to "9999": as always
      {10001, 8, 48},
      {100000, 8, 48},
      {100001, 8, 56},
      {123457, 8, 56},
      {1000000, 8, 56},
      {1000001, 8, 64},
      {INT32_MAX, 8, 88},
      {10000, 9, 45},  // a wider font needs room for four
                       // digits too
      {100, 7, 40},
      {100001, 7, 49},
      {0, 8, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view::GutterLine(c.lines, c.charWidth), c.x) << c.lines << " lines, " << c.charWidth;
}

struct DrawnColumns : ::testing::Test {
  void SetUp() override { S::LoadSettings(); }
};

TEST_F(DrawnColumns, ATabReachesToTheNextMultipleOfFour) {
  // A tab after p characters, then "y": where the tab and the "y" are drawn.
  const int64_t yAt[] = {4, 4, 4, 4, 8, 8, 8, 8, 12, 12};
  for (int p = 0; p < 10; ++p) {
    const std::string text = std::string(p, 'x') + "\ty";
    EXPECT_EQ(view::DrawnColumn(text, p), p) << p;
    EXPECT_EQ(view::DrawnColumn(text, p + 1), yAt[p]) << p;
    EXPECT_EQ(view::DrawnColumn(text, p + 2), yAt[p] + 1) << p;
    EXPECT_EQ(view::NextColumn('\t', p), yAt[p]) << p;
    EXPECT_EQ(view::NextColumn('x', p), p + 1) << p;
  }
  struct Case {
    const char* text;
    int64_t x, column;
  } cases[] = {
      {"\t\t", 2, 8},   {"a\t\tb", 3, 8}, {"a\tb\tc", 4, 8},
      {"abcd\t", 5, 8}, {"\t", 3, 6},  // past the end, one column per position
      {"\tx", -2, -2},                 // and before the start
      {"", 0, 0},       {"no tab", 6, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view::DrawnColumn(c.text, c.x), c.column) << c.text << " at " << c.x;

  // Asked left to right, as the painter does, the answers are the same.
  const std::string text = "a\tbc\t\td\te";
  view::Columns columns(text);
  for (int64_t x = 0; x <= 12; ++x) EXPECT_EQ(columns.At(x), view::DrawnColumn(text, x)) << x;
}

TEST_F(DrawnColumns, TheNearestCharacterGapToADrawnPosition) {
  // "a\tb": a at 0, the tab from 1 to 4, b at 4, the end at 5.
  struct Case {
    double at;
    int64_t x;
  } cases[] = {
      {-1e30, 0}, {0, 0},   {0.49, 0}, {0.5, 1}, {1.2, 1}, {2.49, 1},
      {2.5, 2},   {3.9, 2}, {4.49, 2}, {4.5, 3}, {5, 3},   {1e30, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(view::NearestColumn("a\tb", c.at), c.x) << c.at;
  // Without tabs the gap is the nearest whole column, within the line.
  for (const Case& c : {Case{2.49, 2}, Case{2.5, 3}, Case{7, 6}, Case{-0.4, 0}})
    EXPECT_EQ(view::NearestColumn("abcdef", c.at), c.x) << c.at;
  EXPECT_EQ(view::NearestColumn("\t\t", 6.1), 2);
  EXPECT_EQ(view::NearestColumn("\t\t", 5.9), 1);
}

// The canvas of 801 pixels with a 40-pixel gutter and 8-pixel columns: the
// caret shows at columns left to left + 92.
view::Across Canvas(int64_t left) {
  return {40, 8, 801, left};
}

TEST(Follow, TheViewMovesOnlyWhenTheCaretLeavesItAndThenKeepsAMargin) {
  EXPECT_EQ(Canvas(0).Room(), 92);
  struct Case {
    int64_t left, column, width, to;
  } cases[] = {
      {0, 50, 92, 0},    {30, 50, 92, 0},  // the whole line fits: back to column 0
      {0, 92, 150, 0},   {0, 93, 150, 5},    {0, 150, 150, 62},   // past the right edge
      {50, 50, 300, 50}, {50, 142, 300, 50}, {50, 143, 300, 55},  // inside: no move
      {50, 49, 300, 45}, {50, 2, 300, 0},    {50, 0, 300, 0},     // past the left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(view::Follow(Canvas(c.left), c.column, c.width), c.to)
        << c.left << " " << c.column << " " << c.width;
  // A canvas with room for a few columns only keeps a smaller margin.
  const view::Across narrow{40, 8, 44 + 18 + 6 * 8, 0};
  EXPECT_EQ(narrow.Room(), 6);
  EXPECT_EQ(view::Follow(narrow, 20, 30), 17);
}

TEST_F(DrawnColumns, HitTestsTakeTheOffsetIntoAccount) {
  // x of the pointer, the first column shown, the line: the gap nearest.
  struct Case {
    double x;
    int64_t left;
    std::string text;
    int64_t column;
  } cases[] = {
      {44, 0, "abcdef", 0},
      {44 + 0.4 * 8, 0, "abcdef", 0},
      {44 + 0.6 * 8, 0, "abcdef", 1},
      {44, 3, "abcdef", 3},
      {44 + 0.6 * 8, 3, "abcdef", 4},
      {44 + 8 * 8, 3, "abcdef", 6},
      {20, 3, "abcdef", 0},  // left of the text area: the gap before the first shown
      {44 + 2.4 * 8, 100, std::string(200, 'x'), 102},
      {44 + 0.6 * 8, 1, "a\tb", 1},  // drawn column 1.6 lies in the tab's left half
      {44 + 1.5 * 8, 1, "a\tb", 2},  // 2.5: its middle goes right
      {44, 4, "\t\tx", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view::NearestColumn(c.text, Canvas(c.left).At(c.x)), c.column)
        << c.x << " left " << c.left;
}

// The editor as the window shows it (801 x 416, 8 x 16 cells).
class View : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  void SetUp() override { ed.Start(); }
  // A key a while after the last, so that none is dropped.
  void Press(int32_t vk) {
    ed.font.calls.clear();
    ed.host.now += 1;
    f.KeyPress(vk);
  }
  int32_t Wheel(uint32_t msg, int32_t delta, int32_t keys = 0) {
    return ed.host.SendToCanvas(msg, delta * 65536 + keys);
  }
  void Show(const std::vector<std::string>& lines, int x = 0, int y = 0, int top = 0) {
    f.SearchLine.clear();
    ed.Load(lines);
    f.CurX = x;
    f.CurY = f.scOCYP = y;
    f.TopLine = top;
    f.UnSelect();
    Paint();
  }
  void Paint() {
    ed.font.calls.clear();
    f.scOYP = -1;
    f.DrawBOX();
  }
  uint32_t At(int x, int y) const { return f.pc.Pixel(x, y); }
  // The text drawn with its top at pixel row y, left to right.
  std::vector<FakeFont::Call> TextAt(int y) const {
    std::vector<FakeFont::Call> out;
    for (const auto& c : ed.font.calls)
      if (c.y == y) out.push_back(c);
    return out;
  }
};

TEST_F(View, TheGutterWidensForSixDigitsAndTheTextMovesWithIt) {
  Show(std::vector<std::string>(123457, "ab"), 1, 123456, 123450);
  const int row = 6 * 16;
  const auto calls = TextAt(row);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].x, 0);  // "123456", its last digit one cell left of the gutter line
  EXPECT_EQ(calls[0].text, "123456");
  EXPECT_EQ(calls[1].x, 60);
  EXPECT_EQ(At(55, 5), S::clrGutter);
  EXPECT_EQ(At(56, 5), S::clrGutterLine);
  EXPECT_EQ(At(57, row + 5), S::clrCurFrame);  // the cursor line's frame starts right of it
  EXPECT_EQ(At(58, row + 5), S::clrCurLine);
  EXPECT_EQ(At(55, row + 5), S::clrGutterCur);
  EXPECT_EQ(f.CaretPxX, 68);
}

TEST_F(View, TheGutterFollowsTheLineCountBothWays) {
  Show(std::vector<std::string>(10000, "x"), 0, 9999, 9990);
  EXPECT_EQ(At(40, 0), S::clrGutterLine);
  EXPECT_EQ(TextAt(9 * 16).at(0).x, 0);  // "9999"

  int16_t ctrlD = 4;  // a duplicated line makes line 10000
  f.pc_KeyPress(ctrlD);
  EXPECT_EQ(modSTR::LineCount(), 10001);
  EXPECT_EQ(At(40, 0), S::clrGutter);
  EXPECT_EQ(At(48, 0), S::clrGutterLine);
  EXPECT_EQ(f.CaretPxX, 52);

  int16_t backspace = 8;  // and a Backspace at its start takes it away again
  f.pc_KeyPress(backspace);
  EXPECT_EQ(modSTR::LineCount(), 10000);
  EXPECT_EQ(At(40, 0), S::clrGutterLine);
  EXPECT_EQ(At(41, 16 + 5), S::clrBack);  // line 9991
}

TEST_F(View, TheMouseFindsGutterAndColumnsRightOfAWideGutter) {
  ed.Load(std::vector<std::string>(100000, "abcdef"));
  f.DrawBOX();
  // The gutter reaches to x = 48 here; a left click in it goes to the line's end.
  f.pc_MouseDown(1, 0, 47, 20);
  f.pc_MouseUp(1, 0, 47, 20);
  EXPECT_EQ(f.CurY, 1);
  EXPECT_EQ(f.CurX, 6);
  // Column 2 starts at x = 52 + 16.
  f.pc_MouseDown(1, 0, 52 + 16 + 3, 40);
  f.pc_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(f.CurY, 2);
  EXPECT_EQ(f.CurX, 2);
  f.pc_MouseMove(0, 0, 49, 40);
  EXPECT_EQ(ed.host.pointer, platform::Pointer::Arrow);
  f.pc_MouseMove(0, 0, 50, 40);
  EXPECT_EQ(ed.host.pointer, platform::Pointer::IBeam);
  f.pc_MouseDown(2, 0, 45, 60);  // a right click in the gutter marks the line
  EXPECT_EQ(Lines[3].Mark, 1);
}

TEST_F(View, TabsAreDrawnAsBlankSpaceToTheNextStop) {
  Show({"\tprint 1", "    print 2", "ab\tx", "abcd\tx", "\t\tend"}, 0, 4);
  // A keyword after a tab is coloured and recased; the tab itself is kept.
  EXPECT_EQ(Lines[0].Text, "\tPrint 1");
  struct Case {
    int line, x;
    const char* text;
  } cases[] = {{0, 76, "Print"}, {1, 76, "Print"}, {2, 44, "ab"},  {2, 76, "x"},
               {3, 44, "abcd"},  {3, 108, "x"},    {4, 108, "End"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& call : TextAt(c.line * 16))
      if (call.x == c.x && call.text.find(c.text) == 0) found = true;
    EXPECT_TRUE(found) << c.line << " " << c.text;
  }
  for (const auto& call : ed.font.calls) EXPECT_EQ(call.text.find('\t'), std::string::npos);
  // The cursor line's highlight ends where its drawn text ends.
  EXPECT_EQ(At(44 + 11 * 8 - 1, 4 * 16 + 8), S::clrCurLine);
  EXPECT_EQ(At(44 + 11 * 8 + 1, 4 * 16 + 8), S::clrBack);
}

TEST_F(View, CaretSelectionAndHighlightFollowTheDrawnColumns) {
  Show({"ab\tx = 1", "\t\tx"}, 3, 0);
  EXPECT_EQ(f.CaretPxX, 76);  // after the tab
  f.SearchLine = "x";
  Paint();
  EXPECT_EQ(At(73, 5), S::clrFound);  // 3 pixels left of the "x" at column 4
  EXPECT_EQ(At(72, 5), S::clrCurLine);
  EXPECT_EQ(At(44 + 8 * 8 - 3, 16 + 5), S::clrFound);  // "x" after two tabs, at column 8
  f.SearchLine.clear();
  f.SelStartX = 1;  // from after "a" to after the tab
  f.SelEndX = 3;
  Paint();
  EXPECT_EQ(At(52, 8), S::clrSelection);
  EXPECT_EQ(At(75, 8), S::clrSelection);
  EXPECT_EQ(At(77, 8), S::clrBack);
}

TEST_F(View, ClicksAndVerticalMovesGoByDrawnColumns) {
  Show({"a\tb", "        x", "\t\tz", "ab"}, 0, 0);
  auto click = [&](double column, int line) {
    f.pc_MouseDown(1, 0, static_cast<float>(44 + column * 8), static_cast<float>(line * 16 + 5));
    f.pc_MouseUp(1, 0, 0, 0);
  };
  click(2.4, 0);  // in the left half of the tab
  EXPECT_EQ(f.CurX, 1);
  click(2.6, 0);  // in its right half
  EXPECT_EQ(f.CurX, 2);
  click(4.6, 0);
  EXPECT_EQ(f.CurX, 3);

  // From drawn column 8 of line 1, Up and Down aim for drawn column 8.
  click(8, 1);
  ASSERT_EQ(f.CurX, 8);
  int32_t up = 38, down = 40;
  ed.host.now += 1;
  f.KeyPress(down);
  EXPECT_EQ(f.CurX, 2);  // after the two tabs of "\t\tz"
  ed.host.now += 1;
  f.KeyPress(down);
  EXPECT_EQ(f.CurX, 2);  // the end of "ab"
  ed.host.now += 1;
  f.KeyPress(up);
  ed.host.now += 1;
  f.KeyPress(up);
  EXPECT_EQ(f.CurY, 1);
  EXPECT_EQ(f.CurX, 8);
  ed.host.now += 1;
  f.KeyPress(up);
  EXPECT_EQ(f.CurX, 3);  // drawn column 8 lies past the end of "a\tb"

  // Home goes to the first character that is neither a space nor a tab.
  f.CurY = 2;
  f.CurX = 3;
  f.UnSelect();
  int32_t home = 36;
  ed.host.now += 1;
  f.KeyPress(home);
  EXPECT_EQ(f.CurX, 2);
  ed.host.now += 1;
  f.KeyPress(home);
  EXPECT_EQ(f.CurX, 0);
}

TEST_F(View, TabAndBackspaceGoToTheDrawnStops) {
  Show({"\tx"}, 2, 0);  // after "x", at drawn column 5
  int16_t tab = 9;
  f.pc_KeyPress(tab);
  EXPECT_EQ(Lines[0].Text, "\tx   ");
  EXPECT_EQ(f.CurX, 5);
  EXPECT_EQ(f.CaretPxX, 44 + 8 * 8);
  EXPECT_EQ(f.WantX, 8);

  // Backspace at the end takes the spaces back to the drawn stop at once.
  Show({"\t  "}, 3, 0);
  int16_t backspace = 8;
  f.pc_KeyPress(backspace);
  EXPECT_EQ(Lines[0].Text, "\t");
  EXPECT_EQ(f.CurX, 1);
}

// --- sideways ---

constexpr int32_t kEnd = 35, kHome = 36, kRight = 39, kUp = 38, kDown = 40;

TEST_F(View, EndOnALongLineBringsTheCaretIntoViewAndHomeTakesTheViewBack) {
  Show({std::string(300, 'a'), "short", std::string(250, 'b') + " pr"}, 0, 0);
  Press(kEnd);
  EXPECT_EQ(f.LeftCol, 300 - 92 + 4);
  EXPECT_EQ(f.CaretPxX, 44 + 88 * 8);
  EXPECT_EQ(f.CaretPhase, 1);
  EXPECT_EQ(At(44 + 88 * 8, 8), S::clrText);
  const auto calls = TextAt(0);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "0");  // the gutter stays where it was
  EXPECT_EQ(calls[0].x, 24);
  EXPECT_EQ(calls[1].x, 44);  // from the first column shown
  EXPECT_EQ(calls[1].text, std::string(88, 'a'));
  EXPECT_EQ(At(40, 8), S::clrGutterLine);

  Press(kDown);  // a line that fits shows from column 0
  EXPECT_EQ(f.CurX, 5);
  EXPECT_EQ(f.LeftCol, 0);
  Press(kUp);  // and back, aiming for column 300
  EXPECT_EQ(f.CurX, 300);
  EXPECT_EQ(f.LeftCol, 212);
  Press(kHome);
  EXPECT_EQ(f.LeftCol, 0);
  EXPECT_EQ(f.CaretPxX, 44);

  // The completion list opens below the caret where the view shows it.
  f.CurY = 2;
  Press(kEnd);
  ed.host.keysDown.insert(17);
  int16_t space = 32;
  f.pc_KeyPress(space);
  ed.host.keysDown.erase(17);
  EXPECT_EQ(f.LeftCol, 253 - 92 + 4);
  EXPECT_TRUE(ed.list.visible);
  EXPECT_EQ(ed.list.left, 44 + 88 * 8);
  EXPECT_EQ(ed.list.top, 2 * 16 + 16);
}

TEST_F(View, TypingPastTheRightEdgeScrollsByTheMargin) {
  Show({std::string(92, 'a')}, 92, 0);
  EXPECT_EQ(f.CaretPxX, 44 + 92 * 8);  // the last column that shows the caret whole
  int16_t b = 'b';
  f.pc_KeyPress(b);
  EXPECT_EQ(f.LeftCol, 93 - 92 + 4);
  EXPECT_EQ(f.CaretPxX, 44 + 88 * 8);
  int16_t backspace = 8;  // shorter again, the line fits
  f.pc_KeyPress(backspace);
  EXPECT_EQ(f.LeftCol, 0);
}

TEST_F(View, AScrolledViewIsClippedAtTheGutterInEveryLayer) {
  const std::string wide = "    " + std::string(200, 'a');
  Show({wide, std::string(16, ' ') + "x", wide}, 0, 0);
  f.LeftCol = 10;
  f.SearchLine = "aa";
  f.SelStartX = 2;  // from left of the view into it
  f.SelEndX = 30;
  Paint();
  EXPECT_EQ(f.CaretPhase, -1);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x <= 40; ++x) {
      const uint32_t c = At(x, y);
      ASSERT_TRUE(c == S::clrGutter || c == S::clrGutterCur || c == S::clrGutterLine ||
                  c == S::clrText)
          << x << "," << y;
    }
  EXPECT_EQ(At(41, 8), S::clrSelection);
  EXPECT_EQ(At(44 + 20 * 8 - 1, 8), S::clrSelection);
  EXPECT_EQ(At(44 + 20 * 8 + 1, 8), S::clrFound);
  EXPECT_EQ(At(41, 2 * 16 + 8), S::clrFound);  // "aa" at 10 reaches back 3 pixels
  EXPECT_EQ(TextAt(32).at(1).text.substr(0, 3), "aaa");
  // Guides at columns 12 and 16 show; those at 4 and 8 lie left of the view.
  for (int x = 41; x < 44 + 2 * 8; ++x) EXPECT_NE(At(x, 16 + 1), S::clrGuide) << x;
  EXPECT_EQ(At(44 + 2 * 8, 16 + 1), S::clrGuide);
  EXPECT_EQ(At(44 + 6 * 8, 16 + 1), S::clrGuide);

  // The caret scrolled out to the right is not drawn either, nor does it blink.
  f.UnSelect();
  f.CurX = 150;
  f.SelStartX = f.SelEndX = 150;
  f.LeftCol = 0;
  Paint();
  EXPECT_EQ(f.CaretPhase, -1);
  f.Timer1_Timer();
  EXPECT_EQ(f.CaretPhase, -1);
}

TEST_F(View, ShiftWheelAndTiltScrollSidewaysUpToTheWidestLineShown) {
  Show({std::string(200, 'a'), "b"}, 0, 1);
  using platform::WM_MOUSEHWHEEL, platform::WM_MOUSEWHEEL;
  EXPECT_EQ(Wheel(WM_MOUSEWHEEL, -120, 4), 0);  // toward the user: right
  EXPECT_EQ(f.LeftCol, 8);
  EXPECT_EQ(f.TopLine, 0);
  EXPECT_EQ(TextAt(0).at(1).x, 44);
  Wheel(WM_MOUSEWHEEL, 240, 4);  // away: left, not past column 0
  EXPECT_EQ(f.LeftCol, 0);
  for (int i = 0; i < 30; ++i) Wheel(WM_MOUSEHWHEEL, 120);
  EXPECT_EQ(f.LeftCol, 200 + 4 - 92);  // the end of line 0 in view, with the margin
  Wheel(WM_MOUSEHWHEEL, -120);
  EXPECT_EQ(f.LeftCol, 104);
  // A touchpad's small steps add up to whole columns.
  for (int i = 0; i < 5; ++i) Wheel(WM_MOUSEHWHEEL, -6);
  EXPECT_EQ(f.LeftCol, 102);

  // The view stays where the wheel put it until a command moves the caret.
  Paint();
  EXPECT_EQ(f.LeftCol, 102);
  Press(kRight);
  EXPECT_EQ(f.LeftCol, 0);
}

TEST_F(View, ShiftWheelKeepsItsOldMeaningWhileNothingIsWiderThanTheView) {
  Show(std::vector<std::string>(100, std::string(92, 'x')), 0, 0, 30);
  using platform::WM_MOUSEHWHEEL, platform::WM_MOUSEWHEEL;
  Wheel(WM_MOUSEWHEEL, -120);
  EXPECT_EQ(f.TopLine, 33);
  Wheel(WM_MOUSEWHEEL, 120, 4);  // scrolls as the last plain notch did
  EXPECT_EQ(f.TopLine, 36);
  Wheel(WM_MOUSEHWHEEL, 120);
  EXPECT_EQ(f.LeftCol, 0);
  EXPECT_EQ(f.TopLine, 36);
}

TEST_F(View, DraggingPastAnEdgeScrollsSideways) {
  Show({std::string(300, 'a'), "b"}, 0, 0);
  f.pc_MouseDown(1, 0, 44 + 5 * 8, 5);
  f.pc_MouseMove(1, 0, 795, 5);  // over the scrollbar: column 94 is out of view
  EXPECT_EQ(f.SelEndX, 94);
  EXPECT_EQ(f.LeftCol, 6);
  f.pc_MouseMove(1, 0, 795, 5);  // each move goes on
  EXPECT_EQ(f.SelEndX, 100);
  EXPECT_EQ(f.LeftCol, 12);
  f.pc_MouseMove(1, 0, 500, 5);  // back inside: the view stays
  EXPECT_EQ(f.LeftCol, 12);
  f.pc_MouseMove(1, 0, 10, 5);  // over the gutter
  EXPECT_EQ(f.SelEndX, 8);
  EXPECT_EQ(f.LeftCol, 4);
  f.pc_MouseMove(1, 0, 10, 5);
  EXPECT_EQ(f.LeftCol, 0);
  f.pc_MouseUp(1, 0, 10, 5);
  EXPECT_EQ(f.SelStartX, 5);
  // A click on the scrolled view lands on the column under the pointer.
  f.LeftCol = 50;
  f.pc_MouseDown(1, 0, 44 + 10 * 8, 5);
  EXPECT_EQ(f.CurX, 60);
  EXPECT_EQ(f.LeftCol, 50);
}

TEST_F(View, UndoShowsTheColumnOfTheStepItTakesBack) {
  Show({std::string(300, 'a')}, 290, 0);
  int16_t x = 'x';
  f.pc_KeyPress(x);
  Press(kHome);
  ASSERT_EQ(f.LeftCol, 0);
  int16_t undo = 26;
  f.pc_KeyPress(undo);
  EXPECT_EQ(f.CurX, 290);
  EXPECT_EQ(f.LeftCol, 290 - 92 + 4);
}

}  // namespace
