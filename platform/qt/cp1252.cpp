#include "platform/qt/cp1252.h"

#include <array>

#include "core/charset.h"

namespace cp1252 {

namespace {

// Each byte's UTF-16 unit, looked up rather than worked out per character.
const std::array<char16_t, 256>& Table() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[c] = static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return t;
  }();
  return table;
}

// Writes the bytes of UTF-16 text to out, which has room for one byte per
// unit plus one per lone LF when crlf is set; returns the end.
char* Encode(const QString& text, bool crlf, char* out) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* end = p + text.size();
  for (char16_t prev = 0; p < end; prev = *p++) {
    const char16_t u = *p;
    if (u < 0x80) {
      if (crlf && u == '\n' && prev != '\r') *out++ = '\r';
      *out++ = static_cast<char>(u);
    } else if (QChar::isHighSurrogate(u) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
      *out++ = '?';  // one character outside the BMP is one "?"
      ++p;
    } else {
      *out++ = FromUnicode(QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

std::string Encode(const QString& text, bool crlf) {
  size_t room = static_cast<size_t>(text.size());
  if (crlf) room += static_cast<size_t>(text.count(u'\n'));
  std::string out(room, '\0');
  out.resize(static_cast<size_t>(Encode(text, crlf, out.data()) - out.data()));
  return out;
}

QString Decode(std::string_view text, bool lf) {
  const auto& table = Table();
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* d = begin;
  // Stretches between the CRs are plain lookups, with no test per byte.
  for (size_t i = 0; i < text.size();) {
    const size_t cr = lf ? text.find('\r', i) : std::string_view::npos;
    const size_t stop = cr == std::string_view::npos ? text.size() : cr;
    for (; i < stop; ++i) *d++ = table[static_cast<unsigned char>(text[i])];
    if (stop == text.size()) break;
    if (stop + 1 == text.size() || text[stop + 1] != '\n') *d++ = u'\r';
    ++i;
  }
  out.truncate(d - begin);
  return out;
}

}  // namespace

char32_t ToUnicode(unsigned char c) {
  return Cp1252ToUnicode(c);
}

QString ToUnicode(std::string_view text) {
  return Decode(text, false);
}

char FromUnicode(char32_t c) {
  return UnicodeToCp1252(c);
}

std::string FromUnicode(const QString& text) {
  return Encode(text, false);
}

std::string FromClipboard(const QString& text) {
  return Encode(text, true);
}

QString ToClipboard(std::string_view text) {
  return Decode(text, true);
}

}  // namespace cp1252
