#include <gtest/gtest.h>

#include "edit_support.h"

using modSTR::Lines;
using Doc = std::vector<std::string>;

namespace {

constexpr int16_t kCtrlA = 1, kCtrlC = 3, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kTab = 9,
                  kCtrlEnter = 10, kEnter = 13, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26, kEscape = 27,
                  kSpace = 32, kCtrlBackspace = 127;
constexpr int kVkShift = 16, kVkControl = 17;

// One key on one line: the document and the cursor after it.
struct Edit {
  const char* name;
  std::string line;
  int32_t x;
  int16_t code;
  Doc after;  // the whole document
  int32_t curX, curY;
  bool shift = false;  // typed with Shift held
};

void PrintTo(const Edit& e, std::ostream* os) {
  *os << e.name;
}

class KeyTest : public EditTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(KeyTest, EditsTheLineAndMovesTheCursor) {
  const Edit& e = GetParam();
  Load({"above", e.line, "below"}, e.x, 1);
  if (e.shift) ed.host.keysDown.insert(kVkShift);
  Type(e.code);
  ed.host.keysDown.erase(kVkShift);
  EXPECT_EQ(Texts(), e.after);
  ExpectCursor(e.curX, e.curY);
  ExpectCollapsed();
  EXPECT_EQ(f.WantX, f.DrawnX(f.CurX, f.CurY));  // the column as drawn, tabs counted out
  EXPECT_EQ(f.scOYP, f.TopLine);                 // repainted in full
}

const Edit kTyping[] = {
    {"InsideALine", "xyz", 2, 'a', {"above", "xyaz", "below"}, 3, 1},
    {"AtTheEnd", "xyz", 3, 'a', {"above", "xyza", "below"}, 4, 1},
    {"IntoAnEmptyLine", "", 0, '#', {"above", "#", "below"}, 1, 1},
    {"ClampsACursorBeyondTheEnd", "xyz", 50, 'q', {"above", "xyzq", "below"}, 4, 1},
    {"Code128", "xy", 1, 128, {"above", "x\x80y", "below"}, 2, 1},
    {"Code255", "xy", 2, 255, {"above", "xy\xff", "below"}, 3, 1},
    {"PlainSpace", "xy", 1, kSpace, {"above", "x y", "below"}, 2, 1},
};
INSTANTIATE_TEST_SUITE_P(Typing, KeyTest, ::testing::ValuesIn(kTyping),
                         [](const auto& info) { return std::string(info.param.name); });

const Edit kEnters[] = {
    {"EndCopiesTheIndent", "    abc", 7, kEnter, {"above", "    abc", "    ", "below"}, 4, 2},
    {"EndWithoutIndent", "abc", 3, kEnter, {"above", "abc", "", "below"}, 0, 2},
    {"EndOfALineOfSpaces", "   ", 3, kEnter, {"above", "   ", "   ", "below"}, 3, 2},
    {"EndOfAnEmptyLine", "", 0, kEnter, {"above", "", "", "below"}, 0, 2},
    {"InsideTheText", "foo bar", 3, kEnter, {"above", "foo", " bar", "below"}, 0, 2},
    {"InsideTheIndentMovesTheLineDown",
     "    abc",
     2,
     kEnter,
     {"above", "  ", "    abc", "below"},
     2,
     2},
    {"ColumnZero", "abc", 0, kEnter, {"above", "", "abc", "below"}, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Enter, KeyTest, ::testing::ValuesIn(kEnters),
                         [](const auto& info) { return std::string(info.param.name); });

const Edit kTabs[] = {
    {"ColumnZero", "abc", 0, kTab, {"above", "    abc", "below"}, 4, 1},
    {"ColumnFive", "abcdefgh", 5, kTab, {"above", "abcde   fgh", "below"}, 8, 1},
    {"OnAStopGoesAWholeStep", "abcdefgh", 4, kTab, {"above", "abcd    efgh", "below"}, 8, 1},
    {"EndOfALineOfEight", "abcdefgh", 8, kTab, {"above", "abcdefgh    ", "below"}, 12, 1},
    {"EndOfALineOfSix", "abcdef", 6, kTab, {"above", "abcdef  ", "below"}, 8, 1},
};
INSTANTIATE_TEST_SUITE_P(Tab, KeyTest, ::testing::ValuesIn(kTabs),
                         [](const auto& info) { return std::string(info.param.name); });

// Shift+Tab takes one indent step, or what there is of one, off the front of
// the line; the cursor stays on the character it was on.
const Edit kShiftTabs[] = {
    {"AStep", "    abc", 6, kTab, {"above", "abc", "below"}, 2, 1, true},
    {"OneOfTwoSteps", "        abc", 8, kTab, {"above", "    abc", "below"}, 4, 1, true},
    {"LessThanAStep", "  abc", 3, kTab, {"above", "abc", "below"}, 1, 1, true},
    {"NotToTheTabStop", "      abc", 9, kTab, {"above", "  abc", "below"}, 5, 1, true},
    {"CursorInTheIndent", "      abc", 2, kTab, {"above", "  abc", "below"}, 0, 1, true},
    {"ALineOfSpaces", "      ", 6, kTab, {"above", "  ", "below"}, 2, 1, true},
    {"NoIndent", "abc", 1, kTab, {"above", "abc", "below"}, 1, 1, true},
    {"AnEmptyLine", "", 0, kTab, {"above", "", "below"}, 0, 1, true},
    {"OnlySpacesCount", "\t  abc", 3, kTab, {"above", "\t  abc", "below"}, 3, 1, true},
};
INSTANTIATE_TEST_SUITE_P(ShiftTab, KeyTest, ::testing::ValuesIn(kShiftTabs),
                         [](const auto& info) { return std::string(info.param.name); });

const Edit kBackspaces[] = {
    {"EightSpacesLoseAStep", "        ", 8, kBackspace, {"above", "    ", "below"}, 4, 1},
    {"SixSpacesGoBackToTheStop", "      ", 6, kBackspace, {"above", "    ", "below"}, 4, 1},
    {"TrailingSpacesAfterText", "abcd    ", 8, kBackspace, {"above", "abcd", "below"}, 4, 1},
    {"TextAtTheEnd", "abc", 3, kBackspace, {"above", "ab", "below"}, 2, 1},
    {"MixedStepAtTheEnd", "ab  ", 4, kBackspace, {"above", "ab ", "below"}, 3, 1},
    {"InsideTheLeadingSpaces", "    abc", 2, kBackspace, {"above", "   abc", "below"}, 1, 1},
    {"SpacesNotAtTheEnd", "        x", 8, kBackspace, {"above", "       x", "below"}, 7, 1},
    {"ColumnZeroJoinsTheLineAbove", "abc", 0, kBackspace, {"aboveabc", "below"}, 5, 0},
    {"ColumnZeroOfAnEmptyLine", "", 0, kBackspace, {"above", "below"}, 5, 0},
    // A tab reaches a stop by itself: only the tab goes, and no spaces that are not there.
    {"ALoneTab", "\t", 1, kBackspace, {"above", "", "below"}, 0, 1},
    {"SpacesAfterATab", "\t  ", 3, kBackspace, {"above", "\t", "below"}, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Backspace, KeyTest, ::testing::ValuesIn(kBackspaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, BackspaceOnTheFirstLine) {
  Load({"abc", "def"});
  Type(kBackspace);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectCursor(0, 0);

  Load({"", "def"});  // an empty first line goes, unless it is the only one
  Type(kBackspace);
  EXPECT_EQ(Texts(), (Doc{"def"}));
  ExpectCursor(0, 0);
  Load({""});
  Type(kBackspace);
  EXPECT_EQ(Texts(), (Doc{""}));
  ExpectCursor(0, 0);
}

TEST_F(EditTest, EscapeChangesNothing) {
  Load({"abc"}, 1, 0);
  Lines[0].Parsed = -1;
  f.scOYP = 5;
  const int refreshes = ed.host.refreshes;
  Type(kEscape);
  EXPECT_EQ(f.scOYP, 5);
  EXPECT_EQ(Lines[0].Parsed, -1);
  EXPECT_EQ(ed.host.refreshes, refreshes);
}

TEST_F(EditTest, TypingOverASelectionReplacesIt) {
  Load({"abcdef", "ghij"}, 1, 0);
  Select(1, 0, 4, 0);
  Type('X');
  EXPECT_EQ(Texts(), (Doc{"aXef", "ghij"}));
  ExpectCursor(2, 0);

  Load({"abcdef", "ghij"}, 2, 1);
  Select(2, 1, 4, 0);  // backwards over two lines
  Type('X');
  EXPECT_EQ(Texts(), (Doc{"abcdXij"}));
  ExpectCursor(5, 0);
  ExpectCollapsed();
}

TEST_F(EditTest, EnterAndBackspaceOverASelection) {
  Load({"abcdef"}, 1, 0);
  Select(1, 0, 3, 0);
  Type(kEnter);  // the selection goes, then the line breaks where it was
  EXPECT_EQ(Texts(), (Doc{"a", "def"}));
  ExpectCursor(0, 1);

  Load({"    abcdef"}, 6, 0);
  Select(6, 0, 10, 0);
  Type(kBackspace);  // removes the selection only, not an indent step too
  EXPECT_EQ(Texts(), (Doc{"    ab"}));
  ExpectCursor(6, 0);
}

// The anchor stands beyond the end of its line when the line was tidied
// after the selection was made; typing or Enter must not reach past the text.
// The start (column 4) lies beyond even the joined line "acd": its end.
TEST_F(EditTest, ASelectionStartingBeyondItsLineIsReplacedAtTheLineEnd) {
  Load({"a", "bcd"}, 0, 1);
  Select(4, 0, 1, 1);
  Type('x');
  EXPECT_EQ(Texts(), (Doc{"acdx"}));
  ExpectCursor(4, 0);

  Load({"a", "bcd"}, 0, 1);
  Select(4, 0, 1, 1);
  Type(kEnter);
  EXPECT_EQ(Texts(), (Doc{"acd", ""}));
  ExpectCursor(0, 1);

  Load({"a", "bcdefgh"}, 0, 1);  // here column 4 is inside the joined line
  Select(4, 0, 1, 1);
  Type('x');
  EXPECT_EQ(Texts(), (Doc{"acdexfgh"}));
  ExpectCursor(5, 0);
}

TEST_F(EditTest, CtrlSpaceCompletesWithoutTypingASpace) {
  ed.host.keysDown.insert(kVkControl);
  Load({"x pr"}, 4, 0);
  Type(kSpace);
  EXPECT_EQ(Texts(), (Doc{"x pr"}));
  EXPECT_TRUE(ed.list.visible);
  EXPECT_EQ(ed.list.items, (Doc{"print", "private", "preserve"}));
  EXPECT_EQ(f.WantX, 4);
}

TEST_F(EditTest, CtrlSpaceOverASelectionTypesASpace) {
  ed.host.keysDown.insert(kVkControl);
  Load({"x pr"}, 0, 0);
  Select(0, 0, 2, 0);
  Type(kSpace);
  EXPECT_EQ(Texts(), (Doc{" pr"}));
  ExpectCursor(1, 0);
  EXPECT_FALSE(ed.list.visible);
}

TEST_F(EditTest, TypingAndBackspaceRefillAnOpenList) {
  ed.host.keysDown.insert(kVkControl);
  Load({"pri"}, 3, 0);
  Type(kSpace);
  ASSERT_TRUE(ed.list.visible);
  ed.host.keysDown.clear();

  Type(kBackspace);  // "pr": the list grows again
  EXPECT_EQ(ed.list.items, (Doc{"print", "private", "preserve"}));
  Type('i');
  Type('n');                           // "prin" has one match, which replaces the word
  EXPECT_EQ(Texts(), (Doc{"Print"}));  // recased when it was painted
  EXPECT_FALSE(ed.list.visible);
  ExpectCursor(5, 0);
  EXPECT_EQ(f.WantX, 5);
}

TEST_F(EditTest, TypingWithTheListClosedOpensNothing) {
  Load({"pr"}, 2, 0);
  Type('i');
  EXPECT_EQ(Texts(), (Doc{"pri"}));
  EXPECT_FALSE(ed.list.visible);
  EXPECT_TRUE(ed.list.items.empty());
}

TEST_F(EditTest, TabIndentsASelectedBlockAndKeepsTheSelection) {
  Load({"l0", "l1", "a", "", "b", "l5"}, 1, 2);
  Select(1, 2, 1, 4);
  Type(kTab);
  EXPECT_EQ(Texts(), (Doc{"l0", "l1", "    a", "    ", "    b", "l5"}));
  ExpectSelection(0, 2, 5, 4);
  ExpectCursor(5, 2);
  EXPECT_EQ(f.WantX, 5);
  EXPECT_EQ(f.scOYP, f.TopLine);

  Type(kTab);  // again: the block goes another step
  EXPECT_EQ(Texts(), (Doc{"l0", "l1", "        a", "        ", "        b", "l5"}));
  ExpectSelection(0, 2, 9, 4);
}

TEST_F(EditTest, BlockIndentMovesTheLowerOrRightHandEnd) {
  Load({"ab", "cd"}, 0, 0);  // backwards: the anchor is the lower end
  Select(1, 1, 2, 0);
  Type(kTab);
  ExpectSelection(5, 1, 0, 0);
  ExpectCursor(4, 0);

  Load({"abcdef"}, 1, 0);
  Select(4, 0, 1, 0);  // one line: the right-hand end moves
  Type(kTab);
  EXPECT_EQ(Texts(), (Doc{"    abcdef"}));
  ExpectSelection(8, 0, 1, 0);
}

// Shift+Tab over a selection is the same block outdent.
TEST_F(EditTest, CtrlBackspaceAndShiftTabOutdentTheLinesThatHaveAStep) {
  for (const bool shiftTab : {false, true}) {
    SCOPED_TRACE(shiftTab ? "Shift+Tab" : "Ctrl+Backspace");
    Load({"l0", "        a", "  b", "    c", "l4"}, 2, 1);
    Select(2, 1, 5, 3);
    if (shiftTab) ed.host.keysDown.insert(kVkShift);
    Type(shiftTab ? kTab : kCtrlBackspace);
    ed.host.keysDown.clear();
    EXPECT_EQ(Texts(), (Doc{"l0", "    a", "  b", "c", "l4"}));
    ExpectCursor(0, 1);  // never below column 0
    EXPECT_EQ(f.WantX, 0);
    ExpectSelection(0, 1, 1, 3);  // the lower end follows its text
    EXPECT_EQ(f.scOYP, f.TopLine);
  }
}

TEST_F(EditTest, OutdentKeepsBothEndsWithinTheirLines) {
  Load({"l0", "    ab", "    c"}, 0, 0);
  Select(1, 2, 6, 1);  // backwards: the lower end is the anchor
  Type(kCtrlBackspace);
  EXPECT_EQ(Texts(), (Doc{"l0", "ab", "c"}));
  ExpectSelection(0, 2, 0, 1);

  Load({"        abcd"}, 0, 0);
  Select(11, 0, 12, 0);  // one line: the right-hand end follows, the other stays
  Type(kCtrlBackspace);
  EXPECT_EQ(Texts(), (Doc{"    abcd"}));
  ExpectSelection(11, 0, 8, 0);

  Load({"ab", "  cd"}, 0, 0);
  Select(1, 0, 3, 1);  // no line has a step: only the start goes to column 0
  Type(kCtrlBackspace);
  EXPECT_EQ(Texts(), (Doc{"ab", "  cd"}));
  ExpectSelection(0, 0, 3, 1);
}

// Only the right-hand end of a one-line selection follows its text left; the
// other end stays, so the selection survives and Delete removes it instead
// of joining the next line.
TEST_F(EditTest, OutdentWithinOneLineKeepsTheLeftHandEnd) {
  Load({"    abc", "def"}, 7, 0);
  Select(7, 0, 5, 0);  // made backwards: the anchor is the right-hand end
  Type(kCtrlBackspace);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectCursor(3, 0);
  ExpectSelection(3, 0, 5, 0);
  ASSERT_EQ(f.GetSelect(), -1);

  ed.host.now += 1;  // well after any key the throttle remembers
  int32_t del = 46;
  f.KeyPress(del);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectCursor(3, 0);
  ExpectCollapsed();
}

TEST_F(EditTest, CtrlBackspaceWithoutSelectionOnlyRepaints) {
  Load({"    abc"}, 7, 0);
  const int refreshes = ed.host.refreshes;
  Type(kCtrlBackspace);
  EXPECT_EQ(Texts(), (Doc{"    abc"}));
  ExpectCursor(7, 0);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
}

TEST_F(EditTest, CtrlDDuplicatesTheCursorLine) {
  Load({"abc", "def"}, 2, 0);
  Lines[0].Mark = 1;
  Type(kCtrlD);
  EXPECT_EQ(Texts(), (Doc{"abc", "abc", "def"}));
  ExpectCursor(2, 1);
  EXPECT_EQ(Lines[0].Mark, 1);
  EXPECT_EQ(Lines[1].Mark, 0);

  Select(0, 2, 1, 2);
  Type(kCtrlD);  // with a selection it only collapses onto the cursor
  EXPECT_EQ(Texts(), (Doc{"abc", "abc", "def"}));
  ExpectCursor(2, 1);
  ExpectCollapsed();
}

TEST_F(EditTest, CtrlCCopiesWithoutRepainting) {
  Load({"abc", "def"}, 1, 0);
  ed.host.clipboard = "old";
  const int refreshes = ed.host.refreshes;
  Type(kCtrlC);  // no selection: the clipboard keeps its text
  EXPECT_EQ(ed.host.clipboard, "old");
  EXPECT_EQ(ed.host.clipboardClears, 0);

  Select(1, 0, 2, 1);
  Type(kCtrlC);
  EXPECT_EQ(ed.host.clipboard, "bc\r\nde");
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectSelection(1, 0, 2, 1);
  EXPECT_EQ(ed.host.refreshes, refreshes);
  EXPECT_EQ(f.scOYP, -1);
}

TEST_F(EditTest, CtrlXCutsTheSelection) {
  Load({"abc", "def"}, 1, 0);
  Select(2, 1, 1, 0);
  Type(kCtrlX);
  EXPECT_EQ(ed.host.clipboard, "bc\r\nde");
  EXPECT_EQ(Texts(), (Doc{"af"}));
  ExpectCursor(1, 0);
  EXPECT_EQ(f.WantX, 1);

  ed.host.clipboard = "old";
  const int refreshes = ed.host.refreshes;
  Type(kCtrlX);  // no selection: no text, no clipboard change, but a repaint
  EXPECT_EQ(ed.host.clipboard, "old");
  EXPECT_EQ(Texts(), (Doc{"af"}));
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
}

TEST_F(EditTest, CtrlVPastesAndCollapsesOntoTheNewCursor) {
  Load({"abcdef"}, 1, 0);
  Select(1, 0, 3, 0);
  ed.host.clipboard = "x\r\nyz";
  Type(kCtrlV);
  EXPECT_EQ(Texts(), (Doc{"ax", "yzdef"}));
  ExpectCursor(2, 1);
  ExpectCollapsed();
  EXPECT_EQ(f.WantX, 2);
  EXPECT_EQ(ed.host.clipboard, "x\r\nyz");
}

TEST_F(EditTest, CtrlVWithAnEmptyClipboardOnlyCollapsesTheSelection) {
  Load({"abcdef"}, 1, 0);
  Select(1, 0, 3, 0);
  Type(kCtrlV);
  EXPECT_EQ(Texts(), (Doc{"abcdef"}));
  ExpectCursor(1, 0);
  ExpectCollapsed();
}

TEST_F(EditTest, CtrlASelectsEverythingAndLeavesTheCursor) {
  Load({"abc", "", "defg"}, 1, 1);
  f.WantX = 3;
  Type(kCtrlA);
  ExpectSelection(0, 0, 4, 2);
  ExpectCursor(0, 1);
  EXPECT_EQ(f.WantX, 3);
  EXPECT_EQ(f.scOYP, f.TopLine);
}

TEST_F(EditTest, CtrlFOpensTheFindDialog) {
  Load({"abc def"}, 1, 0);
  Select(4, 0, 7, 0);
  Type(kCtrlF);
  EXPECT_EQ(ed.find.shows, 1);
  EXPECT_EQ(ed.find.text, "def");
  ExpectSelection(4, 0, 7, 0);
}

// Ctrl+Enter and the like have no meaning, nor has Ctrl+Z with nothing to
// undo: they keep the text, the selection and the view.
TEST_F(EditTest, UnnamedControlCodesChangeNothing) {
  for (const int16_t code : {kCtrlZ, kCtrlEnter, int16_t(2), int16_t(31), int16_t(0), int16_t(-5),
                             int16_t(256), int16_t(1000)}) {
    SCOPED_TRACE(code);
    Load({"abc", "def"}, 1, 0);
    Select(1, 0, 2, 1);
    const int refreshes = ed.host.refreshes;
    Type(code);
    EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
    ExpectSelection(1, 0, 2, 1);
    ExpectCursor(1, 0);
    EXPECT_EQ(ed.host.refreshes, refreshes);
  }
}

TEST_F(EditTest, LongLinesAndEmptyLinesAreSafe) {
  const std::string longLine(100000, 'x');
  Load({longLine, ""}, 100000, 0);
  Type(kTab);
  EXPECT_EQ(Lines[0].Text.size(), 100004u);
  Type(kBackspace);
  EXPECT_EQ(Lines[0].Text, longLine);
  Type(kEnter);
  EXPECT_EQ(Texts(), (Doc{longLine, "", ""}));
  Type(kBackspace);
  EXPECT_EQ(Texts(), (Doc{longLine, ""}));
  ExpectCursor(100000, 0);
}

}  // namespace
