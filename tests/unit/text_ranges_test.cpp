/*
 * Tests how the editor form reads, deletes and pastes ranges of text. A case loads a document and
 * a cursor position with Load, sets the two ends with Select, then calls GetText, DeleteSelected
 * or PastText and compares the lines, the cursor and, where it matters, the selection, marks and
 * Parsed flags. Two tables feed RangeTest and PasteTest. The separate tests cover what a table row
 * has no field for, such as marks, columns beyond a line's end and huge texts.
 */
#include <gtest/gtest.h>

#include "edit_support.h"

using modSTR::Lines;

namespace {

const std::vector<std::string> kDoc = {"line0",   "line1", "line2", "line3",
                                       "abcdefg", "line5", "xyz",   "line7"};

// The end column is not part of the range: 2 to 5 on "abcdefg" is "cde". Both ends may lie on
// different lines, and each line break between them reads as CR LF.
struct Range {
  const char* name;
  int32_t x1, y1, x2, y2;          // start and end of the range, in order
  std::string text;                // what GetText gives for it
  std::vector<std::string> after;  // the document after DeleteSelected
};

const Range kRanges[] = {
    {"OneLine",
     2,
     4,
     5,
     4,
     "cde",
     {"line0", "line1", "line2", "line3", "abfg", "line5", "xyz", "line7"}},
    {"ToColumnZeroOfALaterLine",
     3,
     4,
     0,
     6,
     "defg\r\nline5\r\n",
     {"line0", "line1", "line2", "line3", "abcxyz", "line7"}},
    {"ThreeLines",
     4,
     3,
     2,
     5,
     "3\r\nabcdefg\r\nli",
     {"line0", "line1", "line2", "linene5", "xyz", "line7"}},
    {"FromAnEndToTheNextStart",
     7,
     4,
     0,
     5,
     "\r\n",
     {"line0", "line1", "line2", "line3", "abcdefgline5", "xyz", "line7"}},
    {"WholeDocument",
     0,
     0,
     5,
     7,
     "line0\r\nline1\r\nline2\r\nline3\r\nabcdefg\r\nline5\r\nxyz\r\nline7",
     {""}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Range& r, std::ostream* os) {
  *os << r.name;
}

class RangeTest : public EditTest, public ::testing::WithParamInterface<Range> {};

// Either end may be the anchor: a backwards selection is the same range.
TEST_P(RangeTest, GetTextIsTheSameForwardsAndBackwards) {
  const Range& r = GetParam();
  Load(kDoc);
  Select(r.x1, r.y1, r.x2, r.y2);
  EXPECT_EQ(f.GetText(), r.text);
  Select(r.x2, r.y2, r.x1, r.y1);
  EXPECT_EQ(f.GetText(), r.text);
  EXPECT_EQ(Texts(), kDoc);  // reading changes nothing
}

TEST_P(RangeTest, DeleteSelectedIsTheSameForwardsAndBackwards) {
  const Range& r = GetParam();
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    // No case starts at 1, 1, so the cursor expected below cannot be left over from Load.
    Load(kDoc, 1, 1);
    // Set beforehand, so that the 0 expected on the joined line can only come from the deletion.
    for (LineRec& l : Lines) l.Parsed = -1;
    if (backwards)
      Select(r.x2, r.y2, r.x1, r.y1);
    else
      Select(r.x1, r.y1, r.x2, r.y2);
    f.DeleteSelected();
    EXPECT_EQ(Texts(), r.after);
    ExpectCursor(r.x1, r.y1);
    ExpectSelection(r.x1, r.y1, r.x1, r.y1);
    EXPECT_EQ(Lines[r.y1].Parsed, 0);
  }
}

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(TextRanges, RangeTest, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, EmptySelectionReadsTheWholeDocumentWithoutATrailingBreak) {
  Load({"ab", "", "cd"}, 1, 2);
  EXPECT_EQ(f.GetText(), "ab\r\n\r\ncd");
  // An empty document still holds one line, and that line reads as no text.
  Load({""});
  EXPECT_EQ(f.GetText(), "");
}

TEST_F(EditTest, EmptySelectionDeletesNothingAndMovesTheCursorToTheAnchor) {
  Load({"abc", "def"}, 3, 1);
  Lines[0].Parsed = -1;
  Lines[0].Mark = 1;
  // Both ends lie at 2, 0 while the cursor was loaded at 3, 1. The deletion takes no text, yet it
  // moves the cursor and clears Parsed on the anchor's line; the mark stays.
  Select(2, 0, 2, 0);
  f.DeleteSelected();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(Lines[0].Parsed, 0);
  EXPECT_EQ(Lines[0].Mark, 1);
  ExpectCursor(2, 0);
}

TEST_F(EditTest, DeletingLinesMovesLaterLinesUpWithTheirMarks) {
  Load({"l0", "l1", "l2", "l3", "l4", "l5", "l6"});
  for (int y : {1, 3, 5}) Lines[y].Mark = 1;
  for (LineRec& l : Lines) l.Parsed = -1;
  Select(1, 1, 1, 3);  // l1's mark stays with the joined line, l3's goes
  f.DeleteSelected();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"l0", "l3", "l4", "l5", "l6"}));
  const std::vector<int16_t> marks = {0, 1, 0, 1, 0};
  for (size_t y = 0; y < marks.size(); ++y) EXPECT_EQ(Lines[y].Mark, marks[y]) << y;
  EXPECT_EQ(Lines[0].Parsed, -1);
  for (size_t y = 1; y < Lines.size(); ++y) EXPECT_EQ(Lines[y].Parsed, 0) << y;
}

// An end beyond its line takes no characters from there and reads or
// deletes nothing outside the string.
TEST_F(EditTest, ColumnsBeyondTheEndOfALineTakeNothing) {
  Load({"abc", "def"});
  Select(5, 0, 9, 0);
  EXPECT_EQ(f.GetText(), "");
  Select(5, 0, 9, 1);  // the last line is then taken whole, with its break
  EXPECT_EQ(f.GetText(), "\r\ndef\r\n");
  f.DeleteSelected();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"abc"}));
  ExpectCursor(3, 0);  // at the joint, inside the line
  EXPECT_EQ(f.SelStartX, 3);
  EXPECT_EQ(f.SelEndX, 3);
}

// A range that starts beyond its first line's end joins there, and the cursor
// goes to the range's start, now a column of the joined line.
TEST_F(EditTest, ARangeStartingBeyondItsLineLeavesTheCursorAtItsStart) {
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards);
    Load({"ab", "0123456789", "z"});
    if (backwards)
      Select(3, 1, 5, 0);
    else
      Select(5, 0, 3, 1);
    // "ab" gives both its characters and the second line loses its first 3, so the joint is at
    // column 2. The joined line is long enough for column 5, so the cursor can stand there.
    f.DeleteSelected();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"ab3456789", "z"}));
    ExpectCursor(5, 0);
    ExpectCollapsed();
  }
}

struct Paste {
  const char* name;
  std::string line;
  // A column beyond the line's end counts as the end: 9 on "0123" acts as 4, so pasting "ab"
  // leaves the cursor at 4 + 2 = 6.
  int32_t x;
  // May contain NUL bytes. Such a case passes the length to the string constructor, because a
  // plain literal would stop at the first NUL.
  std::string txt;
  std::vector<std::string> after;  // the document, the unchanged last line included
  int32_t curX, curY;
  // Chooses what splits the text: by default CR LF pairs only, with LfOrCrLf a lone LF as well.
  scan::Break brk = scan::Break::CrLf;
};

// The line is cut at the cursor: the first piece follows its head, the last piece precedes its
// tail. For "a\r\nb" at column 2 of "0123" that gives "01a" and "b23", with the cursor after the
// "b". A text ending in a break has an empty last piece, so the tail starts a line of its own and
// the cursor stands at column 0.
const Paste kPastes[] = {
    {"InsideALine", "0123", 2, "xyz", {"01xyz23", "next"}, 5, 0},
    {"TwoPieces", "0123", 2, "a\r\nb", {"01a", "b23", "next"}, 1, 1},
    {"TrailingBreak", "0123", 2, "a\r\n", {"01a", "23", "next"}, 0, 1},
    {"BreakAlone", "0123", 2, "\r\n", {"01", "23", "next"}, 0, 1},
    {"BreaksOnly", "0123", 0, "\r\n\r\n", {"", "", "0123", "next"}, 0, 2},
    {"AtTheEnd", "0123", 4, "x\r\ny", {"0123x", "y", "next"}, 1, 1},
    {"BeyondTheEnd", "0123", 9, "ab", {"0123ab", "next"}, 6, 0},
    {"BeyondTheEndWithBreak", "0123", 9, "ab\r\n", {"0123ab", "", "next"}, 0, 1},
    {"IntoAnEmptyLine", "", 0, "p\r\nq\r\nr", {"p", "q", "r", "next"}, 1, 2},
    {"LoneCrLfAndTabStayCharacters", "0123", 1, "a\nb\rc\td", {"0a\nb\rc\td123", "next"}, 8, 0},
    {"MixedEndings", "", 0, "a\r\r\nb\n\r\nc\n\r", {"a\r", "b\n", "c\n\r", "next"}, 3, 2},
    {"NulBytes",
     "0123",
     2,
     std::string("a\0\r\n\0b", 6),
     {std::string("01a\0", 4), std::string("\0b23", 4), "next"},
     2,
     1},
    // Another program's text: LF and CR LF both end lines, a lone CR stays.
    {"AnotherProgramsLfs",
     "0123",
     2,
     "a\nb\r\nc\rd",
     {"01a", "b", "c\rd23", "next"},
     3,
     2,
     scan::Break::LfOrCrLf},
    {"AnotherProgramsFirstPiece",
     "0123",
     2,
     "x\r\ny",
     {"01x", "y23", "next"},
     1,
     1,
     scan::Break::LfOrCrLf},
    {"AnotherProgramsCrBeforeACrLf",
     "",
     0,
     "a\r\r\nb\n",
     {"a\r", "b", "", "next"},
     0,
     2,
     scan::Break::LfOrCrLf},
};

void PrintTo(const Paste& p, std::ostream* os) {
  *os << p.name;
}

class PasteTest : public EditTest, public ::testing::WithParamInterface<Paste> {};

TEST_P(PasteTest, SplitsAtCrLfPairsOnlyAndPutsTheCursorAfterTheText) {
  const Paste& p = GetParam();
  // The line "next" lies below the paste and has to come out unchanged, only further down.
  Load({p.line, "next"}, p.x, 0);
  f.PastText(p.txt, p.brk);
  EXPECT_EQ(Texts(), p.after);
  ExpectCursor(p.curX, p.curY);
  for (int32_t y = 0; y <= p.curY; ++y) EXPECT_EQ(Lines[y].Parsed, 0) << y;
}

INSTANTIATE_TEST_SUITE_P(TextRanges, PasteTest, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, PasteReplacesASelectionWhicheverEndIsTheAnchor) {
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    Load({"abcdef", "ghij", "tail"}, 0, 2);
    if (backwards)
      Select(2, 1, 2, 0);
    else
      Select(2, 0, 2, 1);
    // The selection is removed first and the text goes in at its start, so "ab" and "ij" end up
    // around "XY" and the cursor is at 2 + 2 = 4.
    f.PastText("XY");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abXYij", "tail"}));
    ExpectCursor(4, 0);
    ExpectSelection(2, 0, 2, 0);  // the callers decide whether to follow the cursor
  }
}

TEST_F(EditTest, PastedLinesAreUnmarkedAndMarksBelowMoveWithTheirLines) {
  Load({"a0", "a1", "a2"}, 1, 0);
  Lines[0].Mark = 1;
  Lines[2].Mark = 1;
  // A value the paste itself would not produce, to show that WantX is left alone.
  f.WantX = 7;
  f.PastText("x\r\ny\r\nz");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"ax", "y", "z0", "a1", "a2"}));
  const std::vector<int16_t> marks = {1, 0, 0, 0, 1};
  for (size_t y = 0; y < marks.size(); ++y) EXPECT_EQ(Lines[y].Mark, marks[y]) << y;
  EXPECT_EQ(f.WantX, 7);
}

// No caller passes an empty text; it still removes a selection and adds nothing.
TEST_F(EditTest, EmptyPasteOnlyRemovesTheSelection) {
  Load({"abcdef"}, 1, 0);
  f.PastText("");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"abcdef"}));
  ExpectCursor(1, 0);
  Select(1, 0, 3, 0);
  f.PastText("");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"adef"}));
  ExpectCursor(1, 0);
}

TEST_F(EditTest, HugeTextsPasteWhole) {
  Load({"<>", "end"}, 1, 0);
  std::string lines;
  // Each line is 98 letters and a CR LF, 100 bytes, so the whole text has ten million.
  for (int i = 0; i < 100000; ++i) lines += std::string(98, 'a' + i % 26) + "\r\n";
  f.PastText(lines);
  // The 100000 breaks add as many lines to the two that were loaded.
  ASSERT_EQ(modSTR::LineCount(), 100002);
  EXPECT_EQ(Lines[0].Text, "<" + std::string(98, 'a'));
  EXPECT_EQ(Lines[100000].Text, ">");
  ExpectCursor(0, 100000);

  Load({"<>"}, 1, 0);
  f.PastText(std::string(10'000'000, 'q'));
  ASSERT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Lines[0].Text.size(), 10'000'002u);
  // One pasted line without a break: the cursor ends after "<" and the ten million letters, just
  // before ">".
  EXPECT_EQ(f.CurX, 10'000'001);
  EXPECT_EQ(Lines[0].Text.back(), '>');
}

}  // namespace
