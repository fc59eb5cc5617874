#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"

namespace {

class FindDialog : public ::testing::Test {
 protected:
  TestEditor ed;

  void SetUp() override { ed.Start(); }

  void Open(const std::vector<std::string>& lines, int32_t curY, int32_t curX) {
    ed.Load(lines);
    ed.form.CurY = curY;
    ed.form.CurX = curX;
    ed.form.UnSelect();
    ed.form.mnuFind_Click();
  }
  void Select(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ed.form.SelStartX = x1;
    ed.form.SelStartY = y1;
    ed.form.SelEndX = ed.form.CurX = x2;
    ed.form.SelEndY = ed.form.CurY = y2;
  }
  bool Shown() const { return ed.find.loaded && ed.find.visible; }
};

TEST_F(FindDialog, TheSelectionBecomesTheSearchText) {
  ed.Load({"Dim abc as ABC", "abc = 1"});
  Select(4, 0, 7, 0);
  ed.form.mnuFind_Click();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.host.focus, FakeFocus::Find);
  EXPECT_EQ(ed.find.text, "abc");
  EXPECT_EQ(ed.form.SearchLine, "abc");
  // The selection and the cursor are left alone; the repaint only recases.
  EXPECT_EQ(ed.Text(0), "Dim abc As ABC");
  EXPECT_EQ(ed.form.SelStartX, 4);
  EXPECT_EQ(ed.form.CurX, 7);
}

TEST_F(FindDialog, ASelectionOverTwoLinesKeepsItsLineBreak) {
  ed.Load({"Dim abc", "abc = 1"});
  Select(4, 0, 3, 1);
  ed.form.mnuFind_Click();
  EXPECT_EQ(ed.find.text, "abc\r\nabc");
  EXPECT_EQ(ed.form.SearchLine, "abc\r\nabc");
}

TEST_F(FindDialog, WithoutASelectionTheWordAtTheCursorIsTaken) {
  const std::string longWord(100000, 'w');
  struct Case {
    std::string line;
    int32_t curX;
    std::string text;
  } cases[] = {{"print x", 2, "print"},
               {"a(b)", 2, "b"},
               {"x \xE9t\xE9", 5, "\xE9t\xE9"},
               {longWord + ".", 100001, longWord}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    Open({"first", c.line}, 1, c.curX);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ed.find.text, c.text);
    EXPECT_EQ(ed.form.SearchLine, c.text);
  }
}

TEST_F(FindDialog, NoWordAndNoSelectionTurnsTheHighlightOff) {
  Open({"print x"}, 0, 0);
  ASSERT_EQ(ed.form.SearchLine, "print");
  for (const std::string line : {"a, b", "", " ,.;"}) {
    SCOPED_TRACE(line);
    Open({line}, 0, 2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ed.find.text, "");
    EXPECT_EQ(ed.form.SearchLine, "");
    Open({"print x"}, 0, 0);
  }
}

// A fresh box is empty, so the empty word changes nothing in it; the
// start-up highlight goes all the same, so that the box says what is shown.
TEST_F(FindDialog, TheFirstOpeningAtNoWordAlsoTurnsTheHighlightOff) {
  ASSERT_EQ(ed.form.SearchLine, "by QEL");
  Open({"a, b"}, 0, 2);
  EXPECT_EQ(ed.find.text, "");
  EXPECT_EQ(ed.form.SearchLine, "");
}

TEST_F(FindDialog, ReopeningLoadsTheBoxAgainAfterTheCloseBox) {
  Open({"print x"}, 0, 0);
  ed.find.Unload();  // the close box
  Open({"print x"}, 0, 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.find.text, "print");
  EXPECT_EQ(ed.form.SearchLine, "print");
}

TEST_F(FindDialog, EveryChangeOfTheBoxRepaintsWithTheNewText) {
  Open({"print x"}, 0, 0);
  for (const std::string typed : {"pr", "p", "", "\xE9\xFF"}) {
    const int refreshes = ed.host.refreshes;
    ed.find.SetText(typed);  // as the user types in the box
    EXPECT_EQ(ed.form.SearchLine, typed);
    EXPECT_GT(ed.host.refreshes, refreshes);
  }
}

TEST_F(FindDialog, CloseHidesTheDialogAndTheHighlightStays) {
  Open({"print x"}, 0, 0);
  ed.form.Find.Command1_Click(2);
  EXPECT_TRUE(ed.find.loaded);
  EXPECT_FALSE(ed.find.visible);
  EXPECT_EQ(ed.find.text, "print");
  EXPECT_EQ(ed.form.SearchLine, "print");

  // Opening it again on the same word shows it with the same text.
  Open({"print x"}, 0, 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ed.form.SearchLine, "print");
}

TEST_F(FindDialog, FindAndNextDoNothing) {
  Open({"print x"}, 0, 0);
  const int refreshes = ed.host.refreshes;
  for (int16_t index : {0, 1}) {
    ed.form.Find.Command1_Click(index);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ed.find.text, "print");
    EXPECT_EQ(ed.form.SearchLine, "print");
  }
  EXPECT_EQ(ed.host.refreshes, refreshes);
}

}  // namespace
