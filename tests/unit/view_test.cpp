// The view across the canvas: a gutter as wide as its numbers need, and tabs
// drawn to the next indent stop.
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

// The editor as the window shows it (801 x 416, 8 x 16 cells).
class View : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  void SetUp() override { ed.Start(); }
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

}  // namespace
