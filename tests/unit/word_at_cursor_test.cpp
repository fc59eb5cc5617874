#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"

namespace {

struct WordCase {
  std::string line;
  int32_t curX;
  std::string word;  // empty: no word, and the bounds stay as they were
  int32_t x1, x2;
};

class WordAtCursor : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAtCursor, FindsTheWordAndItsBounds) {
  const WordCase& c = GetParam();
  TestEditor ed;
  // The word comes from the cursor line, not from line 0.
  ed.Load({"other words here", c.line});
  ed.form.CurY = 1;
  ed.form.CurX = c.curX;
  int32_t X1 = -7, X2 = -9;
  EXPECT_EQ(ed.form.GetCurrentWord(X1, X2), c.word);
  if (c.word.empty()) {
    EXPECT_EQ(X1, -7);
    EXPECT_EQ(X2, -9);
  } else {
    EXPECT_EQ(X1, c.x1);
    EXPECT_EQ(X2, c.x2);
  }
  EXPECT_EQ(ed.Text(1), c.line);
}

const std::string kLong(100000, 'a');

INSTANTIATE_TEST_SUITE_P(
    Table, WordAtCursor,
    ::testing::Values(
        // The probe looks right of the cursor first, then left.
        WordCase{"print x", 0, "print", 1, 5}, WordCase{"print x", 3, "print", 1, 5},
        WordCase{"print x", 5, "print", 1, 5}, WordCase{"print x", 6, "x", 7, 7},
        WordCase{"print x", 7, "x", 7, 7}, WordCase{"a(b)", 2, "b", 3, 3},
        WordCase{"a, b", 2, "", 0, 0}, WordCase{"(pri", 4, "pri", 2, 4},
        WordCase{"abc.", 4, "abc", 1, 3}, WordCase{"abc. x", 4, "", 0, 0},
        WordCase{"x=y+1", 0, "x=y+1", 1, 5}, WordCase{"x=y+1", 3, "x=y+1", 1, 5},
        WordCase{"x=y+1", 5, "x=y+1", 1, 5},
        // Every separator bounds a word, a tab too; quotes, $ and apostrophe do not.
        WordCase{"a b,c.d(e)f@g#h;i", 8, "e", 9, 9}, WordCase{"@#;x$'\"y;", 5, "x$'\"y", 4, 8},
        WordCase{"\tprint\tx", 1, "print", 2, 6}, WordCase{"\tprint\tx", 7, "x", 8, 8},
        // Lines without a word.
        WordCase{"", 0, "", 0, 0}, WordCase{"", 5, "", 0, 0}, WordCase{".", 0, "", 0, 0},
        WordCase{".", 1, "", 0, 0}, WordCase{" ,.()@#;", 4, "", 0, 0},
        WordCase{" ,.()@#;", 8, "", 0, 0}, WordCase{" word", 0, "", 0, 0},
        // A cursor beyond the end of the line probes the last character.
        WordCase{"go to", 1000000, "to", 4, 5},
        // Characters 128-255 are word characters.
        WordCase{"\xE9t\xE9 \xFF\x80", 1, "\xE9t\xE9", 1, 3},
        WordCase{"\xE9t\xE9 \xFF\x80", 6, "\xFF\x80", 5, 6},
        // Very long lines.
        WordCase{kLong, 50000, kLong, 1, 100000}, WordCase{kLong + " b", 100000, kLong, 1, 100000},
        WordCase{kLong + " b", 100002, "b", 100002, 100002},
        WordCase{std::string(100000, ' '), 99999, "", 0, 0}));

}  // namespace
