// Undo and redo: what a step is, what it gives back, and the tidying around it.
#include <functional>
#include <random>
#include <sstream>

#include "undo_support.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define HEAP_IN_USE_KNOWN 1
#endif

using modSTR::Lines;

namespace {

using Doc = std::vector<std::string>;

constexpr int16_t kCtrlA = 1, kCtrlC = 3, kCtrlD = 4, kCtrlF = 6, kCtrlG = 7, kBackspace = 8,
                  kTab = 9, kEnter = 13, kCtrlV = 22, kCtrlX = 24, kCtrlBackspace = 127;
constexpr int32_t kF3 = 114, kInsert = 45, kPageUp = 33, kEnd = 35, kLeft = 37, kUp = 38,
                  kRight = 39, kDown = 40, kDelete = 46;
constexpr int kShift = 16;

// The whole state a step gives back.
struct State {
  Doc text;
  std::vector<int16_t> marks;
  Caret caret;
  std::vector<bool> asRead;  // lines still as their file has them
  bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
  os << "cursor (" << s.caret.CurX << "," << s.caret.CurY << ") selection (" << s.caret.SelStartX
     << "," << s.caret.SelStartY << ")-(" << s.caret.SelEndX << "," << s.caret.SelEndY << ")";
  for (size_t i = 0; i < s.text.size(); ++i) {
    os << "\n  " << i << (s.marks[i] ? "*" : " ") << "[";
    for (const char c : s.text[i]) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 32 && u < 127)
        os << c;
      else
        os << "\\x" << std::hex << int{u} << std::dec;
    }
    os << "]";
  }
  return os;
}

// Where two states differ, for a failing comparison of large documents.
std::string Diff(const State& a, const State& b) {
  std::ostringstream os;
  if (!(a.caret == b.caret)) {
    State ca{{}, {}, a.caret, {}}, cb{{}, {}, b.caret, {}};
    os << "carets: " << ca << " / " << cb << "\n";
  }
  if (a.text.size() != b.text.size())
    os << "line counts " << a.text.size() << " / " << b.text.size() << "\n";
  for (size_t i = 0; i < std::min(a.text.size(), b.text.size()); ++i)
    if (a.text[i] != b.text[i] || a.marks[i] != b.marks[i] || a.asRead[i] != b.asRead[i]) {
      State la{{a.text[i]}, {a.marks[i]}, {}, {}}, lb{{b.text[i]}, {b.marks[i]}, {}, {}};
      os << "line " << i << ": " << la << (a.asRead[i] ? " as read" : "") << " / " << lb
         << (b.asRead[i] ? " as read" : "") << "\n";
    }
  return os.str();
}

class UndoTest : public UndoFixture {
 public:
  void ShiftTab() {
    ed.host.keysDown.insert(kShift);
    Type(kTab);
    ed.host.keysDown.erase(kShift);
  }
  State Now() const {
    State s;
    for (size_t i = 0; i < Lines.size(); ++i) {
      s.text.push_back(Lines[i].Text);
      s.marks.push_back(Lines[i].Mark);
      s.asRead.push_back(Lines[i].Text.AsRead());
    }
    s.caret = {f.CurX, f.CurY, f.SelStartX, f.SelStartY, f.SelEndX, f.SelEndY};
    return s;
  }
};

struct StepCase {
  const char* name;
  Doc doc;
  int32_t x, y;
  std::vector<int32_t> selection;  // anchor and end, when there is one
  std::function<void(UndoTest&)> step;
};

class EachStep : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

// Each command is one step: one Ctrl+Z gives back text, marks, cursor and
// selection, one Ctrl+Y the state after it, and again.
TEST_P(EachStep, UndoesAndRedoesAsOne) {
  const StepCase& c = GetParam();
  Load(c.doc, c.x, c.y);
  if (!c.selection.empty()) Select(c.selection[0], c.selection[1], c.selection[2], c.selection[3]);
  Lines[1].Mark = 1;
  f.scOYP = -1;
  f.DrawBOX();  // the document as the user sees it, already tidied by the painter
  const State before = Now();
  c.step(*this);
  const State after = Now();
  ASSERT_NE(after.text, before.text) << "the case must change the text";
  ASSERT_EQ(f.History.UndoCount(), 1u);

  for (int round = 0; round < 2; ++round) {
    Undo();
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(f.Modified());
    Redo();
    EXPECT_EQ(Now(), after);
    EXPECT_TRUE(f.Modified());
  }
  EXPECT_EQ(f.History.UndoCount(), 1u);
  EXPECT_EQ(f.History.RedoCount(), 0u);
}

const Doc kDoc = {"    dim a=1", "print a", "", "    x = 2", "end"};

INSTANTIATE_TEST_SUITE_P(
    Commands, EachStep,
    ::testing::Values(
        StepCase{"TypedRun", kDoc, 7, 1, {}, [](UndoTest& t) { t.TypeText(" + b"); }},
        StepCase{
            "TypedOverASelection", kDoc, 2, 0, {2, 0, 3, 3}, [](UndoTest& t) { t.TypeText("q"); }},
        StepCase{"EnterAtTheEnd", kDoc, 11, 0, {}, [](UndoTest& t) { t.Type(kEnter); }},
        StepCase{"EnterInsideTheLine", kDoc, 3, 1, {}, [](UndoTest& t) { t.Type(kEnter); }},
        StepCase{"BackspaceRunJoiningLines",
                 kDoc,
                 1,
                 1,
                 {},
                 [](UndoTest& t) {
                   for (int i = 0; i < 4; ++i) t.Type(kBackspace);
                 }},
        StepCase{
            "BackspaceOfAnIndentStep", kDoc, 4, 3, {}, [](UndoTest& t) { t.Type(kBackspace); }},
        StepCase{
            "DeleteJoiningTheNextLine", kDoc, 11, 0, {}, [](UndoTest& t) { t.Press(kDelete); }},
        StepCase{
            "DeleteOfASelection", kDoc, 0, 0, {4, 0, 2, 3}, [](UndoTest& t) { t.Press(kDelete); }},
        StepCase{"Tab", kDoc, 2, 1, {}, [](UndoTest& t) { t.Type(kTab); }},
        StepCase{"BlockIndent", kDoc, 0, 1, {0, 1, 3, 3}, [](UndoTest& t) { t.Type(kTab); }},
        StepCase{
            "BlockOutdent", kDoc, 0, 0, {0, 0, 5, 3}, [](UndoTest& t) { t.Type(kCtrlBackspace); }},
        StepCase{"ShiftTabOfALine", kDoc, 6, 3, {}, [](UndoTest& t) { t.ShiftTab(); }},
        StepCase{"ShiftTabOfABlock", kDoc, 0, 0, {0, 0, 5, 3}, [](UndoTest& t) { t.ShiftTab(); }},
        StepCase{"PasteOfLines",
                 kDoc,
                 3,
                 1,
                 {},
                 [](UndoTest& t) {
                   t.ed.host.clipboard = "one\r\ntwo=2\r\n";
                   t.Type(kCtrlV);
                 }},
        StepCase{"PasteFromTheMenuOverASelection",
                 kDoc,
                 0,
                 1,
                 {0, 1, 0, 4},
                 [](UndoTest& t) {
                   t.ed.host.clipboard = "z";
                   t.f.mnuPast_Click();
                 }},
        StepCase{"CutFromTheKey", kDoc, 0, 0, {0, 0, 0, 2}, [](UndoTest& t) { t.Type(kCtrlX); }},
        StepCase{
            "CutFromTheMenu", kDoc, 0, 4, {3, 4, 1, 1}, [](UndoTest& t) { t.f.mnuCut_Click(); }},
        StepCase{"Duplicate", kDoc, 2, 1, {}, [](UndoTest& t) { t.Type(kCtrlD); }},
        StepCase{"CompletionOfOneMatch",
                 Doc{"x", "y prin", "z"},
                 6,
                 1,
                 {},
                 [](UndoTest& t) { t.CtrlSpace(); }},
        StepCase{"CompletionFromTheList",
                 Doc{"x", "y pr", "z"},
                 4,
                 1,
                 {},
                 [](UndoTest& t) {
                   t.CtrlSpace();
                   int16_t space = 32;
                   t.f.List1_KeyPress(space);
                 }},
        StepCase{"RightClickThenCut",
                 kDoc,
                 0,
                 0,
                 {0, 0, 4, 0},
                 [](UndoTest& t) {
                   t.ed.menu.choice = platform::MenuItem::Cut;
                   t.f.pc_MouseDown(2, 0, 100, 40);
                 }}),
    [](const auto& info) { return info.param.name; });

// A menu opened at another line runs its item inside the right click's
// command: the step must hold the lines the item changed there, not those
// around where the cursor was before the click.
struct MenuCase {
  const char* name;
  platform::MenuItem item;
  Doc after;  // lines 20 to 23 once the item ran at line 21
};

class MenuAtAnotherLine : public UndoTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuAtAnotherLine, UndoGivesBackEveryLine) {
  Doc doc;
  for (int i = 0; i < 30; ++i) doc.push_back("line" + std::to_string(i));
  Load(doc, 0, 0);
  TypeText("q");
  ed.host.clipboard = "AAA\r\nBBB";
  ed.menu.choice = GetParam().item;
  f.pc_MouseDown(2, 0, 44 + 2 * FakeFont::kWidth + 1, 21 * FakeFont::kHeight + 1);
  f.pc_MouseUp(2, 0, 0, 0);
  auto around21 = [this] {
    const Doc now = Texts();
    return Doc(now.begin() + 20, now.begin() + 24);
  };
  ASSERT_EQ(around21(), GetParam().after);

  Undo();
  Doc typed = doc;
  typed[0] = "qline0";
  EXPECT_EQ(Texts(), typed);
  Undo();
  EXPECT_EQ(Texts(), doc);
  Redo();
  Redo();
  EXPECT_EQ(around21(), GetParam().after);
  EXPECT_EQ(Texts().size(), doc.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuAtAnotherLine,
                         ::testing::Values(MenuCase{"Past",
                                                    platform::MenuItem::Past,
                                                    {"line20", "liAAA", "BBBne21", "line22"}},
                                           MenuCase{"Duplicate",
                                                    platform::MenuItem::Duplicate,
                                                    {"line20", "line21", "line21", "line22"}}),
                         [](const auto& info) { return info.param.name; });

// The tidying that joins a step shortens a line the step's carets were on:
// the caret given back must still lie inside its line.
TEST_F(UndoTest, CaretsGivenBackLieInsideTheirLines) {
  Load({"            Mid$ *", "next"}, 0, 0);
  Type(',');
  Press(kEnd);
  Type('(');
  Undo();
  ed.host.keysDown.insert(kControl);
  Press(kRight);  // leaves the line, which is tidied
  ed.host.keysDown.erase(kControl);
  ASSERT_EQ(Lines[0].Text, ",   Mid$ *");
  Redo();
  Undo();
  EXPECT_LE(f.CurX, static_cast<int32_t>(Lines[f.CurY].Text.size()));
  EXPECT_LE(f.SelStartX, static_cast<int32_t>(Lines[f.SelStartY].Text.size()));
  EXPECT_LE(f.SelEndX, static_cast<int32_t>(Lines[f.SelEndY].Text.size()));
}

TEST_F(UndoTest, TypingIsOneStepUntilTheCursorMovesOrAClick) {
  Load({"", ""}, 0, 0);
  TypeText("ab");
  Press(kLeft);
  Press(kRight);
  TypeText("cd");
  Click(0, 1);
  Click(4, 0);
  TypeText("e");
  ASSERT_EQ(Lines[0].Text, "abcde");
  Undo();
  EXPECT_EQ(Lines[0].Text, "abcd");
  Undo();
  EXPECT_EQ(Lines[0].Text, "ab");
  Undo();
  EXPECT_EQ(Lines[0].Text, "");
}

TEST_F(UndoTest, KeysThatMoveNothingKeepTheRunOpen) {
  Load({""}, 0, 0);
  for (const char c : std::string("abc")) {
    Press('A' + (c - 'a'));  // the hook sees the letter's key first
    Type(c);
  }
  Press(kShift);
  TypeText("d");
  Undo();
  EXPECT_EQ(Lines[0].Text, "");
}

TEST_F(UndoTest, BackspacesJoinButNotWithTyping) {
  Load({"abc", "def"}, 1, 1);
  for (int i = 0; i < 3; ++i) Type(kBackspace);  // "e"... then joins "ab" with "ef"
  TypeText("xy");
  for (int i = 0; i < 2; ++i) Type(kBackspace);
  ASSERT_EQ(Texts(), (Doc{"abef"}));
  Undo();
  EXPECT_EQ(Texts(), (Doc{"abxyef"}));
  Undo();
  EXPECT_EQ(Texts(), (Doc{"abef"}));
  Undo();
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectCursor(1, 1);
}

TEST_F(UndoTest, CtrlShiftZRedoesAndANewChangeDropsTheRedoSide) {
  Load({"a"}, 1, 0);
  Type(kEnter);
  TypeText("b");
  Undo();
  Undo();
  ed.host.keysDown.insert(kShift);
  Type(kCtrlZ);
  ed.host.keysDown.erase(kShift);
  EXPECT_EQ(Texts(), (Doc{"a", ""}));
  TypeText("c");
  Redo();
  EXPECT_EQ(Texts(), (Doc{"a", "c"}));
  EXPECT_EQ(f.History.RedoCount(), 0u);
  Undo();
  EXPECT_EQ(Texts(), (Doc{"a", ""}));
}

TEST_F(UndoTest, UndoDeletesNoSelection) {
  Load({"abc"}, 3, 0);
  TypeText("d");
  Select(0, 0, 2, 0);
  Undo();
  EXPECT_EQ(Texts(), (Doc{"abc"}));
  ExpectCursor(3, 0);
  ExpectCollapsed();
}

// Leaving a line tidies it; that tidying belongs to the step before it.
TEST_F(UndoTest, TidyingGoesBackWithTheStepItFollowed) {
  Load({"", "x"}, 0, 0);
  TypeText("dim a=b+1");
  Press(kDown);
  ASSERT_EQ(Lines[0].Text, "Dim a = b + 1");
  EXPECT_EQ(f.History.UndoCount(), 1u) << "moving is no step";
  Undo();
  EXPECT_EQ(Texts(), (Doc{"", "x"}));
  ExpectCursor(0, 0);
  Redo();
  EXPECT_EQ(Texts(), (Doc{"Dim a = b + 1", "x"}));
}

// A comment ending in " _" colours the next line as comment, unrecased; a
// step that ends the comment has that line recased, and undo gives it back.
TEST_F(UndoTest, ALineThatContinuesACommentComesBackUnrecased) {
  Load({"a", "' note _", "end"}, 0, 0);
  f.scOYP = -1;
  f.DrawBOX();
  ASSERT_EQ(Lines[2].Text, "end");
  Select(0, 0, 7, 1);
  Press(kDelete);
  ASSERT_EQ(Texts(), (Doc{"_", "End"}));
  Undo();
  EXPECT_EQ(Texts(), (Doc{"a", "' note _", "end"}));
  f.scOYP = -1;
  f.DrawBOX();
  EXPECT_EQ(Lines[2].Text, "end");
  EXPECT_EQ(modSTR::Parts(2), std::vector<std::string>{"end"});
  Redo();
  EXPECT_EQ(Texts(), (Doc{"_", "End"}));
}

// The undo puts the cursor back on a line it does not tidy, and that is no
// new change: the redo side stays.
TEST_F(UndoTest, TheUndosOwnMoveAndRepaintDoNotBlockRedo) {
  Load({""}, 0, 0);
  TypeText("a=b");
  Type(kEnter);  // the line left is spaced out by the Enter's repaint
  ASSERT_EQ(Texts(), (Doc{"a = b", ""}));
  Undo();
  EXPECT_EQ(Texts(), (Doc{"a=b"}));
  ExpectCursor(3, 0);
  EXPECT_FALSE(f.Modified() == false) << "still the typing";
  f.scOYP = -1;
  f.DrawBOX();
  EXPECT_EQ(Texts(), (Doc{"a=b"}));
  EXPECT_EQ(f.History.RedoCount(), 1u);
  Redo();
  EXPECT_EQ(Texts(), (Doc{"a = b", ""}));
  ExpectCursor(0, 1);
}

// A step is shown in the view it was made in, scrolled only as far as the
// cursor needs to be seen.
TEST_F(UndoTest, TheViewReturnsToWhereTheStepWasMade) {
  const int32_t room = (f.BoxHeight - 32) / f.LineHeight;
  Load(Doc(200, "line"), 0, 150);
  f.TopLine = 140;
  TypeText("q");
  f.TopLine = 0;  // the wheel took the view away
  f.scOYP = -1;
  f.DrawBOX();
  Undo();
  EXPECT_EQ(f.TopLine, 140);
  Redo();
  EXPECT_EQ(f.TopLine, 150 - room) << "the view of the undo, scrolled down to the cursor";

  // Typing never scrolls, so a step can be made out of view.
  Load(Doc(200, "line"), 0, 150);
  TypeText("q");
  ASSERT_EQ(f.TopLine, 0);
  Undo();
  EXPECT_EQ(f.TopLine, 150 - room);
  f.TopLine = 190;
  Redo();
  EXPECT_EQ(f.TopLine, 150 - room) << "the view it was undone in";
  Undo();
  EXPECT_EQ(f.TopLine, 190 - 40) << "the view it was redone in, up to the cursor";
}

TEST_F(UndoTest, AStepThatChangedNothingIsNotRecorded) {
  Load({"abc", "d"}, 3, 0);
  Press(kRight);
  Press(kRight);
  Press(kDelete);  // at the end of the last line: nothing to delete
  Type(kCtrlX);    // nothing selected
  ed.host.clipboard = "";
  Type(kCtrlV);
  Type(kCtrlA);
  Type(kCtrlBackspace);  // a selection whose lines have no indent
  EXPECT_EQ(f.History.UndoCount(), 0u);
  EXPECT_FALSE(f.Modified());
}

TEST_F(UndoTest, AMillionLinePasteIsOneStep) {
  std::string big;
  for (int i = 0; i < 1000000; ++i) big += "PRINT " + std::to_string(i) + "\r\n";
  Load({"ab"}, 1, 0);
  ed.host.clipboard = big;
  Type(kCtrlV);
  ASSERT_EQ(Lines.size(), 1000001u);
  Undo();
  EXPECT_EQ(Texts(), (Doc{"ab"}));
  ExpectCursor(1, 0);
  Redo();
  ASSERT_EQ(Lines.size(), 1000001u);
  EXPECT_EQ(Lines[0].Text, "aPRINT 0");
  EXPECT_EQ(Lines[1000000].Text, "b");
  ExpectCursor(0, 1000000);
}

// The oldest steps go once the recorded text passes the bound; the newest stays.
TEST_F(UndoTest, TheHistoryKeepsWithinItsMemoryBound) {
  const int per = static_cast<int>(UndoHistory::kByteLimit / 3 / 1000) + 10;
  Load(Doc(static_cast<size_t>(3 * per) + 2, std::string(1000, 'x')), 0, 0);
  for (int k = 3; k >= 1; --k) {
    f.CurX = 0;
    f.CurY = (k - 1) * per + 1;
    Select(0, f.CurY, 0, k * per + 1);
    Press(kDelete);
  }
  ASSERT_EQ(Lines.size(), 2u);
  EXPECT_LE(f.History.Bytes(), UndoHistory::kByteLimit);
  EXPECT_EQ(f.History.UndoCount(), 2u);
  Undo();
  Undo();
  EXPECT_EQ(Lines.size(), static_cast<size_t>(2 * per) + 2);
  Undo();
  EXPECT_EQ(Lines.size(), static_cast<size_t>(2 * per) + 2) << "the oldest step is gone";
  EXPECT_TRUE(f.Modified());
}

#ifdef HEAP_IN_USE_KNOWN
// The bound is meant as memory: many small steps count within a tenth of the
// heap they really take.
TEST_F(UndoTest, SmallStepsCountTheMemoryTheyTake) {
  Load({std::string(40, 'x'), "y"}, 40, 0);
  auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) -
           static_cast<double>(LineText::PoolFreeBytes());
  };
  // The test font keeps every call it draws: emptied, it reuses its room.
  auto type = [&](int16_t code) {
    Type(code);
    ed.font.calls.clear();
  };
  type('a');  // the history's and the pool's first blocks are there before the count
  type(kBackspace);
  const double heap0 = heap(), counted0 = static_cast<double>(f.History.Bytes());
  constexpr int kSteps = 20000;
  for (int i = 0; i < kSteps / 2; ++i) {
    type('a');  // typing and a Backspace never join: each is a step of its own
    type(kBackspace);
  }
  ASSERT_EQ(f.History.UndoCount(), static_cast<size_t>(kSteps + 2));
  const double taken = (heap() - heap0) / kSteps;
  const double counted = (static_cast<double>(f.History.Bytes()) - counted0) / kSteps;
  EXPECT_NEAR(counted, taken, taken / 10)
      << "bytes a step: counted " << counted << ", taken " << taken;
}
#endif

// On random documents, random commands from every entry point (keys, the
// mouse, the menu opened at any line, the completion list, the find dialog,
// the wheel, undo and redo themselves): undoing every step gives back the
// first state, redoing every step the last, undo then redo of any step
// changes nothing, and every caret given back lies inside its line. Texts are
// compared up to letter case: the painter recases keywords wherever it shows
// them, and that is no step.
TEST_F(UndoTest, RandomCommandsUndoAndRedoExactly) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const char* const kWords[] = {"dim",  "print", "rem ", "if",  "then", "=",  "+",  "-",
                                       ",",    ";",     ":",    "\"",  "'",    " ",  "  ", "x1",
                                       "mid$", "(",     ")",    "end", "  _",  "\t", "pr"};
  auto randomText = [&](int maxPieces) {
    std::string s;
    const int n = pick(maxPieces + 1);
    for (int i = 0; i < n; ++i) {
      if (pick(3) == 0)
        s += static_cast<char>(1 + pick(255));  // any byte, 128-255 included
      else
        s += kWords[pick(std::size(kWords))];
    }
    return s;
  };
  // A selection end that a command left past its line's end (the menu's paste
  // leaves them where they were) comes back at that end: compared there.
  auto folded = [](State s) {
    auto clamp = [&](int32_t& x, int32_t y) {
      if (y >= 0 && y < static_cast<int32_t>(s.text.size()))
        x = std::min(x, static_cast<int32_t>(s.text[y].size()));
    };
    clamp(s.caret.CurX, s.caret.CurY);
    clamp(s.caret.SelStartX, s.caret.SelStartY);
    clamp(s.caret.SelEndX, s.caret.SelEndY);
    for (std::string& line : s.text)
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto caretsInside = [&] {
    const Caret& c = Now().caret;
    auto inside = [](int32_t x, int32_t y) {
      return y >= 0 && y < modSTR::LineCount() && x >= 0 &&
             x <= static_cast<int32_t>(Lines[y].Text.size());
    };
    return inside(c.CurX, c.CurY) && inside(c.SelStartX, c.SelStartY) &&
           inside(c.SelEndX, c.SelEndY);
  };
  // A point over the text of line y of the view (which may lie past the end).
  auto textX = [&](int col) { return 44.0f + static_cast<float>(col * FakeFont::kWidth + 1); };
  auto rowY = [&](int row) { return static_cast<float>(row * FakeFont::kHeight + 1); };
  static const platform::MenuItem kItems[] = {
      platform::MenuItem::Cut,       platform::MenuItem::Copy,      platform::MenuItem::Past,
      platform::MenuItem::SelectAll, platform::MenuItem::Duplicate, platform::MenuItem::Find,
      platform::MenuItem::TidyAll,   platform::MenuItem::None};

  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Doc doc;
    const int lines = 1 + pick(40);
    for (int i = 0; i < lines; ++i)
      doc.push_back(pick(8) == 0 ? std::string(300, 'a' + pick(26)) : randomText(8));
    Load(doc, 0, 0);
    // Lines read from a file are kept as read until edited; undo gives them back so.
    for (auto& line : Lines)
      if (pick(2)) line.Text.MarkAsRead();
    f.scOYP = -1;
    f.DrawBOX();

    // The state before the first step: tidying and moves before it are no step.
    State start = Now();
    auto snap = [&] {
      if (f.History.UndoCount() == 0) start = Now();
    };
    std::string log;  // the commands of the round, for a failure's message
    for (int n = 0; n < 60; ++n) {
      const int32_t len = static_cast<int32_t>(Lines[f.CurY].Text.size());
      snap();
      const int command = pick(24);
      log += std::to_string(command) + " ";
      SCOPED_TRACE("commands " + log);
      switch (command) {
        case 0:
        case 1:
        case 2:
          for (const char c : randomText(2)) {  // every key is a command of its own
            snap();
            Type(static_cast<unsigned char>(c));
          }
          break;
        case 3:
          Type(kEnter);
          break;
        case 4:
          Type(kBackspace);
          break;
        case 5:  // Delete, Ctrl+Delete; Insert, alone (overwrite) or with Ctrl or Shift
          if (pick(3) == 0) ed.host.keysDown.insert(pick(2) ? kControl : kShift);
          Press(pick(2) ? kDelete : kInsert);
          ed.host.keysDown.erase(kControl);
          ed.host.keysDown.erase(kShift);
          break;
        case 6:  // Tab, or Shift+Tab
          if (pick(2)) ed.host.keysDown.insert(kShift);
          Type(kTab);
          ed.host.keysDown.erase(kShift);
          break;
        case 7: {  // arrows, Home, End and the page keys, with or without Shift and Ctrl
          if (pick(3) == 0) ed.host.keysDown.insert(kControl);
          Press(pick(2) ? kLeft + pick(4) : kPageUp + pick(4), pick(2) == 0);
          ed.host.keysDown.erase(kControl);
          break;
        }
        case 8:
          Type(kCtrlBackspace);
          break;
        case 9:
          ed.host.clipboard = randomText(3) + (pick(2) ? "\r\n" + randomText(3) : "");
          if (!ed.host.clipboard.empty()) Type(kCtrlV);
          break;
        case 10:
          Type(pick(2) ? kCtrlX : kCtrlC);
          break;
        case 11:
          Type(kCtrlD);
          break;
        case 12:
          Click(pick(len + 3), pick(30));
          break;
        case 13:
          CtrlSpace();
          break;
        case 14:  // Ctrl+A, or Ctrl+Shift+F: Tidy All
          if (pick(4)) {
            Type(kCtrlA);
          } else {
            ed.host.keysDown.insert(kShift);
            Type(kCtrlF);
            ed.host.keysDown.erase(kShift);
          }
          break;
        case 15:
          f.pc_MouseMove(1, 0, 44 + pick(200), pick(400));
          break;
        case 16:  // marking or unmarking a line in the gutter is no step
          f.pc_MouseDown(pick(2) ? 1 : 2, 0, 10, pick(400));
          f.pc_MouseUp(1, 0, 0, 0);
          break;
        case 17: {  // the menu, opened at any line of the view, with any item
          ed.host.clipboard =
              pick(3) ? randomText(3) + (pick(2) ? "\r\n" + randomText(2) : "") : "";
          ed.menu.choice = kItems[pick(std::size(kItems))];
          f.pc_MouseDown(2, 0, textX(pick(len + 3)), rowY(pick(30)));
          f.pc_MouseUp(2, 0, 0, 0);
          break;
        }
        case 18:  // Shift+click and drag select; a double click selects a word
          if (pick(2)) {
            f.pc_MouseDown(1, 1, textX(pick(len + 3)), rowY(pick(30)));
            f.pc_MouseUp(1, 1, 0, 0);
          } else {
            Click(pick(len + 3), pick(30));
            f.pc_DblClick();
            f.pc_MouseUp(1, 0, 0, 0);
          }
          break;
        case 19: {  // the wheel, a notch either way
          const int32_t delta = pick(2) ? 120 : -120;
          ed.host.SendToCanvas(platform::WM_MOUSEWHEEL, delta * 65536);
          break;
        }
        case 20:  // the dialogs: find, replace, F3 and Go to Line
          switch (pick(4)) {
            case 0:
              f.mnuFind_Click();
              ed.find.SetText(pick(2) ? randomText(1) : "");
              f.Find->Command1_Click(static_cast<int16_t>(pick(3)));
              break;
            case 1:
              f.mnuReplace_Click();
              ed.replace.SetText(pick(2) ? randomText(1) : "");
              ed.replace.replaceText = randomText(1) + (pick(2) ? "x" : "");
              ed.replace.matchCase = pick(2) == 0;
              f.Replace->Check1_Click();
              f.Replace->Command1_Click(static_cast<int16_t>(pick(4)));
              break;
            case 2:
              if (pick(2)) ed.host.keysDown.insert(kShift);
              Press(kF3);
              ed.host.keysDown.erase(kShift);
              break;
            case 3:
              ed.host.typed.push_back(std::to_string(pick(lines + 2) - 1));
              Type(kCtrlG);
              ed.host.typed.clear();
              break;
          }
          ed.host.focus = FakeFocus::Canvas;
          break;
        case 21:  // undo, and mostly redo at once: that must change nothing
        case 22: {
          const State here = folded(Now());
          if (f.History.UndoCount() == 0) break;  // with no step, nothing is given back
          Undo();
          ASSERT_TRUE(caretsInside()) << Now();
          if (pick(4)) {
            Redo();
            ASSERT_TRUE(caretsInside()) << Now();
            ASSERT_TRUE(folded(Now()) == here) << Diff(folded(Now()), here);
          }
          break;
        }
        case 23:
          if (f.History.RedoCount() == 0) break;
          Redo();
          ASSERT_TRUE(caretsInside()) << Now();
          break;
      }
      // The list, when a completion opened it: accepted, typed into, let go or double-clicked.
      if (ed.list.visible) {
        snap();  // the list's key is a command of its own
        static const int16_t kListKeys[] = {32, 32, 27, kEnter, 'a', 'q'};
        int16_t key = kListKeys[pick(std::size(kListKeys))];
        switch (pick(3)) {
          case 0:
            f.List1_KeyPress(key);
            break;
          case 1:
            f.List1_DblClick();
            break;
          case 2:
            f.List1_KeyPress(key);
            if (ed.list.visible) f.List1_LostFocus(), ed.list.visible = false;
            break;
        }
      }
      // Scrolled to wherever the cursor went, as the user who watches it would.
      if (f.CurY < f.TopLine || (f.CurY - f.TopLine) * f.LineHeight > f.BoxHeight - 32) {
        f.TopLine = std::max(f.CurY - 3, 0);
        f.DrawBOX();
      }
    }
    const State last = Now();
    const size_t steps = f.History.UndoCount();
    SCOPED_TRACE("commands " + log);

    for (size_t k = 0; k < steps; ++k) {
      const State here = folded(Now());
      Undo();
      ASSERT_TRUE(caretsInside()) << "after undo of step " << steps - k << "\n" << Now();
      Redo();
      ASSERT_TRUE(folded(Now()) == here) << "undo then redo of step " << steps - k << "\n"
                                         << Diff(folded(Now()), here);
      Undo();
    }
    State first = start, final = last;
    first.marks = Now().marks;  // marks set in the gutter are no step and stay
    ASSERT_TRUE(folded(Now()) == folded(first)) << Diff(folded(Now()), folded(first));
    for (size_t k = 0; k < steps; ++k) Redo();
    final.marks = Now().marks;
    ASSERT_TRUE(folded(Now()) == folded(final)) << Diff(folded(Now()), folded(final));
  }
}

}  // namespace
