#include "core/text_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {

size_t CountCrLf(std::string_view text, Way way) {
  const char* const p = text.data();
  const size_t n = text.size();
  size_t count = 0, i = 0;
#if defined(__SSE2__)
  if (way == Way::Sse2) {
    // Each pair found takes one from its byte's counter, which are added up
    // before 255 steps could wrap them.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (i + 17 <= n) {
      __m128i counts = zero;
      for (int step = 0; step < 255 && i + 17 <= n; ++step, i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        counts = _mm_sub_epi8(counts, _mm_and_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(b, lf)));
      }
      const __m128i sums = _mm_sad_epu8(counts, zero);
      count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
  }
#else
  (void)way;
#endif
  for (; i + 1 < n; ++i) count += (p[i] == '\r') & (p[i + 1] == '\n');
  return count;
}

size_t CountLf(std::string_view text) {
  // The compiler counts this loop sixteen bytes at a time on every machine.
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    uint8_t lfs = 0;
    for (const size_t end = std::min(text.size(), i + 255); i < end; ++i) lfs += text[i] == '\n';
    count += lfs;
  }
  return count;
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
    if (word & 0x8080808080808080u) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

}  // namespace scan
