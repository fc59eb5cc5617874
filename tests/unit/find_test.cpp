#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "settings/settings.h"

namespace {

class FindDialog : public ::testing::Test {
 protected:
  TestEditor ed;

  void SetUp() override { ed.Start(); }

  void Open(const std::vector<std::string>& lines, int32_t curY, int32_t curX) {
    ed.Load(lines);
    ed.form.CurY = curY;
    ed.form.CurX = curX;
    ed.form.UnSelect();
    ed.form.mnuFind_Click();
  }
  void Select(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ed.form.SelStartX = x1;
    ed.form.SelStartY = y1;
    ed.form.SelEndX = ed.form.CurX = x2;
    ed.form.SelEndY = ed.form.CurY = y2;
  }
  bool Shown() const { return ed.find.loaded && ed.find.visible; }
};

TEST_F(FindDialog, TheSelectionBecomesTheSearchText) {
  ed.Load({"Dim abc as ABC", "abc = 1"});
  Select(4, 0, 7, 0);
  ed.form.mnuFind_Click();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.host.focus, FakeFocus::Find);
  EXPECT_EQ(ed.find.text, "abc");
  EXPECT_EQ(ed.form.SearchLine, "abc");
  // The selection and the cursor are left alone; the repaint only recases.
  EXPECT_EQ(ed.Text(0), "Dim abc As ABC");
  EXPECT_EQ(ed.form.SelStartX, 4);
  EXPECT_EQ(ed.form.CurX, 7);
}

// Only the first line and its line break: the text still finds nothing, and a
// selection of a whole large document costs no more than a short one.
TEST_F(FindDialog, ASelectionOverSeveralLinesGivesItsFirstLineAndOneLineBreak) {
  ed.Load({"Dim abc", "abc = 1", "x"});
  Select(4, 0, 1, 2);
  ed.form.mnuFind_Click();
  EXPECT_EQ(ed.find.text, "abc\r\n");
  EXPECT_EQ(ed.form.SearchLine, "abc\r\n");
  ed.form.Find->Command1_Click(1);
  EXPECT_EQ(ed.find.message, "\"abc...\" was not found.");
}

TEST_F(FindDialog, ASelectionWithinALineGivesAtMostItsFirstTenThousandCharacters) {
  const std::string line = std::string(10000, 'a') + std::string(15000, 'b');
  ed.Load({line});
  Select(0, 0, 25000, 0);
  ed.form.mnuFind_Click();
  EXPECT_EQ(ed.find.text, std::string(10000, 'a'));
  Select(9995, 0, 10005, 0);
  ed.form.mnuFind_Click();
  EXPECT_EQ(ed.find.text, "aaaaabbbbb");
}

TEST_F(FindDialog, WithoutASelectionTheWordAtTheCursorIsTaken) {
  const std::string longWord(100000, 'w');
  struct Case {
    std::string line;
    int32_t curX;
    std::string text;
  } cases[] = {{"print x", 2, "print"},
               {"a(b)", 2, "b"},
               {"x \xE9t\xE9", 5, "\xE9t\xE9"},
               {longWord + ".", 100001, longWord}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    Open({"first", c.line}, 1, c.curX);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ed.find.text, c.text);
    EXPECT_EQ(ed.form.SearchLine, c.text);
  }
}

TEST_F(FindDialog, NoWordAndNoSelectionTurnsTheHighlightOff) {
  Open({"print x"}, 0, 0);
  ASSERT_EQ(ed.form.SearchLine, "print");
  for (const std::string line : {"a, b", "", " ,.;"}) {
    SCOPED_TRACE(line);
    Open({line}, 0, 2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ed.find.text, "");
    EXPECT_EQ(ed.form.SearchLine, "");
    Open({"print x"}, 0, 0);
  }
}

// A fresh box is empty, so the empty word changes nothing in it; the
// start-up highlight goes all the same, so that the box says what is shown.
TEST_F(FindDialog, TheFirstOpeningAtNoWordAlsoTurnsTheHighlightOff) {
  ASSERT_EQ(ed.form.SearchLine, "by QEL");
  Open({"a, b"}, 0, 2);
  EXPECT_EQ(ed.find.text, "");
  EXPECT_EQ(ed.form.SearchLine, "");
}

TEST_F(FindDialog, ReopeningLoadsTheBoxAgainAfterTheCloseBox) {
  Open({"print x"}, 0, 0);
  ed.find.Unload();  // the close box
  Open({"print x"}, 0, 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.find.text, "print");
  EXPECT_EQ(ed.form.SearchLine, "print");
}

TEST_F(FindDialog, EveryChangeOfTheBoxRepaintsWithTheNewText) {
  Open({"print x"}, 0, 0);
  for (const std::string typed : {"pr", "p", "", "\xE9\xFF"}) {
    const int refreshes = ed.host.refreshes;
    ed.find.SetText(typed);  // as the user types in the box
    EXPECT_EQ(ed.form.SearchLine, typed);
    EXPECT_GT(ed.host.refreshes, refreshes);
  }
}

TEST_F(FindDialog, CloseHidesTheDialogAndTheHighlightStays) {
  Open({"print x"}, 0, 0);
  ed.form.Find->Command1_Click(2);
  EXPECT_TRUE(ed.find.loaded);
  EXPECT_FALSE(ed.find.visible);
  EXPECT_EQ(ed.find.text, "print");
  EXPECT_EQ(ed.form.SearchLine, "print");

  // Opening it again on the same word shows it with the same text.
  Open({"print x"}, 0, 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.form.SearchLine, "print");
}

// The selection as (anchor x, anchor y, end x, end y) and the cursor.
struct Sel {
  int32_t ax, ay, ex, ey;
  bool operator==(const Sel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sel& s) {
  return os << "(" << s.ax << "," << s.ay << ")-(" << s.ex << "," << s.ey << ")";
}

class Searching : public FindDialog {
 protected:
  frmMain& f = ed.form;
  Sel Selected() const { return {f.SelStartX, f.SelStartY, f.SelEndX, f.SelEndY}; }
  // F3 in the canvas, with Shift for backward.
  void F3(bool shift = false) {
    ed.host.focus = FakeFocus::Canvas;
    if (shift) ed.host.keysDown.insert(16);
    int32_t key = 114;
    f.KeyPress(key);
    ed.host.keysDown.erase(16);
  }
  void Key(int16_t code, bool ctrl = false) {
    ed.host.focus = FakeFocus::Canvas;
    if (ctrl) ed.host.keysDown.insert(17);
    f.pc_KeyPress(code);
    ed.host.keysDown.erase(17);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const LineRec& l : modSTR::Lines) out.push_back(l.Text);
    return out;
  }
};

TEST_F(Searching, FindTakesTheHitAtTheCursorAndNextGoesOnAndWraps) {
  Open({"print x print", "x", "Print"}, 0, 0);
  ASSERT_EQ(ed.find.text, "print");
  ed.form.Find->Command1_Click(0);
  EXPECT_EQ(Selected(), (Sel{0, 0, 5, 0}));  // the hit at the cursor
  EXPECT_EQ(f.CurX, 0);
  ed.form.Find->Command1_Click(0);
  EXPECT_EQ(Selected(), (Sel{0, 0, 5, 0}));  // Find again stays
  const Sel next[] = {{8, 0, 13, 0}, {0, 2, 5, 2}, {0, 0, 5, 0}};
  for (const Sel& want : next) {
    ed.form.Find->Command1_Click(1);  // Next, also Enter
    EXPECT_EQ(Selected(), want);
    EXPECT_EQ(f.CurX, want.ax);
    EXPECT_EQ(f.CurY, want.ay);
    EXPECT_EQ(ed.find.message, "");
  }
  EXPECT_TRUE(Shown());
}

TEST_F(Searching, F3AndShiftF3StepThroughTheHighlightedHitsOnly) {
  // "aa" is highlighted at 0 and 2 of "aaaaa", never at 1 or 3.
  Open({"aaaaa", "b aa"}, 0, 0);
  ed.find.SetText("aa");
  ed.form.Find->Command1_Click(2);
  const Sel forward[] = {{2, 0, 4, 0}, {2, 1, 4, 1}, {0, 0, 2, 0}};
  f.SelStartX = f.SelEndX = f.CurX = 1;  // inside the first hit
  for (const Sel& want : forward) {
    F3();
    EXPECT_EQ(Selected(), want);
  }
  const Sel backward[] = {{2, 1, 4, 1}, {2, 0, 4, 0}, {0, 0, 2, 0}, {2, 1, 4, 1}};
  for (const Sel& want : backward) {
    F3(true);
    EXPECT_EQ(Selected(), want);
  }
  EXPECT_EQ(ed.host.beeps, 0);
}

TEST_F(Searching, WithoutAHitNothingMovesAndTheUserIsTold) {
  for (const bool dialogShown : {true, false}) {
    SCOPED_TRACE(dialogShown);
    Open({"abc", "def", "ghi"}, 1, 1);
    ed.find.SetText("zz");
    if (!dialogShown) ed.form.Find->Command1_Click(2);
    f.SelStartX = 0;  // a selection from (0,1) to the cursor
    ed.files.messages.clear();
    ed.host.beeps = 0;
    F3();
    EXPECT_EQ(Selected(), (Sel{0, 1, 1, 1}));
    EXPECT_EQ(f.CurX, 1);
    EXPECT_EQ(f.TopLine, 0);
    if (dialogShown) {
      EXPECT_EQ(ed.find.message, "\"zz\" was not found.");
      EXPECT_EQ(ed.host.beeps, 0);
      EXPECT_TRUE(ed.files.messages.empty());
      ed.find.SetText("zzz");  // a new text clears the message
      EXPECT_EQ(ed.find.message, "");
    } else {
      EXPECT_EQ(ed.host.beeps, 1);
      EXPECT_EQ(ed.files.messages, std::vector<std::string>{"\"zz\" was not found."});
    }
  }
  Open({"abc"}, 0, 0);
  ed.find.SetText("");
  ed.form.Find->Command1_Click(1);
  EXPECT_EQ(ed.find.message, "There is no text to find.");
}

TEST_F(Searching, F3BeforeAnySearchTakesTheSelectionOrTheWordAtTheCursor) {
  ASSERT_EQ(f.SearchLine, "by QEL");  // the start-up highlight is nobody's search
  ed.Load({"Dim abc", "abc(1)", "xabc"});
  f.CurX = 5;
  f.UnSelect();
  F3();
  EXPECT_EQ(f.SearchLine, "abc");
  EXPECT_EQ(Selected(), (Sel{0, 1, 3, 1}));
  F3();  // now the search goes on with that text, whatever the word
  EXPECT_EQ(Selected(), (Sel{1, 2, 4, 2}));
}

TEST_F(Searching, AFarHitComesIntoView) {
  std::vector<std::string> lines(1000, "x");
  lines[700] = "target";
  ed.Load(lines);
  f.DrawBOX();  // the scrollbar laid out for this document
  ed.form.SearchChosen = true;
  f.SearchLine = "TARGET";
  F3();
  EXPECT_EQ(Selected(), (Sel{0, 700, 6, 700}));
  const int32_t rows = f.BoxHeight / f.LineHeight;
  EXPECT_GE(700, f.TopLine);
  EXPECT_LT(700, f.TopLine + rows);
  EXPECT_EQ(f.ThumbPos, f.TopLine / f.ScrollRatio);
  // Near the end the view stops at the last line.
  lines[700] = "x";
  lines[999] = "target";
  ed.Load(lines);
  F3();
  EXPECT_EQ(f.CurY, 999);
  EXPECT_EQ(f.TopLine, 1000 - rows);
  F3(true);  // the only hit: found again, the view stays
  EXPECT_EQ(f.CurY, 999);
  EXPECT_EQ(f.TopLine, 1000 - rows);
}

class Replacing : public Searching {
 protected:
  void OpenReplace(const std::vector<std::string>& lines, int32_t x, int32_t y,
                   const std::string& what, const std::string& with) {
    ed.Load(lines);
    f.CurX = x;
    f.CurY = y;
    f.UnSelect();
    f.mnuReplace_Click();
    ed.replace.SetText(what);
    ed.replace.replaceText = with;
  }
  void Click(int16_t index) { f.Replace->Command1_Click(index); }
};

TEST_F(Replacing, ReplaceReplacesTheSelectedHitAndFindsTheNextAsOneStepEach) {
  OpenReplace({"a = b + B", "b"}, 0, 0, "b", "cc");
  Click(1);  // nothing selected yet: it only finds
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a = b + B", "b"}));
  EXPECT_EQ(Selected(), (Sel{4, 0, 5, 0}));
  const size_t steps = f.History.UndoCount();
  Click(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a = cc + B", "b"}));
  EXPECT_EQ(Selected(), (Sel{9, 0, 10, 0}));
  Click(1);
  Click(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a = cc + cc", "cc"}));
  EXPECT_EQ(ed.replace.message, "\"b\" was not found.");
  EXPECT_EQ(f.History.UndoCount(), steps + 3);
  f.Undo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a = cc + cc", "b"}));
  EXPECT_EQ(Selected(), (Sel{0, 1, 1, 1}));  // the hit it replaced, selected again
}

TEST_F(Replacing, OnlyAHitIsReplaced) {
  struct Case {
    int32_t ax, ex;  // the selection on line 0
    bool matchCase;
    std::string line;
  } cases[] = {
      {4, 5, false, "x = yy + B"},  // a hit
      {8, 9, false, "x = b + yy"},  // "B" is a hit when case does not matter
      {8, 9, true, "x = b + B"},    // but none when it does: the next hit is only found
      {3, 5, false, "x = b + yy"},  // more than a hit: the next is found, then replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << " " << c.matchCase);
    OpenReplace({"x = b + B"}, 0, 0, "b", "yy");
    ed.replace.matchCase = c.matchCase;
    f.Replace->Check1_Click();
    f.SelStartX = f.CurX = c.ax;
    f.SelEndX = c.ex;
    Click(1);
    if (c.ax == 3) Click(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.line});
  }
}

// A replacement that holds the search text is not searched again.
TEST_F(Replacing, ReplaceAllReplacesEveryHitAsOneStepAndSaysHowMany) {
  OpenReplace({"x1 x2", "y", "x3", "z"}, 0, 3, "x", "xx");
  const size_t steps = f.History.UndoCount();
  Click(2);
  const std::vector<std::string> replaced = {"xx1 xx2", "y", "xx3", "z"};
  EXPECT_EQ(Texts(), replaced);
  EXPECT_EQ(ed.replace.message, "Replaced 3 matches.");
  EXPECT_EQ(f.History.UndoCount(), steps + 1);
  EXPECT_TRUE(f.Modified());
  f.Undo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"x1 x2", "y", "x3", "z"}));
  f.Redo();
  EXPECT_EQ(Texts(), replaced);

  Click(2);
  EXPECT_EQ(ed.replace.message, "Replaced 6 matches.");
  ed.replace.SetText("q");
  const size_t before = f.History.UndoCount();
  Click(2);
  EXPECT_EQ(ed.replace.message, "\"q\" was not found.");
  EXPECT_EQ(f.History.UndoCount(), before);
}

TEST_F(Replacing, ReplaceAllOfAHundredThousandHitsIsOneStep) {
  OpenReplace(std::vector<std::string>(50000, "ab = ab"), 0, 0, "AB", "c");
  Click(2);
  EXPECT_EQ(ed.replace.message, "Replaced 100000 matches.");
  for (int32_t y = 0; y < 50000; y += 4999) EXPECT_EQ(modSTR::Lines[y].Text, "c = c");
  EXPECT_EQ(modSTR::Lines[49999].Text, "c = c");
  f.Undo();
  for (const LineRec& l : modSTR::Lines) ASSERT_EQ(l.Text, "ab = ab");
  EXPECT_EQ(modSTR::LineCount(), 50000);
}

// The highlight's boxes, by column, on line y.
std::vector<int> Highlighted(frmMain& f, int32_t y) {
  std::vector<int> columns;
  for (int c = 0; c < 20; ++c)
    if (f.pc.Pixel(44 + c * f.CharWidth + 1, (y - f.TopLine) * f.LineHeight + 1) ==
        modSettings::clrFound)
      columns.push_back(c);
  return columns;
}

TEST_F(Replacing, MatchCaseHoldsForTheHighlightAndTheSearchWhileTheDialogIsOpen) {
  OpenReplace({"", "Abc abc"}, 0, 0, "abc", "x");  // no keyword: painting recases those
  EXPECT_EQ(Highlighted(f, 1), (std::vector<int>{0, 1, 2, 4, 5, 6}));
  ed.replace.matchCase = true;
  f.Replace->Check1_Click();
  EXPECT_EQ(Highlighted(f, 1), (std::vector<int>{4, 5, 6}));
  F3();
  EXPECT_EQ(Selected(), (Sel{4, 1, 7, 1}));
  f.CurX = f.CurY = 0;
  f.UnSelect();  // the selection would hide a box
  Click(3);      // "Close"
  EXPECT_FALSE(ed.replace.visible);
  EXPECT_EQ(Highlighted(f, 1), (std::vector<int>{0, 1, 2, 4, 5, 6}));
  F3();
  EXPECT_EQ(Selected(), (Sel{0, 1, 3, 1}));
  f.mnuReplace_Click();  // the box kept its state
  EXPECT_TRUE(f.SearchMatchCase);
  f.mnuFind_Click();  // only one of the two dialogs at a time
  EXPECT_FALSE(ed.replace.visible);
  EXPECT_TRUE(ed.find.visible);
  EXPECT_FALSE(f.SearchMatchCase);
  f.mnuReplace_Click();
  EXPECT_FALSE(ed.find.visible);
}

TEST_F(Searching, CtrlHOpensReplaceAndBackspaceStillDeletes) {
  ed.Load({"abc"});
  f.CurX = 2;
  f.UnSelect();
  Key(8, true);
  EXPECT_TRUE(ed.replace.visible);
  EXPECT_EQ(ed.replace.text, "abc");
  EXPECT_EQ(Texts(), std::vector<std::string>{"abc"});
  Key(8);
  EXPECT_EQ(Texts(), std::vector<std::string>{"ac"});
}

TEST_F(Searching, CtrlGGoesToTheStartOfALineAndRefusesOthers) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back("line " + std::to_string(i));
  ed.Load(lines);
  f.CurX = 3;
  f.CurY = 2;
  f.SelStartX = 0;
  ed.host.typed = {"80"};
  Key(7);
  EXPECT_EQ(ed.host.prompts, std::vector<std::string>{"Go to Line|Line number (0 to 99):|2"});
  EXPECT_EQ(Selected(), (Sel{0, 80, 0, 80}));
  EXPECT_EQ(f.CurX, 0);
  EXPECT_EQ(f.CurY, 80);
  EXPECT_GE(80, f.TopLine);
  EXPECT_LT(80, f.TopLine + f.BoxHeight / f.LineHeight);

  // A refused number is said, and asked for again as typed.
  ed.host.prompts.clear();
  ed.host.typed = {"100", "5"};
  Key(7);
  EXPECT_EQ(ed.files.messages,
            std::vector<std::string>{"There is no line 100: the lines are numbered 0 to 99."});
  EXPECT_EQ(ed.host.prompts.back(), "Go to Line|Line number (0 to 99):|100");
  EXPECT_EQ(f.CurY, 5);

  // Cancelled, after a refusal or at once: nothing moves.
  const int32_t top = f.TopLine;
  for (const std::deque<std::string>& typed :
       {std::deque<std::string>{}, std::deque<std::string>{"x"}}) {
    ed.host.typed = typed;
    f.CurX = 2;
    f.UnSelect();
    Key(7);
    EXPECT_EQ(f.CurY, 5);
    EXPECT_EQ(f.CurX, 2);
    EXPECT_EQ(f.TopLine, top);
  }
}

}  // namespace
