/*
 * Tests the search code without an editor. A Matcher finds the hits within one line, FindHit uses
 * it to go through a LineStore from a given place and on from the other end, and LineNumber and
 * the message functions turn typed input and results into text for the user. Stepping and
 * replacing have to agree with the hits ForEach reports, counted from the left without overlap,
 * whichever way the search runs.
 */
#include "find/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_store.h"

namespace {

using search::npos;

// Gathers the positions in the order ForEach reports them, so that a row can check order and
// number at once.
std::vector<size_t> Hits(const std::string& line, const std::string& what, bool matchCase) {
  std::vector<size_t> hits;
  search::Matcher(what, matchCase).ForEach(line, [&](size_t q) { hits.push_back(q); });
  return hits;
}

TEST(Matcher, FindsHitsLeftToRightWithoutOverlap) {
  // After a partial match the search must not skip too far: "ababx" fails in "abababx" at index 4,
  // but the "ab" at 2 already begins the real hit. Ignoring case also covers bytes beyond ASCII,
  // so 0xC9 matches 0xE9. An empty search text has no hits, not one at each position.
  struct Case {
    std::string line, what;
    bool matchCase;
    std::vector<size_t> hits;
  } cases[] = {
      {"abcABCaBc", "abc", false, {0, 3, 6}},
      {"abcABCaBc", "abc", true, {0}},
      {"abcABCaBc", "aBc", true, {6}},
      {"aaaa", "aa", false, {0, 2}},  // next to each other
      {"aaa", "aa", false, {0}},      // the overlapping one is no hit
      {"aab", "ab", false, {1}},      // a partial match falls back
      {"abababx", "ababx", false, {2}},
      {"x\xC9t\xE9", "\xE9", false, {1, 3}},  // letters of the whole set fold
      {"\xFF\x9F", "\x9F", false, {0, 1}},
      {"abc", "", false, {}},
      {"", "a", false, {}},
      {"ab", "abc", false, {}},
      {"a\r\nb", "a\r\nb", false, {0}},  // a line never holds CR LF, but the rule is plain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " / " + c.what);
    EXPECT_EQ(Hits(c.line, c.what, c.matchCase), c.hits);
  }
}

TEST(Matcher, NextAndPreviousStepThroughTheHitsOnly) {
  const search::Matcher m("aa", false);
  const std::string line = "aaaaa";  // hits at 0 and 2
  const struct {
    // Next accepts a hit at the start itself, Previous only one before it, and npos means from the
    // line's end. From 1, Next gives 2 and not 1, because the pair at 1 overlaps the hit at 0.
    size_t from, next, previous;
  } cases[] = {
      {0, 0, npos}, {1, 2, 0}, {2, 2, 0}, {3, npos, 2}, {5, npos, 2}, {npos, npos, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(m.Next(line, c.from), c.next);
    EXPECT_EQ(m.Previous(line, c.from), c.previous);
  }
}

TEST(Matcher, ReplaceAllReplacesEveryHitOnce) {
  // Replacing goes by the hits of the original line and does not search its own output: "a.a.a"
  // with "aa" for "a" stops after three.
  struct Case {
    std::string line, what, with;
    bool matchCase;
    size_t count;
    std::string out;
  } cases[] = {
      {"a.a.a", "a", "aa", false, 3, "aa.aa.aa"},  // the replacement holds the search text
      {"aaaa", "aa", "b", false, 2, "bb"},
      {"aaa", "aa", "", false, 1, "a"},
      {"Dim x As dim", "DIM", "Let", false, 2, "Let x As Let"},
      {"Dim x As dim", "dim", "Let", true, 1, "Dim x As Let"},
      {"xyz", "q", "r", false, 0, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " / " + c.what);
    // Filled in advance, because a call without hits has to leave the output as it was.
    std::string out = "untouched";
    EXPECT_EQ(search::Matcher(c.what, c.matchCase).ReplaceAll(c.line, c.with, out), c.count);
    EXPECT_EQ(out, c.out);
  }
}

// Builds a store from texts alone; the other fields of each record keep their defaults.
LineStore Store(const std::vector<std::string>& lines) {
  LineStore store;
  store.assign(lines.size(), LineRec{});
  for (size_t i = 0; i < lines.size(); ++i) store[i].Text = lines[i];
  return store;
}

// The hit's place is compared only where found is true. The start column may be npos, which means
// the end of the line.
struct DocCase {
  std::vector<std::string> lines;
  std::string what;
  bool backward;
  int32_t y;
  size_t x;
  bool found;
  int32_t hitY;
  size_t hitX;
};

TEST(DocumentSearch, GoesOnFromTheOtherEndAndFindsNothingWhereNothingIs) {
  const std::vector<std::string> doc = {"one two", "", "two", "x two two"};
  // Backwards, a hit at the start itself does not count: from 0, 4 the search passes over it and
  // goes on at the bottom, to 3, 6. After the turn the start line is searched once more, so a
  // single hit is found from either side of it. A text with a line break finds nothing, since the
  // lines are stored without their breaks.
  const DocCase cases[] = {
      {doc, "two", false, 0, 0, true, 0, 4},
      {doc, "two", false, 0, 4, true, 0, 4},  // a hit at the start place is found
      {doc, "two", false, 0, 5, true, 2, 0},
      {doc, "two", false, 3, 3, true, 3, 6},
      {doc, "two", false, 3, 7, true, 0, 4},  // past the last hit: from the top
      {doc, "TWO", false, 1, 0, true, 2, 0},
      {doc, "two", true, 0, 4, true, 3, 6},  // before the first hit: from the bottom
      {doc, "two", true, 2, 1, true, 2, 0},
      {doc, "two", true, 2, 0, true, 0, 4},
      {doc, "two", true, 3, npos, true, 3, 6},
      {{"ab"}, "ab", false, 0, 1, true, 0, 0},  // the only hit, behind the start
      {{"ab"}, "ab", true, 0, 0, true, 0, 0},
      {{"ab", "cd"}, "ab", false, 0, 9, true, 0, 0},  // a column beyond the line's end
      {doc, "three", false, 0, 0, false, 0, 0},
      {doc, "three", true, 2, 0, false, 0, 0},
      {doc, "", false, 0, 0, false, 0, 0},
      {doc, "two\r\n", false, 0, 0, false, 0, 0},
      {{""}, "a", false, 0, 0, false, 0, 0},
  };
  for (const DocCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.what << (c.backward ? " back from " : " from ") << c.y << "," << c.x);
    const LineStore store = Store(c.lines);
    const search::Matcher m(c.what, false);
    // A place no row expects, so a hit reported without being filled in would fail.
    search::Place hit{-1, 99};
    EXPECT_EQ(search::FindHit(store, m, {c.y, c.x}, c.backward, hit), c.found);
    if (c.found) {
      EXPECT_EQ(hit.y, c.hitY);
      EXPECT_EQ(hit.x, c.hitX);
    }
  }
}

TEST(LineNumber, TakesTheGuttersNumbersAndRefusesAllOthers) {
  // Blanks around the number and leading zeros are accepted; a sign, an exponent or a blank inside
  // is not a number. Twenty digits get the same answer as 10, so a value too large for an integer
  // must not wrap round to a valid line.
  const struct {
    std::string typed;
    int32_t line;  // -1: refused
    std::string refusal;
  } cases[] = {
      {"0", 0, ""},
      {"9", 9, ""},
      {" 7 ", 7, ""},
      {"007", 7, ""},
      {"10", -1, "There is no line 10: the lines are numbered 0 to 9."},
      {"99999999999999999999", -1,
       "There is no line 99999999999999999999: the lines are numbered 0 to 9."},
      {"-1", -1, "\"-1\" is not a line number: the lines are numbered 0 to 9."},
      {"", -1, "\"\" is not a line number: the lines are numbered 0 to 9."},
      {"1e3", -1, "\"1e3\" is not a line number: the lines are numbered 0 to 9."},
      {"4 5", -1, "\"4 5\" is not a line number: the lines are numbered 0 to 9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Still -1 after a refusal: the line is written only when the input is accepted, and the
    // refusal only when it is not.
    int32_t line = -1;
    std::string refusal;
    EXPECT_EQ(search::LineNumber(c.typed, 10, line, refusal), c.line >= 0);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(Messages, QuoteTheSearchTextShortAndCountTheReplacements) {
  EXPECT_EQ(search::NotFound("abc"), "\"abc\" was not found.");
  EXPECT_EQ(search::NotFound(""), "There is no text to find.");
  // The quote ends at the first line break or after 40 characters, and dots stand for the rest.
  EXPECT_EQ(search::NotFound("ab\r\ncd"), "\"ab...\" was not found.");
  EXPECT_EQ(search::NotFound(std::string(50, 'x')),
            "\"" + std::string(40, 'x') + "...\" was not found.");
  EXPECT_EQ(search::Replaced(0), "Replaced 0 matches.");
  EXPECT_EQ(search::Replaced(1), "Replaced 1 match.");
  EXPECT_EQ(search::Replaced(100000), "Replaced 100000 matches.");
}

}  // namespace
