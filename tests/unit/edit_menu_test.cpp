/*
 * Checks what the Edit menu does to the document, cursor, selection ends and clipboard. A test
 * loads a small document into the shared modSTR::Lines, may set a selection and a fake clipboard,
 * then opens the menu with mnuEdit_Click or runs one item with RunMenuItem and compares the state.
 * Load has to come before Select and before WantX is set, because it collapses the selection at
 * the cursor and overwrites WantX.
 */
#include <gtest/gtest.h>

#include "edit_support.h"

using modSTR::Lines;
using platform::MenuItem;
using Doc = std::vector<std::string>;

namespace {

// One row of the enabling table: cutAndCopy follows the selection alone and past the clipboard
// alone, so a clipboard with just a line break still enables Past.
struct Opening {
  bool selection;
  std::string clipboard;
  bool cutAndCopy, past;
};

TEST_F(EditTest, OpeningTheMenuEnablesWhatCanBeDone) {
  const Opening cases[] = {
      {false, "", false, false},
      {false, "x", false, true},
      {true, "", true, false},
      {true, "\r\n", true, true},
  };
  for (const Opening& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selection << " '" << c.clipboard << "'");
    Load({"abc"}, 1, 0);
    if (c.selection) Select(1, 0, 2, 0);
    ed.host.clipboard = c.clipboard;
    f.mnuEdit_Click();
    EXPECT_EQ(ed.menu.enabled[MenuItem::Cut], c.cutAndCopy);
    EXPECT_EQ(ed.menu.enabled[MenuItem::Copy], c.cutAndCopy);
    EXPECT_EQ(ed.menu.enabled[MenuItem::Past], c.past);
  }
}

// A selection that is empty for GetSelect may still have ends apart from the cursor.
TEST_F(EditTest, EqualEndsAwayFromTheCursorAreNoSelection) {
  Load({"abc", "def"}, 1, 0);
  // Both ends sit at (2,1) while the cursor is at (1,0). Comparing the ends with the cursor
  // instead of with each other would enable Cut here.
  Select(2, 1, 2, 1);
  f.mnuEdit_Click();
  EXPECT_FALSE(ed.menu.enabled[MenuItem::Cut]);
}

TEST_F(EditTest, CutOverThreeLines) {
  Load({"abc", "def", "ghi", "jkl"}, 1, 0);
  // The anchor lies after the end, so the range has to be put in order: it runs from column 1 of
  // "abc" to column 2 of "ghi", and the leftover "a" and "i" join into one line.
  Select(2, 2, 1, 0);
  // Nine is past the end of these lines, so a reset of WantX to the cursor column would show.
  f.WantX = 9;
  const int refreshes = ed.host.refreshes;
  f.RunMenuItem(MenuItem::Cut);
  EXPECT_EQ(ed.host.clipboard, "bc\r\ndef\r\ngh");
  EXPECT_EQ(Texts(), (Doc{"ai", "jkl"}));
  ExpectCursor(1, 0);
  ExpectCollapsed();
  EXPECT_EQ(f.WantX, 9);  // unlike Ctrl+X
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
  EXPECT_EQ(f.scOYP, f.TopLine);
}

TEST_F(EditTest, CopyLeavesEverythingShown) {
  Load({"abc", "def"}, 1, 0);
  Select(1, 0, 2, 1);
  const int refreshes = ed.host.refreshes;
  f.RunMenuItem(MenuItem::Copy);
  EXPECT_EQ(ed.host.clipboard, "bc\r\nde");
  ExpectSelection(1, 0, 2, 1);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  EXPECT_EQ(ed.host.refreshes, refreshes);
}

// An empty document gives no text, so the clipboard keeps what it had.
TEST_F(EditTest, NothingToCopyLeavesTheClipboardAlone) {
  Load({""});
  ed.host.clipboard = "old";
  f.RunMenuItem(MenuItem::Copy);
  f.RunMenuItem(MenuItem::Cut);
  EXPECT_EQ(ed.host.clipboard, "old");
  EXPECT_EQ(ed.host.clipboardClears, 0);
  EXPECT_EQ(Texts(), (Doc{""}));
}

TEST_F(EditTest, PastSplitsTheLineAndLeavesTheSelectionEnds) {
  Load({"0123", "tail"}, 2, 0);
  f.WantX = 2;
  ed.host.clipboard = "ab\r\ncd";
  f.RunMenuItem(MenuItem::Past);
  EXPECT_EQ(Texts(), (Doc{"01ab", "cd23", "tail"}));
  ExpectCursor(2, 1);
  ExpectSelection(2, 0, 2, 0);  // unlike Ctrl+V: the ends stay where they were
  EXPECT_EQ(f.WantX, 2);
  EXPECT_EQ(f.scOYP, f.TopLine);
  EXPECT_EQ(ed.host.clipboard, "ab\r\ncd");
}

TEST_F(EditTest, PastOverASelectionLeavesBothEndsAtItsStart) {
  Load({"abcdef"}, 5, 0);
  // Columns 1 to 5 go, "XYZ" lands between "a" and "f", and the cursor ends at 1 + 3 = 4. The ends
  // stay together at 1, which counts as no selection.
  Select(5, 0, 1, 0);
  ed.host.clipboard = "XYZ";
  f.RunMenuItem(MenuItem::Past);
  EXPECT_EQ(Texts(), (Doc{"aXYZf"}));
  ExpectCursor(4, 0);
  ExpectSelection(1, 0, 1, 0);
}

TEST_F(EditTest, PastWithAnEmptyClipboardOnlyRepaints) {
  Load({"abcdef"}, 1, 0);
  // Removing the selection before looking at the clipboard would lose "bc" here.
  Select(1, 0, 3, 0);
  const int refreshes = ed.host.refreshes;
  f.RunMenuItem(MenuItem::Past);
  EXPECT_EQ(Texts(), (Doc{"abcdef"}));
  ExpectSelection(1, 0, 3, 0);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
}

// Whatever the clipboard holds goes in whole, at the cursor, and nothing that
// was in the document is lost; the menu item and Ctrl+V agree.
TEST_F(EditTest, BadClipboardContentPastesVerbatim) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "line 1\r\n\r\x80\xff\n";
  big.resize(10'000'000, 'z');
  // The explicit length keeps the NUL bytes, as a string built from a bare literal stops at the
  // first one.
  const std::string clips[] = {"\r\n", std::string("a\0b\r\n\0", 6), "a\rb\nc\r\n\n\rd\r", big,
                               std::string(1, '\0')};
  for (const bool menu : {true, false}) {
    for (const std::string& clip : clips) {
      SCOPED_TRACE(testing::Message() << (menu ? "menu " : "Ctrl+V ") << clip.size());
      Load({"abc", "def"}, 1, 1);
      ed.host.clipboard = clip;
      if (menu)
        f.RunMenuItem(MenuItem::Past);
      else
        Type(22);
      ASSERT_EQ(Document(), "abc\r\nd" + clip + "ef");
      // Only CR LF breaks a pasted line. Without one the cursor moves on from column 1 by the
      // whole clip; otherwise its column is the length after the last break, as in the 11-byte
      // clip, whose last CR LF is at index 5: 11 - 5 - 2 = 4.
      const size_t lastBreak = clip.rfind("\r\n");
      const size_t lastPiece =
          lastBreak == std::string::npos ? 1 + clip.size() : clip.size() - lastBreak - 2;
      EXPECT_EQ(f.CurX, static_cast<int32_t>(lastPiece));
    }
  }
}

TEST_F(EditTest, SelectAllCoversTheDocumentAndLeavesTheCursor) {
  Load({"abc", "de"}, 1, 1);
  f.WantX = 5;
  f.RunMenuItem(MenuItem::SelectAll);
  ExpectSelection(0, 0, 2, 1);
  ExpectCursor(1, 1);
  EXPECT_EQ(f.WantX, 5);
  EXPECT_EQ(f.scOYP, f.TopLine);
  EXPECT_EQ(f.GetText(), "abc\r\nde");

  Load({""});
  f.RunMenuItem(MenuItem::SelectAll);
  ExpectSelection(0, 0, 0, 0);
  EXPECT_EQ(f.GetSelect(), 0);
}

TEST_F(EditTest, DuplicateCopiesTheCursorLineBelow) {
  Load({"abc", "def"}, 2, 0);
  f.RunMenuItem(MenuItem::Duplicate);
  EXPECT_EQ(Texts(), (Doc{"abc", "abc", "def"}));
  ExpectCursor(2, 1);
  ExpectCollapsed();
  EXPECT_EQ(f.scOYP, f.TopLine);
}

TEST_F(EditTest, FindOpensTheDialogWithTheWordAtTheCursor) {
  Load({"abc def"}, 5, 0);
  f.RunMenuItem(MenuItem::Find);
  EXPECT_EQ(ed.find.shows, 1);
  EXPECT_EQ(ed.find.text, "def");
}

TEST_F(EditTest, ADismissedMenuChangesNothing) {
  Load({"abc", "def"}, 1, 0);
  Select(1, 0, 2, 1);
  ed.host.clipboard = "clip";
  const int refreshes = ed.host.refreshes;
  f.scOYP = f.TopLine;
  f.RunMenuItem(MenuItem::None);
  EXPECT_EQ(Texts(), (Doc{"abc", "def"}));
  ExpectSelection(1, 0, 2, 1);
  EXPECT_EQ(ed.host.clipboard, "clip");
  EXPECT_EQ(ed.host.refreshes, refreshes);
  EXPECT_EQ(f.scOYP, f.TopLine);
  EXPECT_EQ(ed.find.shows, 0);
}

TEST_F(EditTest, FindNextSelectsTheNextHitAndReplaceOpensItsDialog) {
  Load({"abc def", "x def"}, 5, 0);
  f.RunMenuItem(MenuItem::FindNext);  // nothing searched yet: the word at the cursor
  EXPECT_EQ(f.SearchLine, "def");
  ExpectSelection(2, 1, 5, 1);
  f.RunMenuItem(MenuItem::FindNext);
  ExpectSelection(4, 0, 7, 0);
  f.RunMenuItem(MenuItem::Replace);
  EXPECT_TRUE(ed.replace.visible);
  EXPECT_EQ(ed.replace.text, "def");
  EXPECT_EQ(Texts(), (Doc{"abc def", "x def"}));
}

}  // namespace
