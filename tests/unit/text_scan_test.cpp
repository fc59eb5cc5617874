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

size_t FirstStop(std::string_view text, size_t from, bool lf, bool high) {
  const size_t atLf = lf ? std::min(text.find('\n', from), text.size()) : text.size();
  return high ? std::min(atLf, FirstHigh(text, from)) : atLf;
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
      ASSERT_EQ(scan::CountCrLf(text, way), want.size() - 1);
      ASSERT_EQ(scan::CountLf(text),
                static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
      std::vector<std::string> got;
      scan::ForEachLine(
          text, [&](std::string_view line) { got.emplace_back(line); }, way);
      ASSERT_EQ(got, want);
      for (const bool lf : {false, true})
        for (const bool high : {false, true})
          ASSERT_EQ(scan::FindStop(text, from, lf, high, way), FirstStop(text, from, lf, high))
              << lf << high;
      ASSERT_EQ(scan::SkipAscii(text, from, way), FirstHigh(text, from));
    }
  }
}

TEST(TextScan, PairsAreFoundInBatchesThatFitTheRoomGiven) {
  // Nothing but pairs and short lines: more than a batch holds, and more
  // than two pairs in a chunk, which takes the branch of its own.
  std::string text;
  for (int k = 0; k < 3000; ++k) text += k % 3 ? "\r\n" : "ab\r\n";
  for (const scan::Way way : kWays) {
    std::vector<size_t> at(40);
    size_t from = 0, total = 0;
    for (size_t found; (found = scan::FindCrLfs(text, from, at.data(), at.size(), way)) != 0;) {
      ASSERT_LE(found, at.size());
      for (size_t k = 0; k < found; ++k) {
        ASSERT_EQ(text.compare(at[k], 2, "\r\n"), 0);
        ASSERT_EQ(text.find("\r\n", from), at[k]);  // none skipped
        from = at[k] + 2;
      }
      total += found;
    }
    EXPECT_EQ(total, 3000u);
  }
}

}  // namespace
