#include "find/text_search.h"

#include <algorithm>

#include "core/charset.h"

namespace search {

// Knuth-Morris-Pratt on folded characters: the time is linear in the line,
// so a text that nearly matches everywhere costs no more than one that never
// does; between partial matches a tight loop skips to the next character that
// could start one.
Matcher::Matcher(std::string_view what, bool matchCase) : what_(what), fail_(what.size(), 0) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    fold_[c] = matchCase ? ch : LCaseChar(ch);
  }
  for (char& c : what_) c = fold_[static_cast<unsigned char>(c)];
  for (int c = 0; c < 256; ++c) first_[c] = !what_.empty() && fold_[c] == what_[0];
  for (size_t i = 1, k = 0; i < what_.size(); ++i) {
    while (k > 0 && what_[i] != what_[k]) k = fail_[k - 1];
    if (what_[i] == what_[k]) ++k;
    fail_[i] = k;
  }
}

size_t Matcher::Find(std::string_view line, size_t from) const {
  const size_t m = what_.size(), n = line.size();
  if (m == 0 || from >= n || n - from < m) return npos;
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  for (size_t i = from, k = 0; i < n; ++i) {
    if (k == 0) {
      while (i < n && !first_[s[i]]) ++i;
      if (i == n) break;
    }
    const char c = fold_[s[i]];
    while (k > 0 && c != what_[k]) k = fail_[k - 1];
    if (c == what_[k] && ++k == m) return i + 1 - m;
  }
  return npos;
}

size_t Matcher::Next(std::string_view line, size_t from) const {
  size_t q = Find(line, 0);
  while (q != npos && q < from) q = Find(line, q + what_.size());
  return q;
}

size_t Matcher::Previous(std::string_view line, size_t before) const {
  size_t last = npos;
  for (size_t q = Find(line, 0); q != npos && q < before; q = Find(line, q + what_.size()))
    last = q;
  return last;
}

size_t Matcher::ReplaceAll(std::string_view line, std::string_view with, std::string& out) const {
  size_t count = 0, done = 0;
  ForEach(line, [&](size_t q) {
    if (count++ == 0) out.clear();
    out.append(line.substr(done, q - done)).append(with);
    done = q + what_.size();
  });
  if (count > 0) out.append(line.substr(done));
  return count;
}

bool FindHit(const LineStore& lines, const Matcher& m, Place from, bool backward, Place& hit) {
  const auto n = static_cast<int32_t>(lines.size());
  if (n == 0 || m.Length() == 0) return false;
  auto at = [&](int32_t y, size_t x) {
    const LineText& text = lines[y].Text;
    const size_t q = backward ? m.Previous(text, x) : m.Next(text, x);
    if (q != npos) hit = {y, q};
    return q != npos;
  };
  const int32_t y0 = std::clamp(from.y, 0, n - 1);
  if (at(y0, from.x)) return true;
  // The lines after it in the search's direction, from the other end on, and
  // last the whole start line again: its hits on the other side of x.
  for (int32_t i = 1, y = y0; i <= n; ++i) {
    y = backward ? (y == 0 ? n - 1 : y - 1) : (y == n - 1 ? 0 : y + 1);
    if (at(y, backward ? npos : 0)) return true;
  }
  return false;
}

bool LineNumber(std::string_view typed, int32_t count, int32_t& line, std::string& refusal) {
  const size_t a = typed.find_first_not_of(' ');
  const size_t b = typed.find_last_not_of(' ');
  const std::string_view digits = a == npos ? std::string_view() : typed.substr(a, b - a + 1);
  const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
  const std::string range =
      "the lines are numbered 0 to " + std::to_string(std::max(count - 1, 0)) + ".";
  if (!number) {
    refusal = "\"" + std::string(typed) + "\" is not a line number: " + range;
    return false;
  }
  // Leading zeros aside, more than ten digits names no line of any document.
  const std::string_view value =
      digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  const int64_t n = value.size() > 10 ? INT64_MAX
                    : value.empty()   ? 0
                                      : std::stoll(std::string(value));
  if (n >= count) {
    refusal = "There is no line " + std::string(digits) + ": " + range;
    return false;
  }
  line = static_cast<int32_t>(n);
  return true;
}

namespace {

// A search text as a message quotes it: its first line, and not much of that.
std::string Quoted(std::string_view what) {
  constexpr size_t kShown = 40;
  const size_t cut = std::min(what.find("\r\n"), kShown);
  return "\"" + std::string(what.substr(0, cut)) + (cut < what.size() ? "...\"" : "\"");
}

}  // namespace

std::string NotFound(std::string_view what) {
  if (what.empty()) return "There is no text to find.";
  return Quoted(what) + " was not found.";
}

std::string Replaced(int64_t count) {
  return "Replaced " + std::to_string(count) + (count == 1 ? " match." : " matches.");
}

}  // namespace search
