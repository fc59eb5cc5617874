#include <algorithm>
#include <cstdint>
#include <string>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "syntax/syntax.h"

using modSTR::Lines;

std::string frmMain::GetCurrentWord(int32_t& X1, int32_t& X2) const {
  const LineText& s = Lines[CurY].Text;
  const auto n = static_cast<int64_t>(s.size());
  if (n == 0) return {};
  // Positions count from 1 here, as the bounds that go back to the caller.
  const auto sep = [&s](int64_t p) { return IsTechSymb(std::string_view(&s[p - 1], 1)) != 0; };

  // Look right of the cursor first; at the end of the line that is the last character.
  const int64_t q = std::clamp<int64_t>(int64_t{CurX} + 1, 1, n);
  int64_t start = q;
  if (sep(q)) {
    if (CurX <= 0 || q == 1 || sep(q - 1)) return {};
    start = q - 1;
  }
  int64_t first = start, last = start;
  while (first > 1 && !sep(first - 1)) --first;
  while (last < n && !sep(last + 1)) ++last;
  X1 = static_cast<int32_t>(first);
  X2 = static_cast<int32_t>(last);
  return s.substr(first - 1, last - first + 1);
}
