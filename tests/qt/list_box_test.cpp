/*
 * Drives the list box that pops up over the editor's canvas, first as a plain container of items
 * and then as a control that shares the keyboard with the editor. Most tests build a
 * QtWidgetEditor, load lines with the cursor at a column, open the list with items and send it
 * keys or clicks. Navigation keys stay in the list, while character keys go on to the editor's
 * handlers, which change the text and may close the list. The results are read back from the list,
 * the form's cursor and the document lines in modSTR. Tests that depend on keyboard focus use a
 * fixture that first makes the canvas the active window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "qt_widgets.h"

namespace {

// Gives "item0" up to "item" and n - 1; with n = 0 the result is empty.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("item" + std::to_string(i));
  return items;
}

TEST(QtListBox, StartsHiddenInsideTheCanvasWithItsFontAndSize) {
  QtWidgetEditor ed;
  // The canvas has to be shown, or isVisible() would be false for any child and prove nothing
  // about the list itself.
  ed.canvas.show();
  EXPECT_EQ(ed.list.parentWidget(), &ed.canvas);
  EXPECT_FALSE(ed.list.Visible());
  EXPECT_FALSE(ed.list.isVisible());
  EXPECT_EQ(ed.list.size(), QSize(113, 114));
  EXPECT_EQ(ed.list.font().family(), "Courier New");
  EXPECT_DOUBLE_EQ(ed.list.font().pointSizeF(), 9.75);
  EXPECT_EQ(ed.list.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(ed.list.isSortingEnabled());
  EXPECT_EQ(ed.list.ListCount(), 0);
  EXPECT_EQ(ed.list.ListIndex(), -1);
}

TEST(QtListBox, ItemsKeepTheirOrderTextAndData) {
  QtWidgetEditor ed;
  ed.list.AddItem("zeta", 0);
  ed.list.AddItem("alpha", 1);
  // Inserting at 1 pushes "alpha" down to 2, so the order becomes zeta, mid, alpha: neither sorted
  // nor the order of the calls.
  ed.list.AddItem("mid", 1);
  // One byte per character: 0x80 is the euro sign and 0xE9 is é. List() must return these same
  // bytes, while the Qt item holds them as Unicode.
  ed.list.AddItem("\x80uro \xe9t\xe9", 3);
  ed.list.SetItemData(0, 7);
  ed.list.SetItemData(1, 44);
  ed.list.SetItemData(3, -3);
  ASSERT_EQ(ed.list.ListCount(), 4);
  EXPECT_EQ(ed.list.List(0), "zeta");
  EXPECT_EQ(ed.list.List(1), "mid");
  EXPECT_EQ(ed.list.List(2), "alpha");
  EXPECT_EQ(ed.list.List(3), "\x80uro \xe9t\xe9");
  EXPECT_EQ(ed.list.item(3)->text(), QString::fromUtf8("€uro été"));
  EXPECT_EQ(ed.list.ItemData(0), 7);
  EXPECT_EQ(ed.list.ItemData(1), 44);
  // Data never set reads as 0.
  EXPECT_EQ(ed.list.ItemData(2), 0);
  EXPECT_EQ(ed.list.ItemData(3), -3);
  EXPECT_EQ(ed.list.item(1)->data(Qt::UserRole).toInt(), 44);

  ed.list.SetListIndex(2);
  EXPECT_EQ(ed.list.ListIndex(), 2);
  EXPECT_TRUE(ed.list.item(2)->isSelected());
  // Selecting another item must replace the earlier selection, not add to it.
  ed.list.SetListIndex(1);
  EXPECT_EQ(ed.list.selectedItems().size(), 1);

  ed.list.Clear();
  EXPECT_EQ(ed.list.ListCount(), 0);
  EXPECT_EQ(ed.list.ListIndex(), -1);
}

// Reads outside the list give "" or 0, and writes there change nothing.
TEST(QtListBox, IndicesOutsideTheListAreHarmless) {
  QtWidgetEditor ed;
  ed.list.AddItem("one", 0);
  ed.list.AddItem(std::string(100000, 'x'), 50);  // past the end: appended
  ed.list.SetItemData(9, 5);
  ed.list.SetItemData(-1, 5);
  EXPECT_EQ(ed.list.ListCount(), 2);
  EXPECT_EQ(ed.list.List(1).size(), 100000u);
  EXPECT_EQ(ed.list.List(2), "");
  EXPECT_EQ(ed.list.List(-1), "");
  EXPECT_EQ(ed.list.ItemData(2), 0);
  EXPECT_EQ(ed.list.ItemData(-7), 0);
  // Only items 0 and 1 exist, so 5 leaves nothing selected.
  ed.list.SetListIndex(5);
  EXPECT_EQ(ed.list.ListIndex(), -1);
}

TEST(QtListBox, MovesInCanvasPixelsAndKeepsItsSize) {
  QtWidgetEditor ed;
  // Moving the canvas first shows that list positions count from the canvas corner: (300, 40) must
  // not pick up the (200, 150).
  ed.canvas.move(200, 150);
  ed.list.Move(300, 40);
  EXPECT_EQ(ed.list.pos(), QPoint(300, 40));
  EXPECT_EQ(ed.list.size(), QSize(113, 114));
  // Positions far off the canvas are kept as given, not clamped.
  ed.list.Move(-5000, 100000);
  EXPECT_EQ(ed.list.pos(), QPoint(-5000, 100000));
  ed.list.SetVisible(true);
  // The canvas is never shown here, so Visible() reports the list's own setting, not whether it
  // can be seen on screen.
  EXPECT_TRUE(ed.list.Visible());
  ed.list.SetVisible(false);
  EXPECT_FALSE(ed.list.Visible());
}

struct NavCase {
  Qt::Key key;
  int from;
  int to;  // -1: a page away, in the key's direction
};

// Left and Right act as Up and Down, and the selection stops at both ends without wrapping. Each
// case sets its own starting index, so the order of the cases does not matter.
TEST(QtListBox, NavigationKeysMoveItsOwnSelection) {
  const NavCase cases[] = {
      {Qt::Key_Down, 0, 1},     {Qt::Key_Up, 3, 2},     {Qt::Key_Right, 0, 1},
      {Qt::Key_Left, 3, 2},     {Qt::Key_Home, 20, 0},  {Qt::Key_End, 0, 29},
      {Qt::Key_Up, 0, 0},       {Qt::Key_Down, 29, 29}, {Qt::Key_PageDown, 0, -1},
      {Qt::Key_PageUp, 29, -1},
  };
  QtWidgetEditor ed;
  ed.Load({"abc"}, 3);
  ed.canvas.show();
  ed.OpenList(Numbered(30));
  for (const NavCase& c : cases) {
    // toString() returns an array the caller must free with delete[].
    const std::unique_ptr<char[]> name(QTest::toString(c.key));
    SCOPED_TRACE(name.get());
    ed.list.SetListIndex(c.from);
    QTest::keyClick(&ed.list, c.key);
    const int now = ed.list.ListIndex();
    if (c.to >= 0) {
      EXPECT_EQ(now, c.to);
    } else if (c.key == Qt::Key_PageDown) {
      // The length of a page depends on the row height, so the check only asks for more than one
      // step: from 0 the index must pass 1.
      EXPECT_GT(now, c.from + 1);
    } else {
      EXPECT_LT(now, c.from - 1);
    }
    // Stops before item(-1), which would be null, is used below.
    ASSERT_GE(now, 0);
    EXPECT_TRUE(ed.list.item(now)->isSelected());
  }
  EXPECT_EQ(ed.Text(0), "abc");  // none of them reached the document
  EXPECT_TRUE(ed.list.Visible());
}

// Qt's item views normally jump to the item that starts with the typed letter, so "g" would select
// "gamma" at index 2. The index must stay at 0.
TEST(QtListBox, CharacterKeysSkipTheListsOwnSearch) {
  QtWidgetEditor ed;
  ed.list.Attach(nullptr);
  ed.canvas.show();
  ed.OpenList({"alpha", "beta", "gamma", "delta"});
  QTest::keyClicks(&ed.list, "gd b");
  QTest::keyClick(&ed.list, Qt::Key_G, Qt::ShiftModifier);
  EXPECT_EQ(ed.list.ListIndex(), 0);
}

TEST(QtListBox, CharacterKeysGoToItsKeyPressHandler) {
  QtWidgetEditor ed;
  ed.Load({""});
  ed.canvas.show();
  ed.OpenList({"alpha", "beta"});
  QTest::keyClick(&ed.list, Qt::Key_Q);
  EXPECT_EQ(ed.Text(0), "q");
  QTest::keyClick(&ed.list, Qt::Key_Return);  // closes the list, then breaks the line
  ASSERT_EQ(modSTR::LineCount(), 2);
  EXPECT_EQ(ed.form.CurY, 1);
  EXPECT_FALSE(ed.list.Visible());
}

TEST(QtListBox, EscapeClosesItWithoutEditing) {
  QtWidgetEditor ed;
  ed.Load({"pr"}, 2);
  ed.canvas.show();
  ed.OpenList({"print", "private"});
  QTest::keyClick(&ed.list, Qt::Key_Escape);
  EXPECT_FALSE(ed.list.Visible());
  EXPECT_EQ(ed.Text(0), "pr");
  EXPECT_EQ(ed.form.CurX, 2);
}

TEST(QtListBox, SpaceAcceptsTheSelectedItem) {
  QtWidgetEditor ed;
  ed.Load({"x pr"}, 4);
  ed.canvas.show();
  ed.OpenList({"prism", "prawn", "prose"});
  // Moves from "prism" to "prawn". Space then replaces the "pr" before the cursor, leaves "x "
  // alone and adds no space of its own.
  QTest::keyClick(&ed.list, Qt::Key_Down);
  QTest::keyClick(&ed.list, Qt::Key_Space);
  EXPECT_EQ(ed.Text(0), "x prawn");
  EXPECT_FALSE(ed.list.Visible());
}

// A widget gets the keyboard focus only in an active window, so without this wait hasFocus() would
// be false and no loss of focus would ever happen.
class QtListBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ed.canvas.show();
    ed.canvas.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed.canvas));
  }
  QtWidgetEditor ed;
};

TEST_F(QtListBoxWindow, TabIsACharacterAndKeepsTheFocus) {
  // Destroyed at the end of the test body, before the fixture's canvas, and leaves its parent
  // then, so the canvas does not delete it a second time.
  QWidget other(&ed.canvas);  // somewhere a focus move could go
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  ed.Load({"ab"}, 2);
  ed.OpenList({"alpha", "beta"});
  ed.list.SetFocus();
  ASSERT_TRUE(ed.list.hasFocus());
  QTest::keyClick(&ed.list, Qt::Key_Tab);
  EXPECT_TRUE(ed.list.hasFocus());
  EXPECT_NE(ed.Text(0), "ab");  // the editor got the Tab
  // Puts the line and cursor back, so the Backtab check compares against "ab" again and not
  // against what Tab left.
  ed.form.CurX = 2;
  modSTR::Lines[0].Text = "ab";
  QTest::keyClick(&ed.list, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(ed.list.hasFocus());
  EXPECT_NE(ed.Text(0), "ab");
}

TEST_F(QtListBoxWindow, LosingTheFocusHidesIt) {
  QWidget other(&ed.canvas);
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  ed.OpenList({"alpha", "beta"});
  ed.list.SetFocus();
  ASSERT_TRUE(ed.list.hasFocus());
  // The focus change is delivered during this call, so the list can be checked without running the
  // event loop.
  other.setFocus();
  EXPECT_FALSE(ed.list.Visible());
}

TEST_F(QtListBoxWindow, DoubleClickOnAnItemAcceptsIt) {
  ed.Load({"pr"}, 2);
  ed.OpenList({"prism", "prawn", "prose"});
  ed.list.SetFocus();
  // 20 pixels below the last item, in the viewport's coordinates, which is also where an item view
  // takes its mouse events.
  const QPoint below = ed.list.visualItemRect(ed.list.item(2)).bottomLeft() + QPoint(4, 20);
  QTest::mouseDClick(ed.list.viewport(), Qt::LeftButton, {}, below);  // no item there
  EXPECT_TRUE(ed.list.Visible());
  EXPECT_EQ(ed.Text(0), "pr");

  // The right button on a real item must neither accept it nor close the list.
  QTest::mouseDClick(ed.list.viewport(), Qt::RightButton, {},
                     ed.list.visualItemRect(ed.list.item(1)).center());
  EXPECT_TRUE(ed.list.Visible());

  QTest::mouseDClick(ed.list.viewport(), Qt::LeftButton, {},
                     ed.list.visualItemRect(ed.list.item(1)).center());
  EXPECT_EQ(ed.Text(0), "prawn");
  EXPECT_FALSE(ed.list.Visible());
}

}  // namespace
