// The keys and habits a desktop editor is expected to have: new, close,
// overwrite, the Insert clipboard keys, Ctrl+Delete, the primary selection,
// and where the file dialogs start.
#include <gtest/gtest.h>

#include "edit_support.h"

using Answer = platform::Files::Answer;
using modSTR::Lines;
using Doc = std::vector<std::string>;

namespace {

constexpr int16_t kCtrlN = 14, kCtrlO = 15, kCtrlQ = 17, kCtrlW = 23, kCtrlZ = 26;
constexpr int32_t kRight = 39, kInsert = 45, kDelete = 46;
constexpr int kShift = 160, kControl = 17;

class DesktopKeysTest : public EditTest {
 protected:
  void Press(int32_t vk, std::initializer_list<int> held = {}) {
    ed.host.now += 0.05;
    for (const int k : held) ed.host.keysDown.insert(k);
    f.KeyPress(vk);
    for (const int k : held) ed.host.keysDown.erase(k);
  }
  void TypeText(const std::string& s) {
    for (const char c : s) Type(static_cast<int16_t>(static_cast<unsigned char>(c)));
  }
  // The gap before column c, and the middle of line y, in canvas pixels.
  static float CellX(int c) { return 44.0f + c * FakeFont::kWidth; }
  static float RowY(int y) { return y * FakeFont::kHeight + FakeFont::kHeight / 2; }
};

TEST_F(DesktopKeysTest, CtrlNStartsAnEmptyDocumentOnceTheChangesAreSettled) {
  ed.files.disk["/p/a.bas"] = "' a\n";
  ASSERT_TRUE(f.OpenFile("/p/a.bas"));
  TypeText("x");
  Type(kCtrlN);  // no answer given: Cancel
  ASSERT_EQ(ed.files.questions.size(), 1u);
  EXPECT_EQ(Document(), "x' a");
  EXPECT_EQ(f.FilePath, "/p/a.bas");

  ed.files.answers = {Answer::Discard};
  Type(kCtrlN);
  EXPECT_EQ(Texts(), Doc{""});
  EXPECT_EQ(f.FilePath, "");
  EXPECT_EQ(ed.host.caption, "Form1");
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(ed.files.disk["/p/a.bas"], "' a\n");

  Type(kCtrlN);  // nothing unsaved: nothing asked
  EXPECT_EQ(ed.files.questions.size(), 2u);
}

TEST_F(DesktopKeysTest, CtrlWAndCtrlQCloseTheWindowAsItsCloseBoxDoes) {
  Load({"abc"});
  Type(kCtrlW);
  Type(kCtrlQ);
  EXPECT_EQ(ed.host.closeRequests, 2);
  EXPECT_EQ(Texts(), Doc{"abc"}) << "the keys type nothing";
}

TEST_F(DesktopKeysTest, InsertTogglesOverwriteWhichReplacesTheCharacterUnderTheCursor) {
  Load({"abcd", "xy"}, 1, 0);
  Press(kInsert);
  EXPECT_TRUE(f.Overwrite);
  TypeText("ZZ");
  EXPECT_EQ(Texts(), (Doc{"aZZd", "xy"}));
  TypeText("12");  // at the end of the line it appends
  EXPECT_EQ(Texts(), (Doc{"aZZ12", "xy"}));
  ExpectCursor(5, 0);

  // Over a selection the selection goes, and nothing after it.
  Load({"abcdef"}, 1, 0);
  Select(1, 0, 3, 0);
  TypeText("Q");
  EXPECT_EQ(Texts(), Doc{"aQdef"});
  // Undo gives back what was overwritten, in one step for the run.
  Load({"abcd"}, 0, 0);
  TypeText("xy");
  EXPECT_EQ(Texts(), Doc{"xycd"});
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), Doc{"abcd"});

  Press(kInsert);
  EXPECT_FALSE(f.Overwrite);
  TypeText("i");
  EXPECT_EQ(Texts(), Doc{"iabcd"});
}

// Overwrite shows as a block over the character's cell, the colours turned
// over so the character stays readable; the blink takes it away and back.
TEST_F(DesktopKeysTest, TheOverwriteCaretIsABlockThatBlinks) {
  Load({"abc"}, 1, 0);
  f.scOYP = -1;
  f.DrawBOX();
  const int x = 44 + FakeFont::kWidth, inside = x + FakeFont::kWidth - 1;
  const uint32_t before = f.pc.Pixel(inside, 1);
  EXPECT_NE(f.pc.Pixel(x + 1, 1), f.pc.Pixel(inside, 1)) << "the bar covers two columns only";
  const uint32_t bar = f.pc.Pixel(x, 1);

  Press(kInsert);
  EXPECT_EQ(f.pc.Pixel(inside, 1), 0xFFFFFFu ^ before);
  EXPECT_EQ(f.pc.Pixel(inside + 1, 1), before) << "the next cell is left alone";
  EXPECT_NE(f.pc.Pixel(x, 1), bar);
  f.Timer1_Timer();  // hidden: the cell as it was
  EXPECT_EQ(f.pc.Pixel(inside, 1), before);
  f.Timer1_Timer();  // shown again
  EXPECT_EQ(f.pc.Pixel(inside, 1), 0xFFFFFFu ^ before);
  f.Timer1_Timer();
  EXPECT_EQ(f.pc.Pixel(inside, 1), before);
}

TEST_F(DesktopKeysTest, CtrlInsertCopiesAndShiftInsertPastes) {
  Load({"abcdef"}, 0, 0);
  Select(1, 0, 3, 0);
  Press(kInsert, {kControl});
  EXPECT_EQ(ed.host.clipboard, "bc");
  EXPECT_FALSE(f.Overwrite) << "with Ctrl, Insert does not toggle";
  f.CurX = 6;
  f.UnSelect();
  Press(kInsert, {kShift});
  EXPECT_EQ(Texts(), Doc{"abcdefbc"});
  ExpectCursor(8, 0);
  EXPECT_FALSE(f.Overwrite);
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), Doc{"abcdef"}) << "the paste is one undo step";
}

struct WordDelete {
  const char* name;
  Doc before;
  int32_t x, y;
  Doc after;
};

void PrintTo(const WordDelete& c, std::ostream* os) {
  *os << c.name;
}

class CtrlDeleteTest : public DesktopKeysTest, public ::testing::WithParamInterface<WordDelete> {};

TEST_P(CtrlDeleteTest, DeletesToTheStartOfTheNextWord) {
  const WordDelete& c = GetParam();
  Load(c.before, c.x, c.y);
  Press(kDelete, {kControl});
  EXPECT_EQ(Texts(), c.after);
  ExpectCursor(c.x, c.y);
  ExpectCollapsed();
  Type(kCtrlZ);
  EXPECT_EQ(Texts(), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtrlDeleteTest,
    ::testing::Values(WordDelete{"word and spaces", {"Print a, b"}, 0, 0, {"a, b"}},
                      WordDelete{"inside a word", {"Print a"}, 2, 0, {"Pra"}},
                      WordDelete{"separators", {"a ,  (b)"}, 1, 0, {"ab)"}},
                      WordDelete{"over the line end", {"End", "  Next"}, 3, 0, {"EndNext"}},
                      WordDelete{"last word of the document", {"x", "Stop"}, 0, 1, {"x", ""}},
                      WordDelete{"end of the document", {"x", "Stop"}, 4, 1, {"x", "Stop"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(DesktopKeysTest, CtrlDeleteWithASelectionDeletesTheSelection) {
  Load({"abc def"}, 0, 0);
  Select(0, 0, 2, 0);
  Press(kDelete, {kControl});
  EXPECT_EQ(Texts(), Doc{"c def"});
}

TEST_F(DesktopKeysTest, ASelectionMadeWithShiftOrTheMouseIsThePrimarySelection) {
  Load({"abcdef", "ghij"}, 1, 0);
  Press(kRight, {kShift});
  Press(kRight, {kShift});
  EXPECT_EQ(ed.host.primary, "bc");
  Press(kRight);  // collapsing it leaves the primary selection as it was
  EXPECT_EQ(ed.host.primary, "bc");

  // A drag across the line break, set when the button goes up.
  f.pc_MouseDown(1, 0, CellX(4), RowY(0));
  f.pc_MouseMove(1, 0, CellX(2), RowY(1));
  EXPECT_EQ(ed.host.primary, "bc");
  f.pc_MouseUp(1, 0, CellX(2), RowY(1));
  EXPECT_EQ(ed.host.primary, "ef\r\ngh");
  // A plain click selects nothing and sets nothing.
  f.pc_MouseDown(1, 0, CellX(1), RowY(1));
  f.pc_MouseUp(1, 0, CellX(1), RowY(1));
  EXPECT_EQ(ed.host.primary, "ef\r\ngh");
  // A double-click selects the word.
  f.pc_MouseDown(1, 0, CellX(1), RowY(0));
  f.pc_MouseUp(1, 0, CellX(1), RowY(0));
  f.pc_DblClick();
  f.pc_MouseUp(1, 0, CellX(1), RowY(0));
  EXPECT_EQ(ed.host.primary, "abcdef");
}

TEST_F(DesktopKeysTest, TheOpenDialogStartsAtTheCurrentFile) {
  Type(kCtrlO);
  EXPECT_EQ(ed.files.current, "");
  ed.files.disk["/p/q/prog.bas"] = "' p\n";
  ASSERT_TRUE(f.OpenFile("/p/q/prog.bas"));
  Type(kCtrlO);
  EXPECT_EQ(ed.files.current, "/p/q/prog.bas");
  EXPECT_EQ(ed.files.openDialogs, 2);
}

TEST_F(DesktopKeysTest, TheCaptionSpellsAnyFileName) {
  const std::string name = "\xD0\x96\xD1\x83\xD0\xBA \xE2\x82\xAC.bas";  // Cyrillic and the euro
  ed.files.disk["/p/" + name] = "' p\n";
  ASSERT_TRUE(f.OpenFile("/p/" + name));
  EXPECT_EQ(ed.host.caption, name + " - Form1");
  TypeText("x");
  EXPECT_EQ(ed.host.caption, "*" + name + " - Form1");
}

}  // namespace
