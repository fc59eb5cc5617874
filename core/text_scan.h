#pragma once
// The searches that big texts go through byte by byte: where lines end and
// where ASCII stops. SSE2, which every x86-64 has, looks at sixteen bytes at
// once; the portable way gives the same answers on other machines, and tests
// choose either to compare the two.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scan {

enum class Way { Portable, Sse2 };
#if defined(__SSE2__)
inline constexpr Way kBest = Way::Sse2;
#else
inline constexpr Way kBest = Way::Portable;
#endif

// Where the CR LF pairs at or after from start, in order, written to at: as
// many as there are or fit, stopping once fewer than 16 places are left. At
// least one while there is one and room holds 16 or more.
size_t FindCrLfs(std::string_view text, size_t from, size_t* at, size_t room, Way way = kBest);

// f(line) for each line of a text that has CR LF between lines, in order:
// one more than there are pairs.
template <class F>
void ForEachLine(std::string_view text, F&& f, Way way = kBest) {
  constexpr size_t kRoom = 1024;
  size_t at[kRoom];
  size_t start = 0;
  for (size_t found; (found = FindCrLfs(text, start, at, kRoom, way)) != 0;)
    for (size_t k = 0; k < found; ++k) {
      f(text.substr(start, at[k] - start));
      start = at[k] + 2;
    }
  f(text.substr(start));
}

// How many CR LF pairs text holds.
size_t CountCrLf(std::string_view text, Way way = kBest);
// How many LFs text holds.
size_t CountLf(std::string_view text);
// The first byte at or after from that is an LF (with lf) or not ASCII
// (with high); text.size() when there is none.
size_t FindStop(std::string_view text, size_t from, bool lf, bool high, Way way = kBest);
// The first byte at or after from that is not ASCII; text.size() when none is.
size_t SkipAscii(std::string_view text, size_t from, Way way = kBest);

}  // namespace scan
