#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
  void SetUp() override { modSettings::LoadSettings(); }

  void Load(std::vector<std::string> texts) {
    Lines.assign(texts.size(), LineRec{});
    for (size_t i = 0; i < texts.size(); ++i) Lines[i].Text = texts[i];
  }
  static Runs RunsOf(int y) {
    Runs out;
    for (int i = 0; i < modSTR::PartCount(y); ++i)
      out.emplace_back(Lines[y].Parts[i], std::stoul(Lines[y].PartColors[i]));
    return out;
  }
  // Colours a single line and checks the runs reproduce the (recased) text.
  Runs Colour(const std::string& text) {
    Load({text});
    FormateLine(0);
    std::string joined;
    for (const auto& r : RunsOf(0)) joined += r.first;
    EXPECT_EQ(joined, Lines[0].Text) << "runs must reproduce the line";
    EXPECT_EQ(Lines[0].Text.size(), text.size());
    EXPECT_EQ(Lines[0].Parsed, -1);
    return RunsOf(0);
  }
};

struct Case {
  std::string line;
  Runs runs;
  std::string stored;  // the line after recasing
};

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
      {q + " print", {{q + " ", clrText}, {"Print", clrKeyword}}, q + " Print"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Colour(c.line), c.runs) << c.line;
    EXPECT_EQ(Lines[0].Text, c.stored.empty() ? c.line : c.stored) << c.line;
  }
}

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Colour(c.line), c.runs) << "[" << c.line << "]";
    EXPECT_EQ(Lines[0].Text, c.stored.empty() ? c.line : c.stored) << c.line;
  }
}

TEST_F(Colouring, NumbersArePlainWhenTheirColourIsOff) {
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

  Load({"' last _"});
  FormateLine(0);
  EXPECT_EQ(modSTR::LineCount(), 1);
}

TEST_F(Colouring, SeparatorTest) {
  for (const char* s : {" ", ",", ".", "(", ")", "@", "#", ";"}) EXPECT_EQ(IsTechSymb(s), -1) << s;
  for (const char* s : {"", "  ", "\t", "=", "+", ":", "'", "\"", "$", "a", "\xA0"})
    EXPECT_EQ(IsTechSymb(s), 0) << "[" << s << "]";
}

TEST_F(Colouring, HostileLinesAreCutWithoutLoss) {
  std::string high;
  for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
  const std::string huge(100000, 'x');
  std::string mixed;
  for (int i = 0; i < 20000; ++i) mixed += "dim \"a\" 12.5 'x";
  for (const std::string& text : {high, huge, std::string(100000, ' '), std::string(100000, ','),
                                  std::string(100000, '"'), mixed, std::string("\0\0dim", 5)}) {
    Colour(text);  // checks the runs reproduce the line
  }
  EXPECT_EQ(Colour(huge), (Runs{{huge, clrText}}));
}

}  // namespace
