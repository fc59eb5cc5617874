/*
 * Checks the spacing that LevelLine puts round operators and after commas, and the text it must
 * leave alone. Level loads one string into row 0 of the shared line store, runs LevelLine there
 * and hands back the text, so the tests are mostly tables of inputs and results. The comment test
 * then colours the same row with FormateLine, since both must find the same start of a comment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_store.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::Lines;

namespace {

// The whole store is replaced by one fresh record on each call, so nothing carries over between
// cases. Parsed, Mark and the single run are set beforehand to show that LevelLine changes only
// Text. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::string Level(const std::string& text) {
  Lines.assign(1, LineRec{});
  Lines[0].Text = text;
  Lines[0].Parsed = -1;
  Lines[0].Mark = 1;
  modSTR::AddPart(0, "run", 1);
  LevelLine(0);
  EXPECT_EQ(Lines[0].Parsed, -1) << "the caller clears Parsed, not LevelLine";
  EXPECT_EQ(Lines[0].Mark, 1);
  EXPECT_EQ(modSTR::PartCount(0), 1);
  return Lines[0].Text;
}

TEST(OperatorSpacing, Substitutions) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a=b", "a = b"},
      {"a = b", "a = b"},
      {"a  =  b", "a  =  b"},
      {"a<=b", "a< = b"},
      {"a>=b", "a> = b"},
      {"a<>b", "a<>b"},
      {"x = -1", "x =  - 1"},
      {"x =  - 1", "x =  - 1"},
      {"=x", " = x"},
      {"f(a,b)", "f(a, b)"},
      {"f(a, b)", "f(a, b)"},
      {"a+b*c/d^e&f\\g", "a + b * c / d ^ e & f \\ g"},
      {"Start:", "Start:"},
      {"print a;", "print a;"},
      {"a:b", "a: b"},
      {"s = \"a=b,c\"", "s = \"a=b,c\""},
      {"s = \"a\"\"=\"\"b\"", "s = \"a\"\"=\"\"b\""},
      {"x=\"open a=b   ", "x = \"open a=b"},
      {"    x=1", "    x = 1"},
      {"        if a=b then", "        if a = b then"},
      {"\tx=1", "\tx = 1"},
      {"", ""},
      {"      ", "      "},
      {"a   b", "a  b"},
      {"a    b", "a  b"},
      {"a     b", "a b"},
      {"a      b", "a b"},
      {"x = 1   ", "x = 1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Level(in), out) << "[" << in << "]";
}

// A comment is text: from where the colouring starts it, the line is kept
// byte for byte, while the code before it is tidied as any code.
TEST(OperatorSpacing, CommentsAreKeptAsWritten) {
  modSettings::LoadSettings();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"' see https://example.org/my-page", ""},
      {"x=1 ' see https://example.org/my-page", "x = 1 ' see https://example.org/my-page"},
      {"x = 1 ' a-b", ""},
      {"x=1 rem a-b, c:d", "x = 1 rem a-b, c:d"},
      {"REM a=b*c", ""},
      {"    rem  a=b   ", ""},
      {"a=b'c+d", "a = b'c+d"},
      {"a,b:' note", "a, b: ' note"},
      {"x = 1   ' a  b", "x = 1  ' a  b"},
      {"x=1 ' say \"a=b\" c-d", "x = 1 ' say \"a=b\" c-d"},
      {"s=\"it's\"+t ' a-b", "s = \"it's\" + t ' a-b"},
      {"x=\"a ' b=c", "x = \"a ' b=c"},
      {"a=lorem b-c", "a = lorem b-c"},
  };
  for (const auto& [in, out] : cases) {
    const std::string tidied = Level(in);
    // An empty expected string means the line must come back unchanged.
    EXPECT_EQ(tidied, out.empty() ? in : out) << "[" << in << "]";
    // Spacing and colouring agree on where the comment starts.
    Lines[0].Text = in;
    // Level left the tidied text in the row, so the raw input is put back first and the colouring
    // works on its own copy of the line.
    FormateLine(0);
    const auto parts = modSTR::Parts(0);
    const auto colours = modSTR::PartColors(0);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(std::stoul(colours.back()), modSettings::clrComment) << "[" << in << "]";
    // The last run must be the comment, and its bytes must end the tidied line too: "a=b'c+d"
    // becomes "a = b'c+d", both ending in "'c+d".
    EXPECT_TRUE(tidied.ends_with(parts.back())) << "[" << in << "]";
  }
}

TEST(OperatorSpacing, RunsOfSpacesShrinkInOnePass) {
  // Entry k - 1 is the width left from k spaces. One pass need not be final: nine become three,
  // and three would become two.
  const int expected[] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3};
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(Level("a" + std::string(k, ' ') + "b"), "a" + std::string(expected[k - 1], ' ') + "b")
        << k << " spaces";
}

// The space put before a leading operator joins the indentation, so tidying
// the line again as the cursor passes changes nothing.
TEST(OperatorSpacing, LinesThatBeginWithAnOperatorKeepTheirIndentation) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" + b", " + b"},       {"    & b", "    & b"}, {"    &b", "    & b"},
      {"  -1", "  - 1"},      {" =x", " = x"},        {"        +a+b", "        + a + b"},
      {"    , x", "    , x"}, {"=x", " = x"},         {" = x", " = x"},
  };
  for (const auto& [in, out] : cases) {
    const std::string once = Level(in);
    EXPECT_EQ(once, out) << "[" << in << "]";
    // For "  -1" the first pass gives "  - 1", and the second must not widen the indentation to
    // three spaces.
    EXPECT_EQ(Level(once), once) << "[" << in << "] tidied twice";
  }
}

TEST(OperatorSpacing, HostileLines) {
  std::string high;
  for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
  EXPECT_EQ(Level(high), high);
  std::string spaced = " ";
  for (int i = 0; i < 99999; ++i) spaced += "= ";
  // Neighbouring operators share one space and none trails, so three would give " = = =".
  EXPECT_EQ(Level(std::string(100000, '=')), spaced + "=");
  EXPECT_EQ(Level(std::string(100000, '"')), std::string(100000, '"'));
  EXPECT_EQ(Level(std::string(3, '\0') + "=1"), std::string(3, '\0') + " = 1");
}

}  // namespace
