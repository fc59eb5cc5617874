// The view across the canvas: a gutter as wide as its numbers need.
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
      {1, 8, 40},       {10, 8, 40},        {10000, 8, 40},  // up to "9999": as always
      {10001, 8, 48},   {100000, 8, 48},    {100001, 8, 56}, {123457, 8, 56}, {1000000, 8, 56},
      {1000001, 8, 64}, {INT32_MAX, 8, 88}, {10000, 9, 45},  // a wider font needs room for four
                                                             // digits too
      {100, 7, 40},     {100001, 7, 49},    {0, 8, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view::GutterLine(c.lines, c.charWidth), c.x) << c.lines << " lines, " << c.charWidth;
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

}  // namespace
