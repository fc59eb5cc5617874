#include "core/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using modSTR::Lines;

namespace {

void Make(std::initializer_list<const char*> texts) {
  Lines.clear();
  for (const char* t : texts) {
    LineRec r;
    r.Text = t;
    Lines.push_back(r);
  }
}

std::vector<std::string> Texts() {
  std::vector<std::string> out;
  for (const auto& l : Lines) out.push_back(l.Text);
  return out;
}

TEST(LineStore, CountsAreZeroBeforeAnyDocument) {
  Lines.clear();
  EXPECT_EQ(modSTR::LineCount(), 0);
  EXPECT_EQ(modSTR::PartCount(0), 0);
  modSTR::ClearParts(3);  // no line there: must not touch anything
  modSTR::DeleteLine(0);
  EXPECT_EQ(modSTR::LineCount(), 0);
}

TEST(LineStore, RunsComeBackInOrderWithTheirColours) {
  Make({"abc"});
  modSTR::AddPart(0, "a", 0);
  modSTR::AddPart(0, "bc", 0xFFFFFFu);
  modSTR::AddPart(0, "", 8421504);
  ASSERT_EQ(modSTR::PartCount(0), 3);
  EXPECT_EQ(modSTR::Parts(0), (std::vector<std::string>{"a", "bc", ""}));
  EXPECT_EQ(modSTR::PartColors(0), (std::vector<std::string>{"0", "16777215", "8421504"}));
  EXPECT_EQ(std::stoul(modSTR::PartColors(0)[1]), 0xFFFFFFu);

  Lines[0].Parsed = -1;
  Lines[0].Mark = 1;
  modSTR::ClearParts(0);
  EXPECT_EQ(modSTR::PartCount(0), 0);
  EXPECT_FALSE(Lines[0].Runs.HasStorage());
  EXPECT_EQ(Lines[0].Text, "abc");
  EXPECT_EQ(Lines[0].Parsed, -1);
  EXPECT_EQ(Lines[0].Mark, 1);
  modSTR::AddPart(0, "x", 5);
  EXPECT_EQ(modSTR::PartCount(0), 1);
}

TEST(LineStore, InsertLineMovesWholeRecordsDown) {
  Make({"zero", "one", "two"});
  Lines[1].Mark = 1;
  modSTR::AddPart(1, "one", 7);
  Lines[1].Parsed = -1;
  modSTR::InsertLine(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"zero", "", "one", "two"}));
  EXPECT_EQ(Lines[1].Mark, 0);
  EXPECT_EQ(Lines[1].Parsed, 0);
  EXPECT_EQ(Lines[2].Mark, 1);
  EXPECT_EQ(Lines[2].Parsed, -1);
  EXPECT_EQ(modSTR::Parts(2), (std::vector<std::string>{"one"}));

  modSTR::InsertLine(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", "zero", "", "one", "two"}));
  EXPECT_EQ(Lines[0].Parsed, 0);
}

TEST(LineStore, InsertLinePastTheEndAppendsExactlyOne) {
  for (int y : {3, 4, 1000}) {
    Make({"a", "b", "c"});
    modSTR::InsertLine(y);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", ""})) << "index " << y;
  }
}

TEST(LineStore, DeleteLineMovesLaterLinesUpWithTheirMarks) {
  Make({"a", "b", "c"});
  Lines[2].Mark = 1;
  modSTR::DeleteLine(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Lines[1].Mark, 1);

  Make({"a", "b", "c"});
  Lines[0].Mark = 1;
  modSTR::DeleteLine(2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines[0].Mark, 1);
}

TEST(LineStore, TheOnlyLineIsNeverDeleted) {
  Make({"keep me"});
  Lines[0].Mark = 1;
  modSTR::DeleteLine(0);
  ASSERT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Lines[0].Text, "keep me");
  EXPECT_EQ(Lines[0].Mark, 1);
}

TEST(LineStore, BehavesAsAnArrayThroughAnyMixOfChanges) {
  // The same changes on a plain vector of (text, mark); inserts and erases
  // land anywhere, so the records cross the store's gap in every direction.
  using Model = std::vector<std::pair<std::string, int16_t>>;
  // Starting as a loaded document starts: every record in place, no gap.
  Model model;
  Lines.assign(30, LineRec{});
  for (size_t i = 0; i < 30; ++i)
    model.emplace_back(Lines[i].Text = "loaded " + std::to_string(i), 0);
  std::mt19937 rng(11);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
  for (int step = 0; step < 4000; ++step) {
    const std::string text = "line " + std::to_string(step) + std::string(pick(40), 'x');
    const size_t at = pick(model.size());
    switch (pick(6)) {
      case 0: {
        // Marked lines, or empty records as a paste inserts them.
        const size_t n = pick(70);
        const bool empty = step % 3 == 0;
        LineRec r;
        r.Text = empty ? "" : text;
        r.Mark = empty ? 0 : 1;
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), n, r);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), n, {r.Text, r.Mark});
        break;
      }
      case 1:
      case 2: {
        const size_t to = std::min(model.size(), at + pick(3));
        Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(at),
                    Lines.begin() + static_cast<std::ptrdiff_t>(to));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                    model.begin() + static_cast<std::ptrdiff_t>(to));
        break;
      }
      case 3:
        modSTR::InsertLine(static_cast<int32_t>(at));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {"", 0});
        break;
      case 4:
        if (model.size() > 1 && at < model.size()) {
          modSTR::DeleteLine(static_cast<int32_t>(at));
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      default:
        Lines.emplace_back().Text = text;
        model.emplace_back(text, 0);
        break;
    }
    ASSERT_EQ(Lines.size(), model.size()) << "step " << step;
    if (step % 50 == 0 || model.size() < 20) {
      size_t i = 0;
      for (const LineRec& l : Lines) {
        ASSERT_EQ(l.Text, model[i].first) << "line " << i << " after step " << step;
        ASSERT_EQ(l.Mark, model[i].second) << "line " << i << " after step " << step;
        ++i;
      }
    }
  }
  Lines.resize(3);
  ASSERT_EQ(modSTR::LineCount(), 3);
  EXPECT_EQ(Lines.back().Text, model[2].first);
  Lines.assign(2, LineRec{});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", ""}));
}

// Runs reading back as added, whatever way the store holds them: few and
// short, many, long, in many colours, or texts that are not the line's.
TEST(LineStore, RunsReadBackAsAddedInEveryForm) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, uint32_t>> runs;
  };
  std::vector<Case> cases;
  cases.push_back({"six short",
                   "Dim a = 1 ' x",
                   {{"Dim", 5}, {" a = ", 0}, {"1", 9}, {" ", 0}, {"' x", 7}, {"", 0}}});
  Case many{"seventy runs", "", {}};
  for (int i = 0; i < 70; ++i) {
    many.runs.emplace_back(std::to_string(i), static_cast<uint32_t>(i % 3));
    many.text += std::to_string(i);
  }
  cases.push_back(many);
  cases.push_back(
      {"a long run", std::string(300, 'a') + "b", {{std::string(300, 'a'), 0xFF}, {"b", 1}}});
  Case colours{"forty colours", "", {}};
  for (uint32_t i = 0; i < 40; ++i) {
    colours.runs.emplace_back("c", 0x10000 * i + 3);
    colours.text += "c";
  }
  cases.push_back(colours);
  Case palette{"three hundred colours", std::string(300, 'z'), {}};
  for (uint32_t i = 0; i < 300; ++i) palette.runs.emplace_back("z", 0x123400 + i);
  cases.push_back(palette);
  cases.push_back({"not the line's text", "abc", {{"a", 1}, {"stale", 2}, {"bc", 3}}});
  cases.push_back({"beyond the line", "ab", {{"ab", 1}, {"c", 2}}});

  for (const Case& c : cases) {
    Make({"before"});
    Lines[0].Text = c.text;
    std::vector<std::string> texts, colours;
    for (const auto& [part, colour] : c.runs) {
      modSTR::AddPart(0, part, colour);
      texts.push_back(part);
      colours.push_back(std::to_string(colour));
    }
    EXPECT_EQ(modSTR::PartCount(0), static_cast<int32_t>(c.runs.size())) << c.name;
    EXPECT_EQ(modSTR::Parts(0), texts) << c.name;
    EXPECT_EQ(modSTR::PartColors(0), colours) << c.name;
    modSTR::ClearParts(0);
    EXPECT_EQ(modSTR::PartCount(0), 0) << c.name;
    EXPECT_FALSE(Lines[0].Runs.HasStorage()) << c.name;
  }
}

TEST(LineStore, RecordsThatShareRunsKeepTheirOwnWhenOneChanges) {
  // Enough runs to need storage of their own, which the new line shares.
  std::string text;
  for (int i = 0; i < 20; ++i) text += static_cast<char>('a' + i);
  Make({text.c_str()});
  for (int i = 0; i < 20; ++i) modSTR::AddPart(0, text.substr(i, 1), static_cast<uint32_t>(i));
  const auto before = modSTR::PartColors(0);
  modSTR::InsertLine(0);
  ASSERT_EQ(modSTR::PartCount(0), 20);  // the stale runs travel into the new line
  modSTR::AddPart(1, "", 99);           // one more run on the moved line only
  EXPECT_EQ(modSTR::PartCount(0), 20);
  EXPECT_EQ(modSTR::PartCount(1), 21);
  modSTR::ClearParts(0);
  modSTR::AddPart(0, "", 5);
  auto colours = modSTR::PartColors(1);
  colours.pop_back();
  EXPECT_EQ(colours, before);
  EXPECT_EQ(modSTR::Parts(1)[19], "t");
}

TEST(LineStore, ANewLineHoldsNoneOfTheStorageOfTheLineItWasMadeFrom) {
  const std::string longLine(1000000, 'x');
  Make({longLine.c_str()});
  for (int i = 0; i < 50; ++i) modSTR::InsertLine(0);
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(Lines[i].Text.empty());
    EXPECT_LT(Lines[i].Text.capacity(), 1000u) << "line " << i;
  }
  EXPECT_EQ(Lines[50].Text.size(), 1000000u);
}

// What a watcher hears, in order: "w Y", "i Y n", "e Y n", "r".
struct HeardWatcher : LineWatcher {
  std::vector<std::string> heard;
  void Writing(int32_t Y) override { heard.push_back("w " + std::to_string(Y)); }
  void Inserting(int32_t Y, int32_t n) override {
    heard.push_back("i " + std::to_string(Y) + " " + std::to_string(n));
  }
  void Erasing(int32_t Y, int32_t n) override {
    heard.push_back("e " + std::to_string(Y) + " " + std::to_string(n));
  }
  void Replacing() override { heard.push_back("r"); }
};

// The lines of a text put in at once are those that inserting empty records
// and writing each would give, as read or not, wherever the store's gap
// lies; the watcher hears of one insert and of no writes.
TEST(LineStore, InsertLinesGivesWhatInsertingLineByLineGives) {
  std::mt19937 rng(20261226);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
  auto line = [&] {
    switch (pick(5)) {
      case 0:
        return std::string();
      case 1:
        return std::string(16385 + pick(3000), 'L');  // beyond the pool's spans
      default: {
        std::string s(pick(80), ' ');
        for (char& c : s) c = static_cast<char>(pick(255));  // lone CRs and LFs among them
        return s;
      }
    }
  };
  const scan::Break breaks[] = {scan::Break::CrLf, scan::Break::Lf, scan::Break::LfOrCrLf};
  for (int round = 0; round < 600; ++round) {
    const scan::Break brk = breaks[round % 3];
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> pieces(1 + pick(40));
    std::string text;
    for (size_t k = 0; k < pieces.size(); ++k) {
      pieces[k] = line();
      if (brk != scan::Break::CrLf) {
        std::replace(pieces[k].begin(), pieces[k].end(), '\n', 'n');
        // Another program's CR before a break would be the break's.
        while (brk == scan::Break::LfOrCrLf && !pieces[k].empty() && pieces[k].back() == '\r')
          pieces[k].pop_back();
      } else {
        // No CR LF inside a piece, nor a CR at its end to pair with the break.
        for (size_t c; (c = pieces[k].find("\r\n")) != std::string::npos;) pieces[k][c] = 'r';
        while (!pieces[k].empty() && pieces[k].back() == '\r') pieces[k].pop_back();
      }
      // Another program's lines end either way.
      if (k > 0) text += brk == scan::Break::LfOrCrLf && pick(1) ? "\r\n" : scan::BreakText(brk);
      text += pieces[k];
    }
    const bool asRead = pick(1) == 1;
    // Two stores alike, their gaps somewhere in the middle.
    Make({"a", "b", "c", "d", "e"});
    for (size_t k = 0, m = pick(4); k < m; ++k)
      Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(pick(Lines.size() - 1)));
    Lines[0].Mark = 1;
    const LineStore old = Lines;
    const auto at = static_cast<std::ptrdiff_t>(pick(Lines.size()));

    LineStore byLine = old;
    byLine.insert(byLine.begin() + at, pieces.size(), LineRec{});
    for (size_t k = 0; k < pieces.size(); ++k) {
      byLine[static_cast<size_t>(at) + k].Text.assign(pieces[k]);
      if (asRead) byLine[static_cast<size_t>(at) + k].Text.MarkAsRead();
    }

    HeardWatcher w;
    Lines.Watch(&w);
    const auto it = Lines.InsertLines(Lines.begin() + at, text, asRead, {}, brk);
    Lines.Watch(nullptr);
    EXPECT_EQ(it - Lines.begin(), at);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"i " + std::to_string(at) + " " +
                                                 std::to_string(pieces.size())}));
    ASSERT_EQ(Lines.size(), byLine.size());
    for (size_t i = 0; i < Lines.size(); ++i) {
      ASSERT_EQ(Lines[i].Text, std::string_view(byLine[i].Text)) << "line " << i;
      EXPECT_EQ(Lines[i].Text.AsRead(), byLine[i].Text.AsRead()) << "line " << i;
      EXPECT_EQ(Lines[i].Mark, byLine[i].Mark) << "line " << i;
      EXPECT_EQ(Lines[i].Parsed, byLine[i].Parsed) << "line " << i;
    }
    // The new lines are lines like any other: a write to one is heard.
    Lines.Watch(&w);
    Lines[static_cast<size_t>(at)].Text += "x";
    Lines.Watch(nullptr);
    EXPECT_EQ(w.heard.back(), "w " + std::to_string(at));
  }
}

// Lines of every size the pool rounds differently, several of its chunks in
// all: lines that reach a chunk's end move whole to the next one, and those
// too long for a chunk get blocks of their own, the last line as well.
TEST(LineStore, InsertLinesCutsLinesAcrossThePoolsChunks) {
  const size_t sizes[] = {0,  1,   3,   4,   5,   15,   16,   17,    31,    32,    33,    63,    64,
                          65, 255, 256, 257, 300, 1000, 4095, 16383, 16384, 16385, 20000, 300000};
  std::mt19937 rng(1226);
  for (const scan::Break brk : {scan::Break::CrLf, scan::Break::Lf, scan::Break::LfOrCrLf}) {
    std::vector<std::string> pieces;
    std::string text;
    for (size_t total = 0; total < (size_t{3} << 20);) {
      std::string piece(sizes[rng() % std::size(sizes)], ' ');
      for (char& c : piece) c = static_cast<char>('!' + rng() % 90);
      total += piece.size();
      if (!pieces.empty()) text += scan::BreakText(brk);
      text += piece;
      pieces.push_back(std::move(piece));
    }
    Make({"first", "last"});
    Lines.InsertLines(Lines.begin() + 1, text, false, {}, brk);
    ASSERT_EQ(Lines.size(), pieces.size() + 2);
    EXPECT_EQ(Lines[0].Text, "first");
    EXPECT_EQ(Lines.back().Text, "last");
    for (size_t k = 0; k < pieces.size(); ++k)
      ASSERT_EQ(Lines[k + 1].Text, pieces[k])
          << "line " << k << ", " << pieces[k].size() << " bytes";
    // Each line owns its span: rewriting one leaves its neighbours as they are.
    for (size_t k = 1; k <= pieces.size(); k += 7) Lines[k].Text.assign(pieces[k - 1].size(), '#');
    for (size_t k = 1; k <= pieces.size(); ++k)
      ASSERT_EQ(Lines[k].Text, k % 7 == 1 ? std::string(pieces[k - 1].size(), '#') : pieces[k - 1])
          << "line " << k - 1;
  }
}

// A large text tells its progress as it goes, in order, below the whole.
TEST(LineStore, InsertLinesTellsItsProgress) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "PRINT " + std::to_string(i) + "\r\n";
  std::vector<double> told;
  Make({""});
  Lines.InsertLines(Lines.begin(), text, false, [&](double d) { told.push_back(d); });
  EXPECT_EQ(Lines.size(), 1000002u);
  EXPECT_EQ(Lines[999999].Text, "PRINT 999999");
  ASSERT_GE(told.size(), 2u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GT(told.front(), 0.0);
  EXPECT_LT(told.back(), 1.0);
}

}  // namespace
