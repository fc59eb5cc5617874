#include "platform/qt/cp1252.h"

#include <algorithm>
#include <iterator>

namespace cp1252 {
namespace {

// 0x80-0x9F; the five codes Windows leaves undefined map to the C1 controls
// of the same number, as Windows itself converts them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t ToUnicode(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

QString ToUnicode(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char ch : text)
    out.append(QChar(static_cast<char16_t>(ToUnicode(static_cast<unsigned char>(ch)))));
  return out;
}

char FromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
  const auto at = std::find(std::begin(kHigh), std::end(kHigh), c);
  if (at == std::end(kHigh)) return '?';
  return static_cast<char>(0x80 + (at - std::begin(kHigh)));
}

std::string FromUnicode(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // Code points, so that a character outside the BMP becomes one "?".
  for (const char32_t c : text.toUcs4()) out.push_back(FromUnicode(c));
  return out;
}

}  // namespace cp1252
