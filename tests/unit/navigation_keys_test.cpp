#include <gtest/gtest.h>

#include "edit_support.h"

using modSTR::Lines;
using Doc = std::vector<std::string>;

namespace {

constexpr int32_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                  kRight = 39, kDown = 40, kDelete = 46;
constexpr int kControl = 17, kLeftShift = 160, kRightShift = 161;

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
  // One key with these keys held as well.
  void PressHeld(int32_t vk, std::initializer_list<int> held) {
    for (const int k : held) ed.host.keysDown.insert(k);
    Press(vk);
    for (const int k : held) ed.host.keysDown.erase(k);
  }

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
  for (const int32_t vk : {45, 112, 65, 13}) {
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

TEST_F(NavigationTest, AnAutoRepeatWithin30MillisecondsIsDropped) {
  Load({"abcdef"}, 0, 0);
  Press(kRight);
  const double accepted = f.LastKeyTime;
  EXPECT_EQ(accepted, ed.host.now);
  const int refreshes = ed.host.refreshes;
  ed.host.now += 0.02;
  f.scOYP = f.TopLine;
  int32_t key = kRight;
  f.KeyPress(key, true);
  ExpectCursor(1, 0);
  EXPECT_EQ(f.LastKeyTime, accepted);
  EXPECT_EQ(ed.host.refreshes, refreshes);
  EXPECT_EQ(f.scOYP, f.TopLine);

  ed.host.now = accepted + 0.031;  // measured from the last accepted key
  f.KeyPress(key, true);
  ExpectCursor(2, 0);
}

// Keys pressed one after another, each a fresh press or a repeat, with the
// time since the key before; the cursor must have moved this far.
struct Burst {
  const char* name;
  std::vector<std::pair<double, bool>> rights;  // (seconds after the last, repeat)
  int32_t curX;
};

void PrintTo(const Burst& b, std::ostream* os) {
  *os << b.name;
}

class BurstTest : public NavigationTest, public ::testing::WithParamInterface<Burst> {};

TEST_P(BurstTest, OnlyAutoRepeatIsHeldBack) {
  Load({"abcdefghij"}, 0, 0);
  for (const auto& [after, repeat] : GetParam().rights) {
    ed.host.now += after;
    int32_t key = kRight;
    f.KeyPress(key, repeat);
  }
  ExpectCursor(GetParam().curX, 0);
}

const Burst kBursts[] = {
    {"FreshPressesAreNeverDropped", {{1, false}, {0.001, false}, {0.001, false}}, 3},
    {"ARepeatRightAfterAPress", {{1, false}, {0.01, true}, {0.01, true}, {0.011, true}}, 2},
    {"RepeatsAtThirtyThreeASecond", {{1, false}, {0.031, true}, {0.031, true}}, 3},
    {"ADroppedRepeatDoesNotPostponeTheNext", {{1, false}, {0.02, true}, {0.011, true}}, 2},
    {"AFreshPressAmidRepeats", {{1, false}, {0.01, true}, {0.001, false}, {0.01, true}}, 2},
};
INSTANTIATE_TEST_SUITE_P(NavigationKeys, BurstTest, ::testing::ValuesIn(kBursts),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl goes down a moment before End; the End must not be lost to it. Nor
// may any other modifier hold back an auto-repeat that follows it.
TEST_F(NavigationTest, NoModifierCountsAsAnAcceptedKey) {
  LoadNumbered(60, 0, 0);
  ed.host.keysDown = {kControl, 162};
  int32_t ctrl = kControl, end = kEnd;
  f.KeyPress(ctrl);
  ed.host.now += 0.004;
  f.KeyPress(end);
  ed.host.keysDown.clear();
  ExpectCursor(6, 59);

  for (const int32_t modifier : {16, 17, 18, 160, 161, 162, 163, 164, 165}) {
    SCOPED_TRACE(modifier);
    LoadNumbered(3, 0, 0);
    Press(kRight);
    const double accepted = f.LastKeyTime;
    ed.host.now += 0.02;
    int32_t key = modifier;
    const int refreshes = ed.host.refreshes;
    f.KeyPress(key);
    EXPECT_EQ(ed.host.refreshes, refreshes + 1);  // the modifier itself is handled
    EXPECT_EQ(f.LastKeyTime, accepted);
    ed.host.now = accepted + 0.031;
    key = kRight;
    f.KeyPress(key, true);  // measured from the Right, not from the modifier
    ExpectCursor(2, 0);
  }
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

// --- Home, End, the page keys and the Ctrl moves ---

struct JumpCase {
  const char* name;
  int32_t vk;
  bool ctrl;
  int32_t x, y;  // the position before
  int32_t toX, toY;
};

void PrintTo(const JumpCase& j, std::ostream* os) {
  *os << j.name;
}

// No keywords, so that no repaint recases them. Word bounds are the separators: "=" and "1" are
// words, "(" and "," are not.
const Doc kJumpDoc = {"    ix a = b thax", "", "  x(1), y", "enx"};

const JumpCase kJumps[] = {
    {"HomeGoesToTheFirstNonSpace", kHome, false, 10, 0, 4, 0},
    {"HomeThereGoesToColumnZero", kHome, false, 4, 0, 0, 0},
    {"HomeAtColumnZeroGoesToTheText", kHome, false, 0, 0, 4, 0},
    {"HomeOnAnEmptyLine", kHome, false, 0, 1, 0, 1},
    {"HomeFromBeyondTheLineEnd", kHome, false, 30, 2, 2, 2},
    {"EndGoesToTheLineEnd", kEnd, false, 2, 0, 17, 0},
    {"EndOnAnEmptyLine", kEnd, false, 0, 1, 0, 1},
    {"CtrlHomeGoesToTheDocumentStart", kHome, true, 5, 2, 0, 0},
    {"CtrlEndGoesToTheDocumentEnd", kEnd, true, 5, 0, 3, 3},
    {"CtrlLeftFromAWordsEndToItsStart", kLeft, true, 6, 0, 4, 0},
    {"CtrlLeftFromInsideAWordToItsStart", kLeft, true, 15, 0, 13, 0},
    {"CtrlLeftFromAWordsStartToThePreviousWord", kLeft, true, 7, 0, 4, 0},
    {"CtrlLeftTakesAnOperatorAsAWord", kLeft, true, 11, 0, 9, 0},
    {"CtrlLeftOverSeparators", kLeft, true, 8, 2, 4, 2},
    {"CtrlLeftAcrossLineEndsAndAnEmptyLine", kLeft, true, 2, 2, 13, 0},
    {"CtrlLeftBeforeTheFirstWordGoesToTheStart", kLeft, true, 4, 0, 0, 0},
    {"CtrlLeftAtTheDocumentStartStays", kLeft, true, 0, 0, 0, 0},
    {"CtrlLeftFromBeyondTheLineEnd", kLeft, true, 30, 3, 0, 3},
    {"CtrlRightToTheFirstWord", kRight, true, 0, 0, 4, 0},
    {"CtrlRightFromInsideAWordToTheNext", kRight, true, 5, 0, 7, 0},
    {"CtrlRightOverSeparators", kRight, true, 2, 2, 4, 2},
    {"CtrlRightAcrossLineEndsAndAnEmptyLine", kRight, true, 13, 0, 2, 2},
    {"CtrlRightFromTheLastWordOfALine", kRight, true, 8, 2, 0, 3},
    {"CtrlRightAfterTheLastWordGoesToTheEnd", kRight, true, 1, 3, 3, 3},
    {"CtrlRightFromBeyondTheLineEnd", kRight, true, 30, 2, 0, 3},
};

class JumpTest : public NavigationTest, public ::testing::WithParamInterface<JumpCase> {
 protected:
  void PressJump(const JumpCase& j, std::initializer_list<int> held) {
    std::vector<int> keys(held);
    if (j.ctrl) keys.push_back(kControl);
    for (const int k : keys) ed.host.keysDown.insert(k);
    Press(j.vk);
    for (const int k : keys) ed.host.keysDown.erase(k);
  }
};

TEST_P(JumpTest, MovesTheCursorAndCollapsesTheSelection) {
  const JumpCase& j = GetParam();
  Load(kJumpDoc, j.x, j.y);
  Select(j.x, j.y, 0, 3);  // a plain key drops any selection
  const int refreshes = ed.host.refreshes;
  PressJump(j, {});
  ExpectCursor(j.toX, j.toY);
  ExpectCollapsed();
  EXPECT_EQ(f.WantX, j.toX);
  EXPECT_EQ(Texts(), kJumpDoc);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
  EXPECT_EQ(f.scOYP, f.TopLine);
}

// With Shift the moving end goes from where it is; the cursor and the
// anchor stay.
TEST_P(JumpTest, WithShiftMovesOnlyTheSelectionEnd) {
  const JumpCase& j = GetParam();
  Load(kJumpDoc, 1, 3);
  Select(1, 3, j.x, j.y);
  PressJump(j, {kLeftShift});
  ExpectCursor(1, 3);
  ExpectSelection(1, 3, j.toX, j.toY);
  EXPECT_EQ(f.WantX, j.toX);
  EXPECT_EQ(Texts(), kJumpDoc);
}

INSTANTIATE_TEST_SUITE_P(NavigationKeys, JumpTest, ::testing::ValuesIn(kJumps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, PageKeysMoveByAPageKeepingWantXAndScrollWithTheCursor) {
  ASSERT_EQ(f.BoxHeight / f.LineHeight, 26);
  LoadNumbered(60, 4, 0);
  Lines[26].Text = "ab";
  struct Step {
    int32_t vk;
    int32_t curX, curY, top;
  };
  const Step steps[] = {
      {kPageDown, 2, 26, 26},  // a short line: the column aims for WantX
      {kPageDown, 4, 52, 34},  // the view stops where the last line is the last shown
      {kPageDown, 4, 59, 34},  // the cursor stops at the last line
      {kPageUp, 4, 33, 8},    {kPageUp, 4, 7, 0}, {kPageUp, 4, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.curY);
    Press(s.vk);
    ExpectCursor(s.curX, s.curY);
    ExpectCollapsed();
    EXPECT_EQ(f.TopLine, s.top);
    EXPECT_EQ(f.WantX, 4);
  }

  LoadNumbered(60, 0, 20);
  Select(0, 20, 3, 10);
  f.WantX = 3;
  ShiftPress(kPageDown);
  ExpectCursor(0, 20);
  ExpectSelection(0, 20, 3, 36);
  EXPECT_EQ(f.TopLine, 26);
}

// A jump brings the line it lands on into the rows shown whole, also when the
// wheel has taken the view far from the cursor.
TEST_F(NavigationTest, JumpsScrollTheCursorsLineIntoView) {
  LoadNumbered(60, 2, 10);
  PressHeld(kEnd, {kControl});
  ExpectCursor(6, 59);
  EXPECT_EQ(f.TopLine, 34);
  PressHeld(kHome, {kControl});
  EXPECT_EQ(f.TopLine, 0);

  LoadNumbered(60, 0, 0);
  f.TopLine = 40;  // scrolled away
  Press(kPageDown);
  ExpectCursor(0, 26);
  EXPECT_EQ(f.TopLine, 26);
  f.TopLine = 0;
  Press(kEnd);
  EXPECT_EQ(f.TopLine, 1);  // line 26 is the 27th row, cut off at the bottom

  Doc gap(41, "");
  gap[0] = "first";
  gap[40] = "last";
  Load(gap, 0, 0);
  PressHeld(kRight, {kControl});
  ExpectCursor(0, 40);
  EXPECT_EQ(f.TopLine, 15);
  PressHeld(kLeft, {kControl, kLeftShift});
  ExpectSelection(0, 40, 0, 0);
  EXPECT_EQ(f.TopLine, 0);
}

// Leaving a line recolours it, as the arrows do; moving within it, or with
// Shift, does not. A marked line shows that only the key recased it.
TEST_F(NavigationTest, JumpsColourTheLineTheyLeave) {
  Load({"dim x", "dim y"}, 0, 0);
  Lines[0].Mark = Lines[1].Mark = 1;
  Press(kEnd);
  PressHeld(kLeft, {kControl});
  EXPECT_EQ(Lines[0].Text, "dim x");
  PressHeld(kEnd, {kControl});
  EXPECT_EQ(Lines[0].Text, "Dim x");
  PressHeld(kHome, {kControl, kLeftShift});
  EXPECT_EQ(Lines[1].Text, "dim y");
  PressHeld(kHome, {kControl});
  EXPECT_EQ(Lines[1].Text, "Dim y");
  f.CurY = 1;
  f.UnSelect();
  Lines[1].Text = "dim y";
  Press(kPageUp);
  ExpectCursor(0, 0);
  EXPECT_EQ(Lines[1].Text, "Dim y");
}

// Ctrl changes only Home, End, Left, Right and Delete.
TEST_F(NavigationTest, CtrlLeavesTheOtherKeysAsTheyAre) {
  LoadNumbered(60, 2, 30);
  PressHeld(kUp, {kControl});
  ExpectCursor(2, 29);
  PressHeld(kDown, {kControl});
  ExpectCursor(2, 30);
  PressHeld(kPageDown, {kControl});
  ExpectCursor(2, 56);
}

// The gate holds for the new keys as for the arrows.
TEST_F(NavigationTest, JumpsAreDroppedWhenRepeatedTooSoonOrUnfocused) {
  LoadNumbered(60, 0, 0);
  Press(kPageDown);
  ed.host.now += 0.01;
  int32_t key = kPageDown;
  f.KeyPress(key, true);
  ExpectCursor(0, 26);
  ed.host.focus = FakeFocus::Find;
  PressHeld(kEnd, {kControl});
  ExpectCursor(0, 26);
  ed.host.focus = FakeFocus::Canvas;
}

}  // namespace
