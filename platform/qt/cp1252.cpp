#include "platform/qt/cp1252.h"

#include "core/charset.h"

namespace cp1252 {

char32_t ToUnicode(unsigned char c) {
  return Cp1252ToUnicode(c);
}

QString ToUnicode(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char ch : text)
    out.append(QChar(static_cast<char16_t>(ToUnicode(static_cast<unsigned char>(ch)))));
  return out;
}

char FromUnicode(char32_t c) {
  return UnicodeToCp1252(c);
}

std::string FromUnicode(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // Code points, so that a character outside the BMP becomes one "?".
  for (const char32_t c : text.toUcs4()) out.push_back(FromUnicode(c));
  return out;
}

}  // namespace cp1252
