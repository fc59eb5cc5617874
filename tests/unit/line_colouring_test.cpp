/*
 * Checks how FormateLine cuts a line into coloured runs and recases its keywords, first on
 * hand-written lines, then against a second colourer built into the tests. Each test fills the
 * global Lines, calls FormateLine on an index and reads the runs back through modSTR, so a load
 * must come before a colouring and a colouring before the runs are read. The reference colourer,
 * RefColour, works on its own copy of the document, and the last test runs both in step, line by
 * line, comparing text, runs and the Parsed mark.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/charset.h"
#include "core/line_store.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSettings::clrComment;
using modSettings::clrKeyword;
using modSettings::clrNumber;
using modSettings::clrString;
using modSettings::clrText;
using modSTR::Lines;

namespace {

using Runs = std::vector<std::pair<std::string, uint32_t>>;

class Colouring : public ::testing::Test {
 protected:
  // Two tests change ColorNumbers and do not put it back; loading the settings before each test
  // keeps that from reaching the examples that expect coloured numbers.
  void SetUp() override { modSettings::LoadSettings(); }

  void Load(std::vector<std::string> texts) {
    // Fresh records drop the runs and the Parsed mark of the previous load; a line not yet
    // coloured has Parsed 0, which the continuation test relies on.
    Lines.assign(texts.size(), LineRec{});
    for (size_t i = 0; i < texts.size(); ++i) Lines[i].Text = texts[i];
  }
  // Texts and colours come as two parallel lists, the colours as decimal strings; they are paired
  // by index so that one comparison covers both.
  static Runs RunsOf(int y) {
    Runs out;
    const auto parts = modSTR::Parts(y);
    const auto colours = modSTR::PartColors(y);
    EXPECT_EQ(parts.size(), static_cast<size_t>(modSTR::PartCount(y)));
    for (size_t i = 0; i < parts.size(); ++i) out.emplace_back(parts[i], std::stoul(colours[i]));
    return out;
  }
  // Colours a single line and checks the runs reproduce the (recased) text.
  Runs Colour(const std::string& text) {
    Load({text});
    FormateLine(0);
    std::string joined;
    for (const auto& r : RunsOf(0)) joined += r.first;
    EXPECT_EQ(joined, Lines[0].Text) << "runs must reproduce the line";
    // Recasing may swap letters but not add or drop any, and a coloured line is marked with Parsed
    // -1.
    EXPECT_EQ(Lines[0].Text.size(), text.size());
    EXPECT_EQ(Lines[0].Parsed, -1);
    return RunsOf(0);
  }
};

// An empty stored means that recasing leaves the line as it was given.
struct Case {
  std::string line;
  Runs runs;
  std::string stored;  // the line after recasing
};

// "lorem ipsum" turns into a comment from its third letter: "rem " is looked for without regard to
// the character before it. In "a=ucase(b)" nothing is a keyword, as "=" does not part words.
TEST_F(Colouring, WorkedExamples) {
  const std::string q = "\"";
  const std::vector<Case> cases = {
      {"Dim NAME$ as string",
       {{"Dim", clrKeyword},
        {" NAME$ ", clrText},
        {"As", clrKeyword},
        {" ", clrText},
        {"String", clrKeyword}},
       "Dim NAME$ As String"},
      {"INPUT " + q + "What is your name" + q + "; NAME$",
       {{"Input", clrKeyword},
        {" ", clrText},
        {q + "What is your name" + q, clrString},
        {"; NAME$", clrText}},
       "Input " + q + "What is your name" + q + "; NAME$"},
      {"x = 10 + y ' add ten",
       {{"x = ", clrText}, {"10", clrNumber}, {" + y ", clrText}, {"' add ten", clrComment}},
       ""},
      {"a=ucase(b)", {{"a=ucase(b)", clrText}}, ""},
      {"Dim a(10)", {{"Dim", clrKeyword}, {" a(", clrText}, {"10", clrNumber}, {")", clrText}}, ""},
      {"x1 = 3.5",
       {{"x", clrText},
        {"1", clrNumber},
        {" = ", clrText},
        {"3", clrNumber},
        {".", clrText},
        {"5", clrNumber}},
       ""},
      {"lorem ipsum", {{"lo", clrText}, {"rem ipsum", clrComment}}, ""},
      {"print lcase$(s)",
       {{"Print", clrKeyword}, {" ", clrText}, {"Lcase$", clrKeyword}, {"(s)", clrText}},
       "Print Lcase$(s)"},
      {q + " print", {{q + " ", clrText}, {"print", clrKeyword}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Colour(c.line), c.runs) << c.line;
    EXPECT_EQ(Lines[0].Text, c.stored.empty() ? c.line : c.stored) << c.line;
  }
}

// A bare "rem" is plain text because a space or tab must follow it, and that one character makes
// "rem\t" a comment. "x=dim" and "x = dim" differ only in the separator that a keyword needs on
// either side.
TEST_F(Colouring, EdgeCases) {
  const std::string q = "\"";
  const std::vector<Case> cases = {
      {"", {}, ""},
      {"    ", {{"    ", clrText}}, ""},
      {"rem", {{"rem", clrText}}, ""},
      {"x = rem", {{"x = rem", clrText}}, ""},
      {"REM note", {{"REM note", clrComment}}, ""},
      {"Rem note", {{"Rem note", clrComment}}, ""},
      {q + "it's" + q, {{q + "it's" + q, clrString}}, ""},
      {"x=dim", {{"x=dim", clrText}}, ""},
      {"x = dim", {{"x = ", clrText}, {"Dim", clrKeyword}}, "x = Dim"},
      {"dim" + q + "a" + q + "dim",
       {{"dim", clrText}, {q + "a" + q, clrString}, {"dim", clrText}},
       ""},
      {"n = 42", {{"n = ", clrText}, {"42", clrNumber}}, ""},
      {"mid$(s)", {{"Mid$", clrKeyword}, {"(s)", clrText}}, "Mid$(s)"},
      {"xmid", {{"xmid", clrText}}, ""},
      {"if a then b",
       {{"If", clrKeyword}, {" a ", clrText}, {"Then", clrKeyword}, {" b", clrText}},
       "If a Then b"},
      {"byval elseif ucase$",
       {{"Byval", clrKeyword},
        {" ", clrText},
        {"Elseif", clrKeyword},
        {" ", clrText},
        {"Ucase$", clrKeyword}},
       "Byval Elseif Ucase$"},
      {q + "unclosed 12", {{q + "unclosed ", clrText}, {"12", clrNumber}}, ""},
      {"a$ 9x", {{"a$ ", clrText}, {"9", clrNumber}, {"x", clrText}}, ""},
      // A tab parts words as a space does, also before a comment's "rem".
      {"\tif\tx then",
       {{"\t", clrText}, {"If", clrKeyword}, {"\tx ", clrText}, {"Then", clrKeyword}},
       "\tIf\tx Then"},
      {"\t\tprint\t", {{"\t\t", clrText}, {"Print", clrKeyword}, {"\t", clrText}}, "\t\tPrint\t"},
      {"REM\tprint it", {{"REM\tprint it", clrComment}}, ""},
      {"x = 1\trem\tdim",
       {{"x = ", clrText}, {"1", clrNumber}, {"\t", clrText}, {"rem\tdim", clrComment}},
       ""},
      {"rem\t", {{"rem\t", clrComment}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Colour(c.line), c.runs) << "[" << c.line << "]";
    EXPECT_EQ(Lines[0].Text, c.stored.empty() ? c.line : c.stored) << c.line;
  }
}

// A string literal is text: its words stay as written, also while its closing
// quote is still to come, and the code around it is recased as ever.
TEST_F(Colouring, StringsAreNeverRecased) {
  // Only a quote without a partner stops recasing, and only from there on: in the fourth case
  // "dim" stands after a closed string and before the open quote, so it becomes "Dim".
  const std::string q = "\"";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x$ = " + q + "if you print this then end" + q, ""},
      {"x$ = " + q + "if you print this then end", ""},
      {"print " + q + "a" + q + " + " + q + "if then",
       "Print " + q + "a" + q + " + " + q + "if then"},
      {"print " + q + "a" + q + " dim " + q + "b", "Print " + q + "a" + q + " Dim " + q + "b"},
      {"dim s: s = " + q + "open dim ' if", "Dim s: s = " + q + "open dim ' if"},
      {"if a then " + q + " end", "If a Then " + q + " end"},
      {q + " print" + q + " print", q + " print" + q + " Print"},
  };
  for (const auto& [line, stored] : cases) {
    Colour(line);
    EXPECT_EQ(Lines[0].Text, stored.empty() ? line : stored) << "[" << line << "]";
  }
}

// The painter colours the line after every key, so a half-typed string is
// coloured many times before its closing quote arrives.
TEST_F(Colouring, AStringTypedKeyByKeyStaysAsTyped) {
  const std::string typed = "x$ = \"if you print this then end\"";
  Load({""});
  // At k = 18 the line ends in "print" as a whole word, which is coloured as a keyword; only the
  // open quote before it keeps its lower case.
  for (size_t k = 1; k <= typed.size(); ++k) {
    Lines[0].Text += typed[k - 1];
    FormateLine(0);
    ASSERT_EQ(Lines[0].Text, typed.substr(0, k));
  }
}

TEST_F(Colouring, NumbersArePlainWhenTheirColourIsOff) {
  // 0 is off and -1 is on. The digits then join the text around them, hence one run and not two.
  modSettings::ColorNumbers = 0;
  EXPECT_EQ(Colour("x = 10"), (Runs{{"x = 10", clrText}}));
}

TEST_F(Colouring, CommentEndingInContinuationTakesTheNextLine) {
  Load({"x = 1 ' note _", "more dim text _", "dim after"});
  FormateLine(0);
  EXPECT_EQ(RunsOf(0),
            (Runs{{"x = ", clrText}, {"1", clrNumber}, {" ", clrText}, {"' note _", clrComment}}));
  EXPECT_EQ(RunsOf(1), (Runs{{"more dim text _", clrComment}}));
  EXPECT_EQ(Lines[1].Parsed, -1);
  EXPECT_EQ(Lines[1].Text, "more dim text _") << "the continued line is not recased";
  EXPECT_EQ(Lines[2].Parsed, 0) << "its own trailing \" _\" has no effect";

  Load({"' c _", ""});
  FormateLine(0);
  EXPECT_EQ(RunsOf(1), (Runs{{"", clrComment}})) << "one empty run for an empty next line";

  Load({"x = 1 _", "dim y"});
  FormateLine(0);
  EXPECT_EQ(modSTR::PartCount(1), 0) << "code ending in \" _\" leaves the next line alone";

  // With no line below, the continuation has nothing to colour and must not add a line.
  Load({"' last _"});
  FormateLine(0);
  EXPECT_EQ(modSTR::LineCount(), 1);
}

// The answer is -1 only for a string of exactly one separator; the empty string and doubled
// separators give 0.
TEST_F(Colouring, SeparatorTest) {
  for (const char* s : {" ", "\t", ",", ".", "(", ")", "@", "#", ";"})
    EXPECT_EQ(IsTechSymb(s), -1) << s;
  for (const char* s : {"", "  ", "\t\t", "=", "+", ":", "'", "\"", "$", "a", "\xA0", "\v"})
    EXPECT_EQ(IsTechSymb(s), 0) << "[" << s << "]";
}

TEST_F(Colouring, HostileLinesAreCutWithoutLoss) {
  std::string high;
  for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
  const std::string huge(100000, 'x');
  std::string mixed;
  for (int i = 0; i < 20000; ++i) mixed += "dim \"a\" 12.5 'x";
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  for (const std::string& text : {high, huge, std::string(100000, ' '), std::string(100000, ','),
                                  std::string(100000, '"'), mixed, std::string("\0\0dim", 5)}) {
    Colour(text);  // checks the runs reproduce the line
  }
  EXPECT_EQ(Colour(huge), (Runs{{huge, clrText}}));
}

}  // namespace

namespace {

// The colouring rules written out step by step, positions counted from 1
// and every keyword tried in list order, as slow and literal as they read:
// the fast colourer must give what this gives, line for line.
struct ReferenceLine {
  // parsed follows LineRec's mark: 0 until the line is coloured, then -1.
  std::string text;
  Runs runs;
  int16_t parsed = 0;
};

// pos must lie within the line: 0 would wrap round and make substr throw, and one past the end
// gives an empty string, which is no separator.
bool RefSep(const std::string& s, size_t pos) {  // 1-based
  return IsTechSymb(s.substr(pos - 1, 1)) == -1;
}

std::string RefLower(std::string s) {
  for (char& c : s) c = LCaseChar(c);
  return s;
}

// Walks the line once, each token moving p to its last character so that the loop's ++p lands just
// behind it.
void RefColour(std::vector<ReferenceLine>& doc, size_t Y) {
  ReferenceLine& line = doc[Y];
  line.runs.clear();
  line.parsed = -1;
  // Matching reads this unchanged copy while line.text is recased in place; add() takes its text
  // from line.text, so runs show the new case.
  const std::string scan = line.text;
  const size_t N = scan.size();
  // All characters before runStart are already in a run; those from runStart up to p are plain
  // text still waiting for flush().
  size_t runStart = 1;
  bool open = false;  // a quote with no partner was passed: an unclosed string
  auto add = [&](size_t from, size_t to, uint32_t colour) {  // both 1-based, inclusive
    line.runs.emplace_back(line.text.substr(from - 1, to - from + 1), colour);
  };
  auto flush = [&](size_t p) {
    // Nothing is added when a token starts right at runStart, so no empty text runs arise between
    // neighbouring tokens.
    if (runStart < p) add(runStart, p - 1, clrText);
  };
  for (size_t p = 1; p <= N; ++p) {
    const char c = scan[p - 1];
    bool comment = false, done = false;
    if (!RefSep(scan, p)) {
      // Near the end substr returns fewer than four characters, which is why a final "rem" does
      // not match.
      const std::string four = RefLower(scan.substr(p - 1, 4));
      if (c == '\'' || four == "rem " || four == "rem\t") {
        comment = true;
      } else if (c == '"' && scan.find('"', p) != std::string::npos) {
        // The 1-based p is the 0-based index just after the quote, so the search skips the opening
        // quote; +1 turns the result back to 1-based. For "it's" in quotes, p = 1 finds index 5
        // and the run covers 1 to 6.
        const size_t q = scan.find('"', p) + 1;
        flush(p);
        add(p, q, clrString);
        runStart = q + 1;
        p = q;
      } else if (c == '"') {
        // The quote stays in the text run and scanning goes on: later words and numbers are still
        // coloured, but keywords are no longer recased.
        open = true;
      } else if (modSettings::ColorNumbers == -1 && c >= '0' && c <= '9') {
        flush(p);
        // e ends one past the last digit. In "x1 = 3.5" the point is a separator, so 3 and 5
        // become two number runs with text between them.
        size_t e = p;
        while (e <= N && scan[e - 1] >= '0' && scan[e - 1] <= '9') ++e;
        add(p, e - 1, clrNumber);
        if (e > N) done = true;
        runStart = e;
        p = e - 1;
      } else {
        for (const std::string& k : modSettings::Keywords) {
          const size_t L = k.size();
          // Leaves out words that would run past the line's end, so the positions used below stay
          // inside it.
          if (L == 0 || p + L - 1 > N) continue;
          if (RefLower(scan.substr(p - 1, L)) != k) continue;
          // The line's start and end count as word borders and are tested first, since RefSep
          // cannot answer for positions outside the line.
          if (p != 1 && !RefSep(scan, p - 1)) continue;
          if (p + L - 1 != N && !RefSep(scan, p + L)) continue;
          flush(p);
          std::string& t = line.text;
          if (!open) {
            t[p - 1] = UCaseChar(t[p - 1]);
            // t is 0-based, so index p is the word's second character: for "dim" at p = 5, t[4]
            // goes to upper case and t[5] and t[6] to lower.
            for (size_t i = p; i < p + L - 1; ++i) t[i] = LCaseChar(t[i]);
          }
          // Must follow the recasing, or the run would hold the old case.
          add(p, p + L - 1, clrKeyword);
          runStart = p + L;
          p = p + L - 1;
          break;
        }
      }
    }
    if (done) return;
    if (comment) {
      flush(p);
      add(p, N, clrComment);
      // The length test keeps N - 2 from wrapping below zero. The next line becomes a single
      // comment run with its text untouched, even when it is empty.
      if (N >= 2 && scan.substr(N - 2) == " _" && Y + 1 < doc.size()) {
        doc[Y + 1].runs = {{doc[Y + 1].text, clrComment}};
        doc[Y + 1].parsed = -1;
      }
      return;
    }
    // Adds the text left after the last token; when a token ended the line, runStart is N + 1 and
    // nothing remains.
    if (p == N && runStart <= N) add(runStart, N, clrText);
  }
}

// Lines made of the pieces the colourer tells apart, in any order and case.
std::vector<std::string> GeneratedDocument(size_t count) {
  static const std::vector<std::string> pieces = {
      "dim",  "DIM",    "Print", "pRiNt", "lcase$", "ucase$(",   "mid$", "end",  "elseif",
      "as",   "string", "x",     "name$", "lorem",  "rem ",      "REM ", "rem",  "'",
      "\"",   "\"hi\"", "rem\t", "\t\t",  " ",      "  ",        ",",    ".",    "(",
      ")",    "@",      "#",     ";",     "=",      "+",         ":",    "\t",   "0",
      "12",   "3.5",    "x1",    "_",     " _",     "\xC9t\xC9", "\xE9", "\x8A", "if",
      "then", "for",    "to",    "next",  "ifx",    "dimmer",    "a=b",
  };
  // A fixed seed gives the same lines on each run with the same standard library, so a failure can
  // be repeated; the distributions may draw differently in another library.
  std::mt19937 rng(2026);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1), length(0, 14);
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    for (size_t n = length(rng); n > 0; --n) line += pieces[piece(rng)];
    if (i % 7 == 0) line += " _";  // a continuation, often after a comment
    lines.push_back(line);
  }
  return lines;
}

TEST_F(Colouring, EveryLineOfALargeDocumentColoursAsTheRulesSay) {
  for (const int16_t numbers : {int16_t{-1}, int16_t{0}}) {
    modSettings::ColorNumbers = numbers;
    const auto texts = GeneratedDocument(20000);
    Load(texts);
    std::vector<ReferenceLine> ref;
    for (const auto& t : texts) ref.push_back({t, {}, 0});
    size_t continued = 0;
    for (size_t y = 0; y < texts.size(); ++y) {
      // Both colourers go down the document in the same order, because colouring line y may set
      // line y + 1, which the next round then colours anew from its own text.
      FormateLine(static_cast<int>(y));
      RefColour(ref, y);
      // This line, and the next one while the continuation rule has set it.
      for (size_t k = y; k <= y + 1 && k < texts.size(); ++k) {
        // The next line is compared now, as the next round overwrites what the continuation rule
        // put there. Where the rule does not apply, this shows that the line was left alone.
        ASSERT_EQ(Lines[k].Text, ref[k].text) << "line " << k << " numbers " << numbers;
        ASSERT_EQ(RunsOf(static_cast<int>(k)), ref[k].runs)
            << "line " << k << " [" << texts[k] << "] numbers " << numbers;
        ASSERT_EQ(Lines[k].Parsed, ref[k].parsed) << "line " << k;
      }
      // Line y + 1 has not had its own turn yet, so a mark of -1 can only come from the
      // continuation rule.
      if (y + 1 < texts.size() && ref[y + 1].parsed == -1) ++continued;
    }
    EXPECT_GT(continued, 100u);  // the document does exercise the rule
  }
}

}  // namespace
