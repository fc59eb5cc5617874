/*
 * Counts line breaks and finds the first byte that is not ASCII. Where SSE2 is built in and asked
 * for, both go through the text in steps of sixteen bytes and leave a tail too short for a step to
 * plain loops, which otherwise do the whole work.
 */
#include "core/text_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

namespace {

template <Break kBreak>
size_t Count(std::string_view text, Way way) {
  const char* const p = text.data();
  const size_t n = text.size();
  // A CR LF is looked for with the byte after the sixteen.
  constexpr size_t kAfter = kBreak == Break::CrLf ? 1 : 0;
  size_t count = 0, i = 0;
#if defined(__SSE2__)
  if (way == Way::Sse2) {
    // Each break found takes one from its byte's counter, which are added up
    // before 255 steps could wrap them.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (i + 16 + kAfter <= n) {
      __m128i counts = zero;
      for (int step = 0; step < 255 && i + 16 + kAfter <= n; ++step, i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // A match is 0xFF, that is -1, in its byte, so subtracting it below adds one.
        __m128i found = _mm_cmpeq_epi8(a, kBreak == Break::CrLf ? cr : lf);
        if constexpr (kBreak == Break::CrLf)
          found = _mm_and_si128(
              found,
              _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), lf));
        counts = _mm_sub_epi8(counts, found);
      }
      // Adds up the eight counters of each half: at most 8 * 255 = 2040, so the low 32 bits hold
      // each sum.
      const __m128i sums = _mm_sad_epu8(counts, zero);
      count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
  }
#else
  (void)way;
#endif
  for (; i + kAfter < n; ++i)
    count += kBreak == Break::CrLf ? (p[i] == '\r') & (p[i + 1] == '\n') : p[i] == '\n';
  return count;
}

}  // namespace

size_t CountBreaks(std::string_view text, Break b, Way way) {
  // LfOrCrLf is counted as Lf, since such a break holds one LF with or without a CR before it.
  return b == Break::CrLf ? Count<Break::CrLf>(text, way) : Count<Break::Lf>(text, way);
}

size_t SkipAscii(std::string_view text, size_t from, Way way) {
  const char* const p = text.data();
  const size_t n = text.size();
  size_t i = from;
#if defined(__SSE2__)
  if (way == Way::Sse2) {
    for (; i + 16 <= n; i += 16) {
      const auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
      // Bit k stands for byte i + k, so the lowest bit set is the first byte that is not ASCII.
      if (mask) return i + static_cast<size_t>(std::countr_zero(mask));
    }
  }
#else
  (void)way;
#endif
  // Eight at a time, then one by one.
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    // This tells only that one of the eight is not ASCII; the loop below finds which, whatever the
    // machine's byte order.
    if (word & 0x8080808080808080u) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

}  // namespace scan
