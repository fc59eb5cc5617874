#include "core/charset.h"

#include <algorithm>
#include <iterator>

namespace {

// 0x80-0x9F; the five codes Windows leaves undefined map to the C1 controls
// of the same number, as Windows itself converts them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

char UnicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
  const auto at = std::find(std::begin(kHigh), std::end(kHigh), c);
  if (at == std::end(kHigh)) return '?';
  return static_cast<char>(0x80 + (at - std::begin(kHigh)));
}
