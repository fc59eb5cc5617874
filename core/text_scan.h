#pragma once
// The searches that big texts go through byte by byte: where lines end and
// where ASCII stops. SSE2, which every x86-64 has, looks at sixteen bytes at
// once; the portable way gives the same answers on other machines, and tests
// choose either to compare the two.
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

enum class Way { Portable, Sse2 };
#if defined(__SSE2__)
inline constexpr Way kBest = Way::Sse2;
#else
inline constexpr Way kBest = Way::Portable;
#endif

// What ends a line: CR LF, as the editor joins lines; the LF of a file that
// has them; or, in another program's text, an LF with any CR before it
// belonging to the break. The break is found at its LF or CR LF (BreakText).
enum class Break { CrLf, Lf, LfOrCrLf };
constexpr size_t BreakSize(Break b) {
  return b == Break::CrLf ? 2 : 1;
}
constexpr std::string_view BreakText(Break b) {
  return b == Break::CrLf ? "\r\n" : "\n";
}

// Bit k set where a line break is found at p[k], for sixteen bytes; a CR LF
// reads the seventeenth byte too.
template <Way kWay, Break kBreak>
inline unsigned BreakMask(const char* p) {
#if defined(__SSE2__)
  if constexpr (kWay == Way::Sse2) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (kBreak != Break::CrLf) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8('\n'))));
    } else {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          _mm_cmpeq_epi8(a, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))));
    }
  }
#endif
  unsigned m = 0;
  for (size_t k = 0; k < 16; ++k)
    m |= unsigned{kBreak != Break::CrLf ? p[k] == '\n' : p[k] == '\r' && p[k + 1] == '\n'} << k;
  return m;
}

// Where a line that starts at begin ends, its break found at at: before
// the CR of an LF that has one, where that CR belongs to the break.
template <Break kBreak>
inline size_t LineEnd(const char* p, size_t begin, size_t at) {
  if constexpr (kBreak == Break::LfOrCrLf) return at - (at > begin && p[at - 1] == '\r');
  return at;
}
inline size_t LineEnd(std::string_view text, size_t begin, size_t at, Break b) {
  return b == Break::LfOrCrLf ? LineEnd<Break::LfOrCrLf>(text.data(), begin, at) : at;
}

// How many line breaks of the kind text holds.
size_t CountBreaks(std::string_view text, Break b, Way way = kBest);
// The first byte at or after from that is not ASCII; text.size() when none is.
size_t SkipAscii(std::string_view text, size_t from, Way way = kBest);

}  // namespace scan
