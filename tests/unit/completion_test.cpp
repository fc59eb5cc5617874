/*
 * Exercises keyword completion from the request to the finished line, in an editor whose host,
 * list box and font are fakes. A request goes through CompleteWord, and the number of matching
 * keywords decides the outcome: none leaves the line alone, one replaces the word at once, several
 * open a list. Keys then go to the list's own handler, which accepts an item, edits the line and
 * refills the list, or closes it. The document is the global modSTR::Lines, so the text is loaded
 * before the cursor is set and completion requested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

using Items = std::vector<std::string>;

class Completion : public ::testing::Test {
 protected:
  TestEditor ed;

  void SetUp() override {
    ed.Start();
    ed.host.caption = "Form1";
    // The expected list position is worked out from LineHeight, so a run with another font's
    // metrics stops here.
    ASSERT_EQ(ed.form.LineHeight, FakeFont::kHeight);
  }

  // Ctrl+Space with the cursor at column curX of the only line.
  void CompleteAt(const std::string& line, int32_t curX) {
    ed.Load({line});
    modSTR::Lines[0].Parsed = -1;  // as the painter leaves a line it has shown
    ed.form.CurX = ed.form.WantX = curX;
    // Comes after the cursor is set, so that no selection is left over; CompleteWord does nothing
    // while there is one.
    ed.form.UnSelect();
    ed.form.CompleteWord();
  }

  // Goes to the list's handler, not the canvas's, so it stands for a key pressed while the list
  // has the focus.
  void Key(int16_t code) { ed.form.List1_KeyPress(code); }

  bool ListOpen() const { return ed.list.visible && ed.host.focus == FakeFocus::List; }
  // Not the negation of ListOpen: a hidden list with the focus on some other control satisfies
  // neither.
  bool ListClosed() const { return !ed.list.visible && ed.host.focus == FakeFocus::Canvas; }
};

// Each item's data is the index of its text in the keyword list, in that order.
void ExpectKeywordData(const FakeListBox& list) {
  const auto& kw = modSettings::Keywords;
  // The loop indexes both vectors together, so unequal sizes must stop it. A failed ASSERT ends
  // only this helper; the calling test goes on.
  ASSERT_EQ(list.items.size(), list.data.size());
  int32_t previous = -1;
  for (size_t i = 0; i < list.items.size(); ++i) {
    // Checked before the cast below, which would turn a negative index into a huge one.
    ASSERT_GE(list.data[i], 0);
    ASSERT_LT(static_cast<size_t>(list.data[i]), kw.size());
    EXPECT_EQ(kw[list.data[i]], list.items[i]);
    // Strictly rising indexes rule out duplicates as well as a wrong order; starting from -1 lets
    // index 0 pass.
    EXPECT_GT(list.data[i], previous);
    previous = list.data[i];
  }
}

// The items are in keyword-list order, which is not alphabetical: "e" expects "end" before "else".
struct ListCase {
  std::string line;
  Items items;
};

class CompletionList : public Completion, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CompletionList, OpensBelowTheCaretWithTheFirstItemSelected) {
  const ListCase& c = GetParam();
  // Set before the request because the list is placed from these values: left stays 100, and top
  // is 48 plus one line height.
  ed.form.CaretPxX = 100;
  ed.form.CaretPxY = 48;
  CompleteAt(c.line, static_cast<int32_t>(c.line.size()));
  EXPECT_EQ(ed.list.items, c.items);
  ExpectKeywordData(ed.list);
  EXPECT_TRUE(ListOpen());
  EXPECT_EQ(ed.list.index, 0);
  EXPECT_EQ(ed.list.left, 100);
  EXPECT_EQ(ed.list.top, 48 + ed.form.LineHeight);
  // Opening the list changes nothing in the document.
  EXPECT_EQ(ed.Text(0), c.line);
  EXPECT_EQ(ed.form.CurX, static_cast<int32_t>(c.line.size()));
  EXPECT_EQ(ed.host.caption, "Form1");
}

// Matching ignores case and starts after a separator, so "x = PRI" looks up "pri" and "(mid" looks
// up "mid". A word that is already a keyword still opens the list if a longer one begins with it,
// as "string" does with "string$".
INSTANTIATE_TEST_SUITE_P(
    Words, CompletionList,
    ::testing::Values(ListCase{"pr", {"print", "private", "preserve"}},
                      ListCase{"x = PRI", {"print", "private"}},
                      ListCase{"e",
                               {"end", "else", "exit", "erase", "error", "elseif", "explicit"}},
                      ListCase{"string", {"string", "string$"}}, ListCase{"do", {"do", "double"}},
                      ListCase{"(mid", {"mid", "mid$"}},
                      ListCase{std::string(100000, ' ') + "do", {"do", "double"}}));

// The position follows the caret without clamping, even five pixels from the right and bottom
// edges.
TEST_F(Completion, AListNearTheCanvasEdgeIsNotMovedInside) {
  ed.form.CaretPxX = ed.form.pc.Width() - 5;
  ed.form.CaretPxY = ed.form.pc.Height() - 5;
  CompleteAt("pr", 2);
  EXPECT_EQ(ed.list.left, ed.form.pc.Width() - 5);
  EXPECT_EQ(ed.list.top, ed.form.pc.Height() - 5 + ed.form.LineHeight);
}

// After a space or a separator, or on an empty line, the prefix is empty and so matches the whole
// keyword list.
TEST_F(Completion, NoWordOffersEveryKeyword) {
  for (const std::string line : {"x  ", "", " ,.()@#;"}) {
    SCOPED_TRACE(line);
    CompleteAt(line, static_cast<int32_t>(line.size()));
    EXPECT_EQ(ed.list.items, modSettings::Keywords);
    ExpectKeywordData(ed.list);
    EXPECT_TRUE(ListOpen());
    // Takes the focus off the list, so the next pass has to move it there again for ListOpen to
    // hold.
    ed.host.FocusCanvas();
  }
}

struct OneCase {
  std::string line;
  int32_t curX;
  std::string after;
  int32_t curXAfter;
  std::string caption;  // "Form1": left as it was
};

class CompletionOne : public Completion, public ::testing::WithParamInterface<OneCase> {};

TEST_P(CompletionOne, ReplacesTheWordAtOnce) {
  const OneCase& c = GetParam();
  CompleteAt(c.line, c.curX);
  EXPECT_EQ(ed.Text(0), c.after);
  EXPECT_EQ(ed.form.CurX, c.curXAfter);
  EXPECT_EQ(ed.host.caption, c.caption);
  // CompleteAt left -1 here, so 0 shows that the replacement itself reset the painter's mark.
  EXPECT_EQ(modSTR::Lines[0].Parsed, 0);
  EXPECT_FALSE(ed.list.visible);
}

// The whole word around the cursor is matched and replaced, not just the part before it: in "prin
// x" with the cursor at 2, "pr" alone would fit three keywords, yet "print" goes in. The cursor
// ends behind the keyword, so "(prin)" gives 1 + 5 = 6.
INSTANTIATE_TEST_SUITE_P(
    Words, CompletionOne,
    ::testing::Values(OneCase{"prin", 4, "print", 5, "Form1"}, OneCase{"Dim", 3, "dim", 3, "Form1"},
                      OneCase{"a = ExPlI", 9, "a = explicit", 12, "Form1"},
                      // Inside a line the rest stays and the caption shows what was typed.
                      OneCase{"prin x", 4, "print x", 5, "prin"},
                      OneCase{"(prin)", 1, "(print)", 6, "prin"},
                      OneCase{"prin x", 2, "print x", 5, "prin"}));

TEST_F(Completion, NoMatchChangesNothing) {
  const std::string longWord(100000, 'p');
  // The c_str() keeps every element a const char*; a std::string among them would leave the loop's
  // list without a single type.
  for (const std::string line : {"qq", "prixy", "printer", "\xE9\xFF", longWord.c_str()}) {
    SCOPED_TRACE(line.substr(0, 10));
    // Keeps the cursor inside the two-character lines. In "prixy" it stands after "pri", which
    // alone would match, so the letters behind it must count too.
    CompleteAt(line, std::min<int32_t>(3, static_cast<int32_t>(line.size())));
    EXPECT_EQ(ed.Text(0), line);
    EXPECT_TRUE(ed.list.items.empty());
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ(ed.host.caption, "Form1");
  }
}

TEST_F(Completion, WithASelectionNothingIsCompleted) {
  ed.Load({"pr"});
  // CompleteAt is not used because its UnSelect would drop the selection made here by moving the
  // end but not the start.
  ed.form.CurX = ed.form.SelEndX = 2;
  ed.form.CompleteWord();
  EXPECT_FALSE(ed.list.visible);
  EXPECT_TRUE(ed.list.items.empty());
  EXPECT_EQ(ed.Text(0), "pr");
}

TEST_F(Completion, ARefillWithoutMatchOrWithOneMatchClosesTheList) {
  CompleteAt("pr", 2);
  ASSERT_TRUE(ListOpen());
  // Written straight into the line, past the key handler, so that CompleteWord alone has to deal
  // with a list that is already open.
  modSTR::Lines[0].Text = "prq";
  ed.form.CurX = 3;
  ed.form.CompleteWord();
  EXPECT_TRUE(ListClosed());
  EXPECT_EQ(ed.Text(0), "prq");

  CompleteAt("pr", 2);
  ASSERT_TRUE(ListOpen());
  modSTR::Lines[0].Text = "pres";
  ed.form.CurX = 4;
  ed.form.CompleteWord();
  EXPECT_TRUE(ListClosed());
  EXPECT_EQ(ed.Text(0), "preserve");
  EXPECT_EQ(ed.form.CurX, 8);
}

struct AcceptCase {
  std::string line;
  int32_t curX;
  // An index into the open list, not into the keyword list; the two agree only when every keyword
  // is offered.
  int item;
  std::string after;
  int32_t curXAfter;
  std::string caption;
};

class CompletionAccept : public Completion, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(CompletionAccept, SpaceTakesTheSelectedItem) {
  const AcceptCase& c = GetParam();
  CompleteAt(c.line, c.curX);
  ASSERT_TRUE(ListOpen());
  ed.list.index = c.item;
  // No case ends at column 42, so finding it unchanged proves that accepting leaves WantX alone.
  ed.form.WantX = 42;
  const int refreshes = ed.host.refreshes;
  Key(32);
  EXPECT_EQ(ed.Text(0), c.after);
  EXPECT_EQ(ed.form.CurX, c.curXAfter);
  EXPECT_EQ(ed.host.caption, c.caption);
  EXPECT_EQ(ed.form.WantX, 42);
  EXPECT_TRUE(ListClosed());
  EXPECT_GT(ed.host.refreshes, refreshes);
}

// The cursor lands at the word's start plus the keyword's length: in "x = Pr" that is 4 + 8 = 12.
// Space itself is not typed. With no word the full list is open, and its item 3, "to", reaches
// only the caption.
INSTANTIATE_TEST_SUITE_P(
    Items, CompletionAccept,
    ::testing::Values(
        // At the end of a line only the modified mark comes into the caption.
        AcceptCase{"pr", 2, 1, "Private", 7, "*Form1"},
        AcceptCase{"x = Pr", 6, 2, "x = Preserve", 12, "*Form1"},
        AcceptCase{"pr x", 2, 0, "Print x", 5, "print"},
        AcceptCase{"pr(x)", 1, 0, "Print(x)", 5, "print"},
        // Without a word nothing is inserted; inside a line the caption still changes.
        AcceptCase{"x  ", 3, 3, "x  ", 3, "Form1"}, AcceptCase{"a  b", 2, 3, "a  b", 2, "to"}));

TEST_F(Completion, ADoubleClickAcceptsLikeSpace) {
  CompleteAt("do", 2);
  ed.list.index = 1;
  ed.form.List1_DblClick();
  EXPECT_EQ(ed.Text(0), "Double") << "inserted, then recased by the repaint";
  EXPECT_EQ(ed.form.CurX, 6);
  EXPECT_TRUE(ListClosed());
}

TEST_F(Completion, AcceptingClampsACursorBeyondTheLine) {
  CompleteAt("x do", 4);
  // Column 500 is taken as the line's end, 4, so the word is still "do" from column 2, and the
  // cursor ends at 2 + 6 = 8. Moving the selection ends along keeps this from counting as a
  // selection.
  ed.form.CurX = ed.form.SelStartX = ed.form.SelEndX = 500;
  ed.list.index = 1;
  Key(32);
  EXPECT_EQ(ed.Text(0), "x Double");
  EXPECT_EQ(ed.form.CurX, 8);
  EXPECT_EQ(ed.host.caption, "*Form1");
  EXPECT_TRUE(ListClosed());
}

TEST_F(Completion, AcceptingWithASelectionOrNoChosenItemChangesNothing) {
  CompleteAt("pr", 2);
  // With the cursor at 2, moving the start alone selects "pr", and Space is then refused with the
  // list left open.
  ed.form.SelStartX = 0;
  Key(32);
  EXPECT_EQ(ed.Text(0), "pr");
  EXPECT_TRUE(ListOpen());

  ed.form.UnSelect();
  ed.list.index = -1;
  Key(32);
  EXPECT_EQ(ed.Text(0), "pr");
  EXPECT_EQ(ed.form.CurX, 2);
  EXPECT_TRUE(ListOpen());
}

TEST_F(Completion, LosingTheFocusHidesTheListAndLeavesTheFocusWhereItWent) {
  CompleteAt("pr", 2);
  // The focus has already moved when the handler runs, so hiding the list must not pull it back to
  // the canvas.
  ed.host.focus = FakeFocus::Other;
  ed.form.List1_LostFocus();
  EXPECT_FALSE(ed.list.visible);
  EXPECT_EQ(ed.host.focus, FakeFocus::Other);
  EXPECT_EQ(ed.Text(0), "pr");
}

// Keys typed into the open list edit the document as in the canvas.
TEST_F(Completion, TypingIntoTheListRefillsIt) {
  CompleteAt("p", 1);
  ASSERT_TRUE(ListOpen());
  Key('r');
  EXPECT_EQ(ed.Text(0), "pr");
  EXPECT_EQ(ed.form.CurX, 2);
  EXPECT_EQ(ed.list.items, (Items{"print", "private", "preserve"}));
  EXPECT_EQ(ed.list.index, 0);
  EXPECT_TRUE(ListOpen());
}

// "pri" fits "print" and "private", so the list is open until the "n" leaves one match, which goes
// in without Space.
TEST_F(Completion, TypingTheLastLetterOfTheOnlyMatchCompletesIt) {
  CompleteAt("pri", 3);
  Key('n');
  EXPECT_EQ(ed.Text(0), "Print");
  EXPECT_EQ(ed.form.CurX, 5);
  EXPECT_TRUE(ListClosed());
}

// The list was offered for the word being typed; undoing or redoing that
// typing takes the word away, so the list closes rather than offer it.
TEST_F(Completion, UndoAndRedoFromTheListCloseIt) {
  CompleteAt("", 0);
  Key('p');
  Key('r');
  ASSERT_TRUE(ListOpen());
  // Both letters were typed as one run, so a single undo empties the line.
  Key(26);  // Ctrl+Z
  EXPECT_EQ(ed.Text(0), "");
  EXPECT_TRUE(ListClosed());

  CompleteAt("", 0);
  Key('p');
  Key(26);
  // The undo closed the list. CompleteAt would load the text afresh instead of carrying on from
  // the undone one.
  ed.form.CompleteWord();
  ASSERT_TRUE(ListOpen());
  Key(25);  // Ctrl+Y
  EXPECT_EQ(ed.Text(0), "p");
  EXPECT_TRUE(ListClosed());
}

TEST_F(Completion, BackspaceRefillsTheList) {
  CompleteAt("pri", 3);
  Key(8);
  EXPECT_EQ(ed.Text(0), "pr");
  EXPECT_EQ(ed.list.items, (Items{"print", "private", "preserve"}));
  EXPECT_TRUE(ListOpen());
}

// Escape and Enter let the list go, so what is typed next is plain typing:
// "pr", Ctrl+Space, Enter, "a = 1" must not become "As= 1".
TEST_F(Completion, EscapeAndEnterCloseTheList) {
  struct Case {
    const char* name;
    int16_t code;
    std::vector<std::string> after;  // the document once "a = 1" is typed too
    int32_t curX, curY;
  };
  const Case cases[] = {
      {"Escape", 27, {"pra = 1"}, 7, 0},
      {"Enter", 13, {"pr", "a = 1"}, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompleteAt("pr", 2);
    ASSERT_TRUE(ListOpen());
    Key(c.code);
    EXPECT_TRUE(ListClosed());
    for (int16_t typed : std::string("a = 1")) {
      // The canvas has the focus again: its character event takes the keys.
      ASSERT_EQ(ed.host.focus, FakeFocus::Canvas);
      ed.form.pc_KeyPress(typed);
    }
    std::vector<std::string> texts;
    for (int y = 0; y < modSTR::LineCount(); ++y) texts.push_back(ed.Text(y));
    EXPECT_EQ(texts, c.after);
    EXPECT_EQ(ed.form.CurX, c.curX);
    EXPECT_EQ(ed.form.CurY, c.curY);
    EXPECT_FALSE(ed.list.visible);
  }
}

}  // namespace
