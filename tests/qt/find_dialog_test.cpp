/*
 * Drives a find dialog with calls, key presses and clicks, and checks both its widgets and the
 * editor state behind them. Text set in the box lands in form.SearchLine, and the Find and Next
 * buttons move the form's selection to a hit or leave a message in the dialog. Widgets are looked
 * up by object name inside the current window, so Show must run before a control is used. Hiding
 * keeps the window and its text, while unloading destroys both and leaves SearchLine alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "qt_widgets.h"

namespace {

struct FindDialogTest : ::testing::Test {
  // GoogleTest builds a new fixture per test, so each test starts with the dialog not yet loaded.
  QtWidgetEditor ed;

  QDialog* Window() { return ed.find.Window(); }
  template <class T>
  T* Control(const char* name) {
    // Null means either no window or no child of that type and name, so tests that look up a
    // control by name check it before use.
    return Window() ? Window()->findChild<T*>(name) : nullptr;
  }
  QLineEdit* Text1() { return Control<QLineEdit>("Text1"); }
  QPushButton* Button(int index) {
    return Control<QPushButton>(("Command1_" + std::to_string(index)).c_str());
  }
  // Shows the dialog and waits until it has the keyboard.
  void ShowActive() {
    ed.find.Show();
    // Focus belongs to the active window, so tests reading QApplication::focusWidget() must wait
    // here first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  }
};

TEST_F(FindDialogTest, LoadsOnFirstShowAsAWindowOfItsOwn) {
  EXPECT_FALSE(ed.find.Loaded());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ed.find.Text(), "");
  ed.find.SetText("ignored");  // nothing to set while unloaded
  ed.find.Hide();

  ed.find.Show();
  ASSERT_TRUE(ed.find.Loaded());
  QDialog* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->parentWidget(), nullptr);
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->windowTitle(), "Find");
  // Equal size, minimum and maximum leave the user nothing to resize.
  EXPECT_EQ(w->size(), QSize(304, 89));
  EXPECT_EQ(w->minimumSize(), QSize(304, 89));
  EXPECT_EQ(w->maximumSize(), QSize(304, 89));
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
}

TEST_F(FindDialogTest, ControlsSitWhereDesigned) {
  ed.find.Show();
  const QLabel* label = Control<QLabel>("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Search String");
  EXPECT_EQ(label->geometry(), QRect(24, 16, 81, 14));
  EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);

  ASSERT_NE(Text1(), nullptr);
  EXPECT_EQ(Text1()->geometry(), QRect(112, 16, 169, 14));
  EXPECT_FALSE(Text1()->hasFrame());
  EXPECT_EQ(Text1()->text(), "");

  // The row number is the button index: row 1 expects Command1_1 to be "Next", the default button
  // that Enter presses.
  const struct {
    const char* caption;
    QRect geometry;
    bool isDefault;
  } buttons[] = {
      {"Find", QRect(24, 48, 81, 25), false},
      {"Next", QRect(112, 48, 81, 25), true},
      {"Close", QRect(200, 48, 81, 25), false},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QPushButton* b = Button(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), buttons[i].caption);
    EXPECT_EQ(b->geometry(), buttons[i].geometry);
    EXPECT_EQ(b->isDefault(), buttons[i].isDefault);
  }
}

TEST_F(FindDialogTest, TabGoesFromTheBoxThroughTheButtons) {
  ShowActive();
  EXPECT_EQ(QApplication::focusWidget(), Text1());
  // Focus starts in the box, so the fourth Tab has to wrap round to it.
  const QWidget* order[] = {Button(0), Button(1), Button(2), Text1()};
  for (const QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(FindDialogTest, IsCentredWhenFirstShownAfterEachLoad) {
  ed.find.Show();
  const QPoint centre = Window()->screen()->availableGeometry().center();
  // Integer centres round, so one pixel off on one axis is allowed, but not one on both, which
  // adds up to 2.
  EXPECT_LE((Window()->frameGeometry().center() - centre).manhattanLength(), 1);

  Window()->move(10, 20);
  ed.find.Hide();
  ed.find.Show();
  EXPECT_EQ(Window()->pos(), QPoint(10, 20));  // a hidden dialog keeps its place

  ed.find.Unload();
  ed.find.Show();
  EXPECT_LE((Window()->frameGeometry().center() - centre).manhattanLength(), 1);
}

TEST_F(FindDialogTest, SetTextRaisesTheChangeOnlyWhenTheTextChanges) {
  ed.find.Show();
  const int refreshes = ed.host.refreshes;
  ed.find.SetText("Dim");
  EXPECT_EQ(ed.form.SearchLine, "Dim");
  EXPECT_GT(ed.host.refreshes, refreshes);  // repainted for the new highlight

  // Overwritten behind the dialog's back while the box still holds "Dim": had the second SetText
  // raised a change, "Dim" would be back here.
  ed.form.SearchLine = "untouched";
  const int before = ed.host.refreshes;
  ed.find.SetText("Dim");
  EXPECT_EQ(ed.form.SearchLine, "untouched");
  EXPECT_EQ(ed.host.refreshes, before);

  ed.find.SetText("");
  EXPECT_EQ(ed.form.SearchLine, "");
}

TEST_F(FindDialogTest, TextCrossesTheEdgeInWindows1252) {
  ed.find.Show();
  // The space also ends the hex escape; without it the letters c, a and f would be read as further
  // hex digits.
  ed.find.SetText("\x80 caf\xe9");
  EXPECT_EQ(Text1()->text(), QString::fromUtf8("€ café"));
  EXPECT_EQ(ed.find.Text(), "\x80 caf\xe9");
  EXPECT_EQ(ed.form.SearchLine, "\x80 caf\xe9");

  // Set on the widget itself, to test the way out: two characters become two bytes, '?' and 0x80.
  Text1()->setText(QString::fromUtf8("ж€"));  // no place for the first in the set
  EXPECT_EQ(ed.find.Text(), "?\x80");
  EXPECT_EQ(ed.form.SearchLine, "?\x80");

  ed.find.SetText("one\r\ntwo");
  EXPECT_EQ(ed.find.Text(), "one\r\ntwo");
  // Longer than QLineEdit's default limit of 32767 characters, so the text comes back whole only
  // if that limit was raised.
  const std::string longText(100000, 'a');
  ed.find.SetText(longText);
  EXPECT_EQ(ed.find.Text(), longText);
  EXPECT_EQ(ed.form.SearchLine, longText);
}

TEST_F(FindDialogTest, TypingUpdatesTheSearchTextAtEveryKey) {
  ShowActive();
  QTest::keyClick(Text1(), Qt::Key_B);
  EXPECT_EQ(ed.form.SearchLine, "b");
  QTest::keyClick(Text1(), Qt::Key_Y);
  EXPECT_EQ(ed.form.SearchLine, "by");
  QTest::keyClick(Text1(), Qt::Key_Backspace);
  EXPECT_EQ(ed.form.SearchLine, "b");
}

TEST_F(FindDialogTest, EnterPressesNextAndTheMessageLineTellsAMiss) {
  // The hits start at columns 0 and 4; the selection end is exclusive, so the second one runs from
  // 4 to 4 + 3 = 7.
  ed.Load({"abc abc"});
  ShowActive();
  ed.find.SetText("abc");
  QSignalSpy next(Button(1), &QPushButton::clicked);
  QTest::keyClick(Text1(), Qt::Key_Return);
  EXPECT_EQ(next.count(), 1);
  EXPECT_EQ(ed.form.SelStartX, 0);
  // The keypad's Enter has a key code of its own and must press Next just as Return does.
  QTest::keyClick(Text1(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(next.count(), 2);
  EXPECT_EQ(ed.form.SelStartX, 4);
  EXPECT_EQ(ed.form.SelEndX, 7);
  QTest::mouseClick(Button(0), Qt::LeftButton);  // "Find": from the cursor, the same hit
  EXPECT_EQ(ed.form.SelStartX, 4);
  EXPECT_TRUE(Window()->isVisible());

  const QLabel* message = Control<QLabel>("Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->geometry(), QRect(24, 32, 257, 14));
  EXPECT_EQ(message->text(), "");
  // Typed after the "abc" already in the box, giving "abcx", which the line doesn't contain.
  QTest::keyClicks(Text1(), "x");
  QTest::keyClick(Text1(), Qt::Key_Return);
  EXPECT_EQ(message->text(), "\"abcx\" was not found.");
  EXPECT_EQ(ed.form.SelStartX, 4);  // nothing moved
  EXPECT_EQ(ed.host.beeps, 0);
  // Any edit that changes the text should drop the old message, even without a new search.
  QTest::keyClick(Text1(), Qt::Key_Backspace);
  EXPECT_EQ(message->text(), "");
}

TEST_F(FindDialogTest, EscapeHidesItAsCloseDoes) {
  // Picks the widget that gets Escape: the box, the dialog itself or the Find button. Later passes
  // also show again the dialog that the pass before hid.
  for (const int at : {0, 1, 2}) {
    SCOPED_TRACE(at);
    ShowActive();
    ed.find.SetText("abc");
    QSignalSpy close(Button(2), &QPushButton::clicked);
    QWidget* target[] = {Text1(), Window(), Button(0)};
    QTest::keyClick(target[at], Qt::Key_Escape);
    EXPECT_EQ(close.count(), 1);
    EXPECT_TRUE(ed.find.Loaded());
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(ed.find.Text(), "abc");
  }
}

TEST_F(FindDialogTest, CloseOnlyHidesIt) {
  ed.find.Show();
  ed.find.SetText("abc");
  // The same address after the second Show proves that the window was kept, not rebuilt.
  QDialog* before = Window();
  QTest::mouseClick(Button(2), Qt::LeftButton);
  EXPECT_TRUE(ed.find.Loaded());
  EXPECT_FALSE(Window()->isVisible());
  EXPECT_EQ(ed.find.Text(), "abc");
  ed.find.Show();
  EXPECT_EQ(Window(), before);
  EXPECT_EQ(ed.find.Text(), "abc");
  EXPECT_TRUE(Window()->isVisible());
}

TEST_F(FindDialogTest, TheCloseBoxUnloadsIt) {
  ed.find.Show();
  ed.find.SetText("abc");
  // A QPointer turns null when its object dies, so the deletion can be checked without touching
  // freed memory.
  QPointer<QDialog> before = Window();
  EXPECT_TRUE(before->close());
  EXPECT_FALSE(ed.find.Loaded());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ed.find.Text(), "");
  // No event loop runs here, so a deletion put off with deleteLater has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(before.isNull());
  EXPECT_EQ(ed.form.SearchLine, "abc");  // the highlight outlives the dialog

  ed.find.Show();
  ASSERT_TRUE(ed.find.Loaded());
  EXPECT_EQ(ed.find.Text(), "");
  // Loading an empty box must not count as a change, or it would clear the highlight.
  EXPECT_EQ(ed.form.SearchLine, "abc");
}

TEST_F(FindDialogTest, UnloadDestroysAShownDialog) {
  ed.find.Show();
  ed.find.SetText("abc");
  QPointer<QDialog> before = Window();
  ed.find.Unload();
  // Checked without delivering posted events: unlike the close box, Unload must destroy the dialog
  // before it returns.
  EXPECT_TRUE(before.isNull());
  EXPECT_FALSE(ed.find.Loaded());
  EXPECT_EQ(ed.find.Text(), "");
  ed.find.Unload();  // twice is harmless
  ed.find.Hide();
}

}  // namespace
