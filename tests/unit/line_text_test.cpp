#include "core/line_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Many texts edited at random, each beside a std::string doing the same: a
// span handed out twice, or a freed span still in use, shows up as another
// text changing.
TEST(LineText, RandomEditsMatchStdStringAndLeaveOtherTextsAlone) {
  std::mt19937 rng(20261222);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n + 1)); };
  // Lengths around every kind of span: none, small steps, wide steps and
  // lines long enough for a block of their own.
  const std::vector<size_t> lengths = {0, 1, 3, 4, 5, 17, 255, 256, 257, 700, 5000, 16385, 40000};
  std::vector<LineText> texts(40);
  std::vector<std::string> model(texts.size());
  for (int step = 0; step < 6000; ++step) {
    const size_t i = pick(texts.size() - 1);
    LineText& t = texts[i];
    std::string& m = model[i];
    const size_t len = lengths[pick(lengths.size() - 1)] / (1 + pick(3));
    const std::string piece(len, static_cast<char>('a' + step % 26));
    const size_t pos = pick(m.size()), n = pick(m.size() - pos);
    switch (rng() % 7) {
      case 0:
        t.insert(pos, piece), m.insert(pos, piece);
        break;
      case 1:
        t.erase(pos, n), m.erase(pos, n);
        break;
      case 2:
        t.append(piece), m.append(piece);
        break;
      case 3:
        t = piece, m = piece;
        break;
      case 4:
        t.replace(pos, n, len, '#'), m.replace(pos, n, len, '#');
        break;
      case 5: {  // a piece of the text itself, put back into it
        const std::string self = m.substr(pos, n);
        t.insert(pos, std::string_view(t).substr(pos, n));
        m.insert(pos, self);
        break;
      }
      default: {  // texts move and copy as the line store moves records
        const size_t j = pick(texts.size() - 1);
        if (rng() % 2) {
          texts[j] = texts[i], model[j] = model[i];
        } else if (i != j) {
          texts[j] = std::move(texts[i]), model[j] = std::move(model[i]);
          EXPECT_TRUE(texts[i].empty());
          model[i].clear();
        }
      }
    }
    if (step % 100 == 0 || step == 5999) {
      for (size_t k = 0; k < texts.size(); ++k) {
        ASSERT_EQ(std::string_view(texts[k]), model[k]) << "text " << k << " after step " << step;
        std::string copy(model[k].size() + LineText::kCopySlack, '-');
        copy.resize(static_cast<size_t>(texts[k].CopyTo(copy.data()) - copy.data()));
        ASSERT_EQ(copy, model[k]) << "copy of text " << k << " after step " << step;
      }
    }
  }
}

TEST(LineText, FreedSpansAreReusedForTextsOfTheSameSize) {
  const LineText kept("held throughout, as a document's other lines are");
  auto make = [] {
    std::vector<LineText> texts;
    for (size_t n = 1; n < 3000; n += 7) texts.emplace_back(std::string(n, 'x'));
    return texts;
  };
  auto first = make();
  const size_t freeWhileHeld = LineText::PoolFreeBytes();
  first.clear();
  EXPECT_GT(LineText::PoolFreeBytes(), freeWhileHeld);
  // The same sizes again take back exactly the spans given up, nothing new.
  auto again = make();
  EXPECT_EQ(LineText::PoolFreeBytes(), freeWhileHeld);
  EXPECT_EQ(std::string_view(again.back()), std::string(2997, 'x'));
}

TEST(LineText, TextsMadeAfterTheLastOneIsFreedLieInOrder) {
  // Freed spans are handed out last freed first; a new document read after
  // the old one is gone would be scattered over them.
  {
    std::vector<LineText> old;
    for (size_t n = 0; n < 2000; ++n) old.emplace_back(std::string(n % 40 + 1, 'o'));
  }
  std::vector<LineText> fresh;
  for (size_t n = 0; n < 2000; ++n) fresh.emplace_back(std::string(n % 40 + 1, 'n'));
  for (size_t n = 1; n < fresh.size(); ++n)
    ASSERT_EQ(fresh[n].data(), fresh[n - 1].data() + fresh[n - 1].capacity()) << n;
}

TEST(LineText, RoomFollowsTheSizeBothWays) {
  LineText t(std::string(100000, 'y'));
  EXPECT_GE(t.capacity(), 100000u);
  EXPECT_LE(t.capacity(), 125000u);
  t.erase(10);
  EXPECT_EQ(t, "yyyyyyyyyy");
  EXPECT_LE(t.capacity(), 12u);
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.capacity(), 0u);
}

TEST(LineText, PositionsBeyondTheEndAreRefusedLikeStdString) {
  LineText t(std::string_view("abc"));
  EXPECT_THROW(t.insert(4, "x"), std::out_of_range);
  EXPECT_THROW(t.erase(4), std::out_of_range);
  EXPECT_EQ(t, "abc");
  t.erase(1, 100);  // a count past the end stops at the end
  EXPECT_EQ(t, "a");
  t.resize(3);
  EXPECT_EQ(std::string(t), std::string("a\0\0", 3));
}

// A text marked as read stays so through copies and moves and through writes
// that leave it as it is; a write that changes it makes it the user's.
TEST(LineText, StaysAsReadUntilAWriteChangesIt) {
  const struct {
    const char* what;
    std::function<void(LineText&)> write;
    bool asRead;
  } cases[] = {
      {"insert", [](LineText& t) { t.insert(2, "x"); }, false},
      {"insert of a character", [](LineText& t) { t.insert(0, 4, ' '); }, false},
      {"erase", [](LineText& t) { t.erase(1, 1); }, false},
      {"append", [](LineText& t) { t += " y"; }, false},
      {"push_back", [](LineText& t) { t.push_back(':'); }, false},
      {"assign of other text", [](LineText& t) { t = std::string_view("dim B"); }, false},
      {"assign of the same length", [](LineText& t) { t.assign(5, '#'); }, false},
      {"replace", [](LineText& t) { t.replace(0, 3, "DIM"); }, false},
      {"resize shorter", [](LineText& t) { t.resize(2); }, false},
      {"resize longer", [](LineText& t) { t.resize(9); }, false},
      {"clear", [](LineText& t) { t.clear(); }, false},
      {"copy of a text not read", [](LineText& t) { t = LineText("dim b"); }, false},
      {"assign of the same text", [](LineText& t) { t = std::string("dim b"); }, true},
      {"append of nothing", [](LineText& t) { t.append(""); }, true},
      {"erase at the end", [](LineText& t) { t.erase(5); }, true},
      {"resize to its size", [](LineText& t) { t.resize(5); }, true},
      {"replace by the same", [](LineText& t) { t.replace(1, 2, "im"); }, true},
      {"self-assignment", [](LineText& t) { t = static_cast<const LineText&>(t); }, true},
      {"copied", [](LineText& t) { t = LineText(t); }, true},
      {"moved away and back",
       [](LineText& t) {
         LineText held(std::move(t));
         EXPECT_FALSE(t.AsRead());
         t = std::move(held);
       },
       true},
      {"reading", [](LineText& t) { EXPECT_EQ(t.substr(0, 3), "dim"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineText t("dim b");
    t.MarkAsRead();
    c.write(t);
    EXPECT_EQ(t.AsRead(), c.asRead);
  }
  // A copy carries the mark in both directions.
  LineText read("x"), other("y");
  read.MarkAsRead();
  other = read;
  EXPECT_TRUE(other.AsRead());
  read = LineText("z");
  EXPECT_FALSE(read.AsRead());
  EXPECT_EQ(sizeof(LineText), 8u);
}

}  // namespace
