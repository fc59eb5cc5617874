#include "platform/qt/cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/charset.h"
#include "core/document_file.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr size_t kChunk = 16;

// Stores sixteen units narrowed to bytes at out and marks which of them are
// beyond ASCII (bit k for unit k). Only units below 0x80 narrow to their own
// byte; the others are done again one by one.
template <scan::Way kWay>
unsigned Narrow(const char16_t* p, char* out) {
#if defined(__SSE2__)
  if constexpr (kWay == scan::Way::Sse2) {
    // The pack saturates as if the units were signed, so which are ASCII is
    // asked apart: no bits beyond the low seven.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i beyond = _mm_set1_epi16(static_cast<short>(0xFF80)), zero = _mm_setzero_si128();
    const __m128i ascii = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, beyond), zero),
                                          _mm_cmpeq_epi16(_mm_and_si128(b, beyond), zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xFFFF;
  }
#endif
  unsigned high = 0;
  for (size_t k = 0; k < kChunk; ++k) {
    out[k] = static_cast<char>(p[k]);
    high |= unsigned{p[k] >= 0x80} << k;
  }
  return high;
}

// The same for sixteen bytes of UTF-8: ASCII is itself.
template <scan::Way kWay>
unsigned Narrow(const char* p, char* out) {
#if defined(__SSE2__)
  if constexpr (kWay == scan::Way::Sse2) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return static_cast<unsigned>(_mm_movemask_epi8(bytes));
  }
#endif
  unsigned high = 0;
  for (size_t k = 0; k < kChunk; ++k) {
    out[k] = p[k];
    high |= unsigned{static_cast<unsigned char>(p[k]) >= 0x80} << k;
  }
  return high;
}

// The byte of the character at p[i], which moves past it: a surrogate pair
// is one character outside Windows-1252, one "?".
char One(const char16_t* p, size_t& i, size_t n) {
  const char16_t u = p[i++];
  if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(p[i])) {
    ++i;
    return '?';
  }
  return FromUnicode(QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
}

// The same for UTF-8; "?" for a byte that is not.
char One(const char* p, size_t& i, size_t n) {
  char32_t cp;
  if (docfile::NextCodePoint(std::string_view(p, n), i, cp)) return FromUnicode(cp);
  ++i;
  return '?';
}

// Which of sixteen bytes are beyond ASCII, and which are the CR of a CR LF
// (the seventeenth byte is read for that); bit k for byte k.
struct Marked {
  unsigned high, crlf;
};

template <scan::Way kWay>
void Mark(const char* p, Marked& m) {
  m.crlf = scan::BreakMask<kWay, scan::Break::CrLf>(p);
#if defined(__SSE2__)
  if constexpr (kWay == scan::Way::Sse2) {
    m.high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    return;
  }
#endif
  m.high = 0;
  for (size_t k = 0; k < kChunk; ++k)
    m.high |= unsigned{static_cast<unsigned char>(p[k]) >= 0x80} << k;
}

// Units from i up to end (one more where a surrogate pair straddles it) as
// bytes at o, which returns its end. Sixteen units at a time while they are
// ASCII, each chunk's bytes stored whole, so up to kChunk bytes beyond the
// end may be written; the last units short of a chunk are done one by one.
template <scan::Way kWay, class Unit>
char* EncodeRun(const Unit* p, size_t& i, size_t end, size_t n, char* o) {
  while (i + kChunk <= end) {
    const unsigned high = Narrow<kWay>(p + i, o);
    // A chunk all ASCII moves i on by the same step every time, so the next
    // chunk is loaded without waiting for this one's marks.
    if (high == 0) [[likely]] {
      o += kChunk;
      i += kChunk;
      continue;
    }
    const auto ascii = static_cast<size_t>(std::countr_zero(high));
    o += ascii;
    i += ascii;
    *o++ = One(p, i, n);
  }
  while (i < end) *o++ = One(p, i, n);
  return o;
}

// Each character's byte. A unit takes at most one byte (a pair straddling a
// block's end is one byte for two units), so the room for the whole text
// is always enough.
template <class Unit>
std::string Encode(const Unit* p, size_t n, scan::Way way) {
  constexpr size_t kBlock = 16384;
  std::string out(n + kChunk, '\0');
  char* o = out.data();
  for (size_t i = 0; i < n;) {
    const size_t end = std::min(n, i + kBlock);
    o = way == scan::Way::Sse2 ? EncodeRun<scan::Way::Sse2>(p, i, end, n, o)
                               : EncodeRun<scan::Way::Portable>(p, i, end, n, o);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

// The UTF-16 units of bytes.
QString Decode(std::string_view text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(out.data());
  for (const char c : text) *d++ = Table()[static_cast<unsigned char>(c)];
  return out;
}

// The UTF-8 of text at o, CR LF as LF; returns the end. Sixteen bytes at a
// time up to the first beyond ASCII: each chunk is stored whole, and each CR
// of a CR LF dropped by storing the rest of the chunk again one place back,
// so up to 2 * kChunk bytes beyond the end may be written.
template <scan::Way kWay>
char* ToUtf8(std::string_view text, char* o) {
  const char* const p = text.data();
  const size_t n = text.size();
  Marked m;
  size_t i = 0;
  // Drops the CR of each pair marked in drop from the chunk at from, whose
  // bytes are stored at to; how many. The first goes without a branch, at
  // the chunk's end (where the next chunk's bytes go) if there is none; only
  // more take the loop.
  const auto drops = [](const char* from, unsigned drop, char* to) -> size_t {
    const auto k = static_cast<size_t>(std::countr_zero(drop | 1u << kChunk));
    std::memcpy(to + k, from + k + 1, kChunk);
    size_t dropped = drop != 0;
    for (unsigned more = drop & (drop - 1); more; more &= more - 1) {
      const auto j = static_cast<size_t>(std::countr_zero(more));
      std::memcpy(to + j - dropped, from + j + 1, kChunk);
      ++dropped;
    }
    return dropped;
  };
  while (i + 2 * kChunk + 1 <= n) {
    Mark<kWay>(p + i, m);
    std::memcpy(o, p + i, kChunk);
    // A chunk all ASCII moves i on by the same step every time, so the next
    // chunk is loaded without waiting for this one's marks.
    if (m.high == 0) [[likely]] {
      const size_t dropped = drops(p + i, m.crlf, o);
      o += kChunk - dropped;
      i += kChunk;
      continue;
    }
    const auto ascii = static_cast<size_t>(std::countr_zero(m.high));
    const size_t dropped = drops(p + i, m.crlf & ((1u << ascii) - 1), o);
    o += ascii - dropped;
    i += ascii;
    o = Cp1252ToUtf8(static_cast<unsigned char>(p[i++]), o);
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c != '\r')
      o = Cp1252ToUtf8(c, o);
    else if (i + 1 == n || p[i + 1] != '\n')
      *o++ = '\r';  // a CR of its own stays; CR LF becomes LF
  }
  return o;
}

// How many bytes of text are beyond ASCII.
template <scan::Way kWay>
size_t CountHigh(std::string_view text) {
  const char* const p = text.data();
  const size_t n = text.size();
  size_t count = 0, i = 0;
#if defined(__SSE2__)
  if constexpr (kWay == scan::Way::Sse2) {
    // A byte beyond ASCII is negative as a signed one and takes one from its
    // counter, which are added up before 255 chunks could wrap them.
    const __m128i zero = _mm_setzero_si128();
    while (i + kChunk <= n) {
      __m128i counts = zero;
      for (int step = 0; step < 255 && i + kChunk <= n; ++step, i += kChunk)
        counts = _mm_sub_epi8(
            counts, _mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), zero));
      const __m128i sums = _mm_sad_epu8(counts, zero);
      count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
  }
#endif
  for (; i < n; ++i) count += static_cast<unsigned char>(p[i]) >= 0x80;
  return count;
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

std::string FromUnicode(const QString& text, scan::Way way) {
  return Encode(reinterpret_cast<const char16_t*>(text.constData()),
                static_cast<size_t>(text.size()), way);
}

std::string FromUtf8(std::string_view utf8, scan::Way way) {
  return Encode(utf8.data(), utf8.size(), way);
}

QByteArray ToClipboard(std::string_view text, scan::Way way) {
  // Room for three bytes of UTF-8 per byte beyond ASCII; room never written
  // to costs no memory.
  const size_t high = way == scan::Way::Sse2 ? CountHigh<scan::Way::Sse2>(text)
                                             : CountHigh<scan::Way::Portable>(text);
  QByteArray out(static_cast<qsizetype>(text.size() + 2 * high + 2 * kChunk), Qt::Uninitialized);
  char* const o = way == scan::Way::Sse2 ? ToUtf8<scan::Way::Sse2>(text, out.data())
                                         : ToUtf8<scan::Way::Portable>(text, out.data());
  out.truncate(o - out.data());
  return out;
}

}  // namespace cp1252
