#include "platform/qt/cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// The bytes of UTF-16 units without LF, one per unit but for a surrogate
// pair, which is one "?"; returns the end.
char* EncodeStretch(const char16_t* p, const char16_t* end, char* out) {
  // Plain ASCII first, narrowed in a loop the compiler vectorises; only a
  // stretch with anything else in it is done again unit by unit.
  char16_t any = 0;
  const auto n = end - p;
  for (ptrdiff_t i = 0; i < n; ++i) {
    any |= p[i];
    out[i] = static_cast<char>(p[i]);
  }
  if (any < 0x80) return out + n;
  for (; p < end; ++p) {
    const char16_t u = *p;
    if (QChar::isHighSurrogate(u) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
      *out++ = '?';  // one character outside the BMP is one "?"
      ++p;
    } else {
      *out++ = FromUnicode(QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

// Each unit's byte; with crlf, a lone LF becomes CR LF. The units are narrowed
// a block at a time into a buffer that stays in the cache, and only then cut
// at LF, each line copied sixteen bytes at a time: the lines are short, and a
// call per line into Qt's search or memmove costs more than their bytes.
std::string Encode(const QString& text, bool crlf) {
  const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
  const size_t size = static_cast<size_t>(text.size());
  constexpr size_t kBlock = 4096, kChunk = 16;
  size_t room = size;
  if (crlf)
    for (size_t i = 0; i < size; ++i) room += begin[i] == u'\n';
  // Room for a last chunk's bytes beyond the end, cut off at the end.
  std::string out(room + kChunk, '\0');
  char* const first = out.data();
  char* o = first;
  char block[kBlock + 1 + kChunk] = {};
  for (size_t from = 0; from < size;) {
    size_t to = std::min(size, from + kBlock);
    // A surrogate pair stays in one block: it is one "?".
    if (to < size && QChar::isHighSurrogate(begin[to - 1])) ++to;
    if (!crlf) {
      o = EncodeStretch(begin + from, begin + to, o);
    } else {
      const std::string_view bytes(
          block, static_cast<size_t>(EncodeStretch(begin + from, begin + to, block) - block));
      // Only an LF maps to an LF byte, and only a CR to a CR byte.
      for (size_t at = 0; at < bytes.size();) {
        const size_t lf = std::min(bytes.find('\n', at), bytes.size());
        for (size_t k = at; k < lf; k += kChunk) std::memcpy(o + (k - at), block + k, kChunk);
        o += lf - at;
        if (lf == bytes.size()) break;
        if (o == first || o[-1] != '\r') *o++ = '\r';
        *o++ = '\n';
        at = lf + 1;
      }
    }
    from = to;
  }
  out.resize(static_cast<size_t>(o - first));
  return out;
}

// The UTF-16 units of bytes.
QString Decode(std::string_view text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(out.data());
  for (const char c : text) *d++ = Table()[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace

char32_t ToUnicode(unsigned char c) {
  return Cp1252ToUnicode(c);
}

QString ToUnicode(std::string_view text) {
  return Decode(text);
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

QByteArray ToClipboard(std::string_view text) {
  // Room for three bytes of UTF-8 per byte beyond ASCII; room never written
  // to costs no memory.
  size_t high = 0;
  for (const char c : text) high += static_cast<unsigned char>(c) >= 0x80;
  QByteArray out(static_cast<qsizetype>(text.size() + 2 * high), Qt::Uninitialized);
  const char* const p = text.data();
  const size_t n = text.size();
  char* const begin = out.data();
  char* o = begin;
  // Eight bytes at a time while they hold no CR and nothing beyond ASCII:
  // the lines are short, and a search call per line costs more than they do.
  // Each word is stored before it is looked at: the output is never ahead of
  // the input by more than the room for the bytes beyond ASCII already met.
  static_assert(std::endian::native == std::endian::little, "the lowest byte comes first");
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  for (size_t i = 0; i < n;) {
    if (i + 8 <= n) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      std::memcpy(o, &v, 8);
      const uint64_t cr = v ^ kOnes * '\r';
      // The lowest byte flagged is the first CR or byte beyond ASCII.
      const uint64_t stop = ((cr - kOnes) & ~cr & kHigh) | (v & kHigh);
      if (stop == 0) {
        i += 8, o += 8;
        continue;
      }
      const size_t k = static_cast<size_t>(std::countr_zero(stop)) / 8;
      i += k, o += k;
    }
    const auto c = static_cast<unsigned char>(p[i++]);
    if (c != '\r')
      o = Cp1252ToUtf8(c, o);
    else if (i == n || p[i] != '\n')
      *o++ = '\r';  // a CR of its own stays; CR LF becomes LF
  }
  out.truncate(o - begin);
  return out;
}

}  // namespace cp1252
