#include "core/text_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr scan::Way kWays[] = {scan::Way::Portable, scan::Way::Sse2};

// Bytes mostly plain, with CR, LF, CR LF, LF CR and bytes beyond ASCII
// between them, runs long and short.
std::string RandomText(std::mt19937& rng, size_t length) {
  const std::string_view odd[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n", "\x80", "\xFF", "\xE9\r\n"};
  std::string text;
  while (text.size() < length) {
    text.append(rng() % 40, static_cast<char>('a' + rng() % 26));
    text += odd[rng() % std::size(odd)];
  }
  text.resize(length);
  return text;
}

// The lines between CR LF pairs, as the standard library finds them.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string_view::npos; start = at + 2)
    lines.emplace_back(text.substr(start, at - start));
  lines.emplace_back(text.substr(start));
  return lines;
}

size_t FirstHigh(std::string_view text, size_t from) {
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) ++from;
  return from;
}

TEST(TextScan, BothWaysFindWhatTheStandardLibraryFinds) {
  std::mt19937 rng(1226);
  for (int round = 0; round < 4000; ++round) {
    const std::string whole = RandomText(rng, rng() % 200);
    // Every start, so that each byte falls at every place of a chunk.
    const std::string_view text =
        std::string_view(whole).substr(std::min<size_t>(round % 32, whole.size()));
    const std::vector<std::string> want = Lines(text);
    const size_t from = text.empty() ? 0 : rng() % text.size();
    for (const scan::Way way : kWays) {
      SCOPED_TRACE(testing::Message() << round << (way == scan::Way::Sse2 ? " sse2" : " portable"));
      ASSERT_EQ(scan::CountBreaks(text, scan::Break::CrLf, way), want.size() - 1);
      const auto lfs = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
      ASSERT_EQ(scan::CountBreaks(text, scan::Break::Lf, way), lfs);
      ASSERT_EQ(scan::CountBreaks(text, scan::Break::LfOrCrLf, way), lfs);
      // The breaks in each sixteen bytes, as the chunks of a pass see them.
      for (size_t at = 0; at + 17 <= text.size(); ++at) {
        unsigned crlf = 0, lf = 0;
        for (size_t k = 0; k < 16; ++k) {
          crlf |= unsigned{text.compare(at + k, 2, "\r\n") == 0} << k;
          lf |= unsigned{text[at + k] == '\n'} << k;
        }
        const char* p = text.data() + at;
        const bool sse2 = way == scan::Way::Sse2;
        ASSERT_EQ((sse2 ? scan::BreakMask<scan::Way::Sse2, scan::Break::CrLf>(p)
                        : scan::BreakMask<scan::Way::Portable, scan::Break::CrLf>(p)),
                  crlf)
            << at;
        ASSERT_EQ((sse2 ? scan::BreakMask<scan::Way::Sse2, scan::Break::Lf>(p)
                        : scan::BreakMask<scan::Way::Portable, scan::Break::Lf>(p)),
                  lf)
            << at;
      }
      ASSERT_EQ(scan::SkipAscii(text, from, way), FirstHigh(text, from));
    }
  }
}

}  // namespace
