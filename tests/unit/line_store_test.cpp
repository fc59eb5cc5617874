#include "core/line_store.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(Lines[0].Parts, (std::vector<std::string>{"a", "bc", ""}));
  EXPECT_EQ(Lines[0].PartColors, (std::vector<std::string>{"0", "16777215", "8421504"}));
  EXPECT_EQ(std::stoul(Lines[0].PartColors[1]), 0xFFFFFFu);

  Lines[0].Parsed = -1;
  Lines[0].Mark = 1;
  modSTR::ClearParts(0);
  EXPECT_EQ(modSTR::PartCount(0), 0);
  EXPECT_EQ(Lines[0].Parts.capacity(), 0u);
  EXPECT_EQ(Lines[0].PartColors.capacity(), 0u);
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
  EXPECT_EQ(Lines[2].Parts, (std::vector<std::string>{"one"}));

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

}  // namespace
