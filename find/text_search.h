#pragma once
// Where a search text occurs: one rule for the live highlight, Find, Replace
// and Replace All, so that what is found is always what is highlighted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_store.h"

namespace search {

constexpr size_t npos = std::string::npos;

// The hits of a text in one line: found from left to right, each search
// starting right after the end of the previous hit, so hits never overlap.
// Letters are compared without regard to case unless matchCase. An empty
// text has no hits, and no line holds a line break.
class Matcher {
 public:
  Matcher(std::string_view what, bool matchCase);

  size_t Length() const { return what_.size(); }
  // The first hit that starts at or after from; npos when there is none.
  size_t Next(std::string_view line, size_t from) const;
  // The last hit that starts before `before`; npos when there is none.
  size_t Previous(std::string_view line, size_t before) const;
  // f(start) for every hit, left to right.
  template <class F>
  void ForEach(std::string_view line, F&& f) const {
    for (size_t q = Find(line, 0); q != npos; q = Find(line, q + what_.size())) f(q);
  }
  // The line with every hit replaced by `with` into out; how many there were
  // (out is only written when there was one).
  size_t ReplaceAll(std::string_view line, std::string_view with, std::string& out) const;

 private:
  // Where the text occurs first at or after from, whether or not a hit
  // before it overlaps.
  size_t Find(std::string_view line, size_t from) const;

  std::array<char, 256> fold_;   // each character as compared: lower case, or itself
  std::array<bool, 256> first_;  // the characters that compare equal to the first one
  std::string what_;             // folded
  std::vector<size_t> fail_;     // length of the longest proper border of each prefix
};

// A hit's place: its line and the column it starts at.
struct Place {
  int32_t y = 0;
  size_t x = 0;
};

// The first hit at or after column x of line y in document order, or with
// backward the last hit that starts before it; past either end of the
// document the search goes on from the other. False when there is none.
bool FindHit(const LineStore& lines, const Matcher& m, Place from, bool backward, Place& hit);

// The line a typed number names, as the gutter counts them (from 0); false
// with what to tell the user when it names none of count lines.
bool LineNumber(std::string_view typed, int32_t count, int32_t& line, std::string& refusal);

// What the user is told: no hit of `what` anywhere, and how many Replace All
// replaced. In the editor's characters, as the search text is.
std::string NotFound(std::string_view what);
std::string Replaced(int64_t count);

}  // namespace search
