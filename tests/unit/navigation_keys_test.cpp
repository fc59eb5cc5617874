#include <gtest/gtest.h>

#include "edit_support.h"

using modSTR::Lines;
using Doc = std::vector<std::string>;

namespace {

constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
constexpr int kLeftShift = 160, kRightShift = 161;

class NavigationTest : public EditTest {
 protected:
  // One key, a while after the last one so that the throttle lets it through.
  void Press(int32_t vk, int shiftKey = 0) {
    ed.host.now += 0.05;
    if (shiftKey) ed.host.keysDown.insert(shiftKey);
    f.KeyPress(vk);
    ed.host.keysDown.erase(shiftKey);
  }
  void ShiftPress(int32_t vk) { Press(vk, kLeftShift); }

  // A document of n lines "line0", "line1", ...
  void LoadNumbered(int n, int32_t x, int32_t y) {
    Doc lines;
    for (int i = 0; i < n; ++i) lines.push_back("line" + std::to_string(i));
    Load(lines, x, y);
  }
};

struct Move {
  const char* name;
  int32_t vk;
  int32_t x, y;        // cursor before
  int32_t curX, curY;  // and after
};

void PrintTo(const Move& m, std::ostream* os) {
  *os << m.name;
}

class CursorMoveTest : public NavigationTest, public ::testing::WithParamInterface<Move> {};

const Doc kThree = {"abcdef", "ab", "abcdefgh"};

TEST_P(CursorMoveTest, MovesTheCursorAndCollapsesTheSelection) {
  const Move& m = GetParam();
  Load(kThree, m.x, m.y);
  Select(m.x, m.y, 0, 2);  // a plain arrow drops any selection
  const int refreshes = ed.host.refreshes;
  Press(m.vk);
  ExpectCursor(m.curX, m.curY);
  ExpectCollapsed();
  EXPECT_EQ(f.WantX, m.vk == kUp || m.vk == kDown ? m.x : m.curX);
  EXPECT_EQ(Texts(), kThree);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
  EXPECT_EQ(f.scOYP, f.TopLine);
}

const Move kMoves[] = {
    {"RightInsideALine", kRight, 2, 0, 3, 0},
    {"RightAtTheEndGoesToTheNextLine", kRight, 6, 0, 0, 1},
    {"RightAtTheEndOfTheLastLineStays", kRight, 8, 2, 8, 2},
    {"LeftInsideALine", kLeft, 2, 1, 1, 1},
    {"LeftAtColumnZeroGoesToThePreviousEnd", kLeft, 0, 1, 6, 0},
    {"LeftAtTheStartOfTheDocumentStays", kLeft, 0, 0, 0, 0},
    {"UpToAShorterLine", kUp, 5, 2, 2, 1},
    {"UpOnTheFirstLineStays", kUp, 3, 0, 3, 0},
    {"DownToALongerLine", kDown, 2, 1, 2, 2},
    {"DownOnTheLastLineStays", kDown, 4, 2, 4, 2},
};
INSTANTIATE_TEST_SUITE_P(NavigationKeys, CursorMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, UpAndDownKeepWantXAndLeftOrRightResetIt) {
  Load(kThree, 6, 0);
  Press(kDown);
  ExpectCursor(2, 1);
  Press(kDown);
  ExpectCursor(6, 2);
  Press(kUp);
  Press(kUp);
  ExpectCursor(6, 0);
  EXPECT_EQ(f.WantX, 6);
  Press(kDown);
  Press(kLeft);  // from column 2: WantX becomes 1
  Press(kDown);
  ExpectCursor(1, 2);
  EXPECT_EQ(f.WantX, 1);
}

// A marked line is never coloured by the painter, so only the key can have
// recased it.
TEST_F(NavigationTest, ThePlainArrowsColourTheLineTheyLeave) {
  const Move moves[] = {{"Right", kRight, 5, 0, 0, 1},
                        {"Down", kDown, 2, 0, 2, 1},
                        {"Left", kLeft, 0, 1, 5, 0},
                        {"Up", kUp, 2, 1, 2, 0}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    Load({"dim x", "dim y"}, m.x, m.y);
    Lines[m.y].Mark = 1;
    Press(m.vk);
    EXPECT_EQ(Lines[m.y].Text, m.y == 0 ? "Dim x" : "Dim y");
    ExpectCursor(m.curX, m.curY);
  }
  Load({"dim x", "dim y"}, 5, 0);
  Lines[0].Mark = 1;
  ShiftPress(kDown);
  ShiftPress(kRight);
  EXPECT_EQ(Lines[0].Text, "dim x");
}

TEST_F(NavigationTest, TheViewFollowsByOneLineAtMost) {
  // 416 pixels of 16-pixel lines: a line more than 384 pixels down scrolls.
  ASSERT_EQ(f.BoxHeight, 416);
  ASSERT_EQ(f.LineHeight, 16);
  LoadNumbered(40, 0, 23);
  Press(kDown);
  EXPECT_EQ(f.TopLine, 0);  // line 24 is exactly 384 pixels down
  Press(kDown);
  EXPECT_EQ(f.TopLine, 1);
  LoadNumbered(40, 6, 24);
  Press(kRight);
  ExpectCursor(0, 25);
  EXPECT_EQ(f.TopLine, 1);

  LoadNumbered(40, 0, 10);
  f.TopLine = 10;
  Press(kLeft);
  ExpectCursor(5, 9);
  EXPECT_EQ(f.TopLine, 9);
  Press(kUp);
  EXPECT_EQ(f.TopLine, 8);

  // Far from the view after the wheel: the view comes closer by one line only.
  LoadNumbered(40, 0, 2);
  f.TopLine = 30;
  Press(kDown);
  ExpectCursor(0, 3);
  EXPECT_EQ(f.TopLine, 30);
  Press(kUp);
  Press(kUp);
  ExpectCursor(0, 1);
  EXPECT_EQ(f.TopLine, 28);
}

TEST_F(NavigationTest, DeleteRemovesTheCharacterRightOfTheCursor) {
  Load({"abc", "def"}, 1, 0);
  f.WantX = 4;
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"ac", "def"}));
  ExpectCursor(1, 0);
  EXPECT_EQ(f.WantX, 4);
}

TEST_F(NavigationTest, DeleteAtTheEndJoinsTheNextLine) {
  Load({"abc", "def", "ghi"}, 3, 0);
  Lines[1].Mark = 1;
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"abcdef", "ghi"}));
  EXPECT_EQ(Lines[0].Mark, 0);
  ExpectCursor(3, 0);
}

// A right click moves the cursor but leaves the selection ends behind; when
// they sat on the line Delete removes, Shift+Right must still stay inside.
TEST_F(NavigationTest, DeleteKeepsStaleSelectionEndsInsideTheDocument) {
  Load({"abc", "de"}, 3, 0);
  Select(2, 1, 2, 1);  // both ends on the last line, no selection
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"abcde"}));
  EXPECT_EQ(f.SelStartY, 0);
  EXPECT_EQ(f.SelEndY, 0);
  ShiftPress(kRight);
  EXPECT_EQ(f.SelEndY, 0);
  EXPECT_LE(f.SelEndX, 5);
}

TEST_F(NavigationTest, DeleteAtTheEndOfTheLastLineOnlyRecolorsAndRepaints) {
  Load({"abc"}, 3, 0);
  Lines[0].Parsed = -1;
  modSTR::ClearParts(0);
  modSTR::AddPart(0, "stale", 0);
  const int refreshes = ed.host.refreshes;
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"abc"}));
  EXPECT_EQ(modSTR::Parts(0), (Doc{"abc"}));
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
}

TEST_F(NavigationTest, DeleteWithASelectionRemovesIt) {
  Load({"abc", "def"}, 1, 0);
  Select(1, 0, 2, 1);
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"af"}));
  ExpectCursor(1, 0);
  ExpectCollapsed();
}

// A cursor left beyond its line removes nothing and reads nothing outside it.
TEST_F(NavigationTest, DeleteBeyondTheEndRemovesNothing) {
  Load({"abc", "def"}, 9, 0);
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
}

TEST_F(NavigationTest, ShiftMovesOnlyTheSelectionEnd) {
  Load({"abcdefg", "xy"}, 2, 0);
  for (int i = 0; i < 3; ++i) ShiftPress(kRight);
  ExpectSelection(2, 0, 5, 0);
  ExpectCursor(2, 0);
  EXPECT_EQ(f.GetText(), "cde");
  EXPECT_EQ(f.CaretPhase, -1);
  EXPECT_EQ(f.WantX, 5);
  Press(kRight);  // from the cursor, not from the selection's end
  ExpectCursor(3, 0);
  ExpectCollapsed();
}

TEST_F(NavigationTest, ShiftArrowsCrossLinesAndAimForWantX) {
  Load({"abcdefg", "xy", "abcdefgh"}, 7, 0);
  ShiftPress(kRight);
  ExpectSelection(7, 0, 0, 1);
  EXPECT_EQ(f.WantX, 0);
  ShiftPress(kLeft);
  ShiftPress(kLeft);
  ExpectSelection(7, 0, 6, 0);
  ShiftPress(kDown);
  ExpectSelection(7, 0, 2, 1);
  ShiftPress(kDown);
  ExpectSelection(7, 0, 6, 2);
  ShiftPress(kDown);  // not beyond the last line
  ExpectSelection(7, 0, 6, 2);
  for (int i = 0; i < 3; ++i) ShiftPress(kUp);
  ExpectSelection(7, 0, 6, 0);
  EXPECT_EQ(f.WantX, 6);
  ExpectCursor(7, 0);
  Press(kRight, kRightShift);  // the right Shift key counts as well
  ExpectSelection(7, 0, 7, 0);
  Press(kRight, kRightShift);
  ExpectSelection(7, 0, 0, 1);
}

TEST_F(NavigationTest, ShiftLeftStopsAtTheStartOfTheDocument) {
  Load({"ab"}, 1, 0);
  ShiftPress(kLeft);
  ShiftPress(kLeft);
  ExpectSelection(1, 0, 0, 0);
  f.SelEndX = 2;
  ShiftPress(kRight);
  ExpectSelection(1, 0, 2, 0);
}

TEST_F(NavigationTest, ShiftAloneAnchorsAtTheCursorAndShiftDeleteDeletesNothing) {
  Load({"abc", "def"}, 2, 1);
  Select(1, 0, 1, 0);  // equal ends away from the cursor: no selection
  ShiftPress(16);
  ExpectSelection(2, 1, 2, 1);

  Select(0, 0, 2, 1);
  ShiftPress(kDelete);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectSelection(0, 0, 2, 1);
}

TEST_F(NavigationTest, OtherKeysOnlyRepaint) {
  for (const int32_t vk : {33, 34, 35, 36, 65, 13}) {
    SCOPED_TRACE(vk);
    Load({"abc", "def"}, 1, 1);
    const int refreshes = ed.host.refreshes;
    Press(vk);
    EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
    ExpectCursor(1, 1);
    EXPECT_EQ(ed.host.refreshes, refreshes + 1);
    EXPECT_EQ(f.scOYP, f.TopLine);
  }
}

TEST_F(NavigationTest, KeysWithin30MillisecondsAreDropped) {
  Load({"abcdef"}, 0, 0);
  Press(kRight);
  const double accepted = f.LastKeyTime;
  EXPECT_EQ(accepted, ed.host.now);
  const int refreshes = ed.host.refreshes;
  ed.host.now += 0.02;
  f.scOYP = f.TopLine;
  int32_t key = kRight;
  f.KeyPress(key);
  ExpectCursor(1, 0);
  EXPECT_EQ(f.LastKeyTime, accepted);
  EXPECT_EQ(ed.host.refreshes, refreshes);
  EXPECT_EQ(f.scOYP, f.TopLine);

  ed.host.now = accepted + 0.031;  // measured from the last accepted key
  f.KeyPress(key);
  ExpectCursor(2, 0);
}

TEST_F(NavigationTest, KeysAreIgnoredWhileAnotherControlHasTheFocus) {
  for (const FakeFocus other : {FakeFocus::List, FakeFocus::Find, FakeFocus::Other}) {
    Load({"abc", "def"}, 1, 0);
    ed.host.focus = other;
    const double last = f.LastKeyTime;
    const int refreshes = ed.host.refreshes;
    Press(kDelete);
    Press(kDown);
    EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
    ExpectCursor(1, 0);
    EXPECT_EQ(f.LastKeyTime, last);
    EXPECT_EQ(ed.host.refreshes, refreshes);
    ed.host.focus = FakeFocus::Canvas;
  }
}

TEST_F(NavigationTest, EmptyAndLongLinesAreSafe) {
  const std::string longLine(100000, 'x');
  Load({"", longLine, ""}, 0, 0);
  Press(kDelete);  // joins the long line onto the empty one
  EXPECT_EQ(Texts(), (Doc{longLine, ""}));
  Press(kDown);
  Press(kUp);
  ExpectCursor(0, 0);
  f.CurX = f.WantX = 100000;
  Press(kDown);
  ExpectCursor(0, 1);
  Press(kLeft);
  ExpectCursor(100000, 0);
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{longLine}));
  Press(kDelete);
  EXPECT_EQ(Texts(), (Doc{longLine}));
}

}  // namespace
