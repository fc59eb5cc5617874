/*
 * Opens the editor's context menu and checks which MenuItem comes back. Popup() does not return
 * until the menu closes, so the tests queue the user's action first and let it run in the menu's
 * own event loop. An item chosen by mouse or keyboard comes back as its MenuItem, and a menu
 * closed without a choice gives None. Positions in these tests count separators too.
 */
#include "platform/qt/popup_menu.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::MenuItem;

namespace {

// The window is declared before the menu that is given its address, so it is built first and
// destroyed last.
struct MenuTest : ::testing::Test {
  QWidget window;
  QtPopupMenu menu{&window, &window};

  // Separators sit at 5 and 9, so Find is 6 and Run is 10. The position must be below 12.
  QAction* Action(int position) { return menu.Menu()->actions().at(position); }

  // Opens the menu and lets `user` act on it once it is up.
  MenuItem PopupAnd(const std::function<void(QMenu*)>& user) {
    // Queued before Popup() blocks, and run once its event loop starts. The action must end with
    // the menu closed, or Popup() never returns.
    QTimer::singleShot(0, menu.Menu(), [this, user] {
      ASSERT_TRUE(menu.Menu()->isVisible());
      user(menu.Menu());
    });
    return menu.Popup();
  }
};

TEST_F(MenuTest, HoldsTheEditItemsInOrderWithTheirKeyNames) {
  // nullptr stands for a separator. Qt draws what follows the tab in the shortcut column, though
  // it is only part of the text.
  const char* const expected[] = {
      "Cut\tCtrl+X",       "Copy\tCtrl+C", "Past\tCtrl+V", "Select All\tCtrl+A",
      "Duplicate\tCtrl+D", nullptr,        "Find\tCtrl+F", "Find Next\tF3",
      "Replace\tCtrl+H",   nullptr,        "Run\tF5",      "Tidy All\tCtrl+Shift+F",
  };
  const QList<QAction*> actions = menu.Menu()->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const QAction* a = actions[static_cast<qsizetype>(i)];
    EXPECT_EQ(a->isSeparator(), expected[i] == nullptr);
    if (expected[i]) {
      EXPECT_EQ(a->text(), expected[i]);
    }
    // The key names must not be real shortcuts, or Qt would trigger the actions itself.
    EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_TRUE(a->isEnabled());
  }
  EXPECT_EQ(menu.Menu()->title(), "edit");
}

TEST_F(MenuTest, EnablesItemsOneByOne) {
  menu.SetEnabled(MenuItem::Cut, false);
  menu.SetEnabled(MenuItem::Past, false);
  menu.SetEnabled(MenuItem::None, false);  // no such item: nothing happens
  EXPECT_FALSE(Action(0)->isEnabled());
  EXPECT_TRUE(Action(1)->isEnabled());
  EXPECT_FALSE(Action(2)->isEnabled());
  // Items 3 to 8 were never touched and must still be enabled.
  for (int i = 3; i < 9; ++i) EXPECT_TRUE(Action(i)->isEnabled()) << i;
  menu.SetEnabled(MenuItem::Cut, true);
  EXPECT_TRUE(Action(0)->isEnabled());
}

TEST_F(MenuTest, PopupReturnsTheClickedItem) {
  const std::pair<int, MenuItem> cases[] = {
      {0, MenuItem::Cut},       {1, MenuItem::Copy},      {2, MenuItem::Past},
      {3, MenuItem::SelectAll}, {4, MenuItem::Duplicate}, {6, MenuItem::Find},
      {7, MenuItem::FindNext},  {8, MenuItem::Replace},   {10, MenuItem::Run},
      {11, MenuItem::TidyAll},
  };
  // One menu is opened again for each case, so a choice left over from the previous round would
  // show up here.
  for (const auto& [position, item] : cases) {
    SCOPED_TRACE(position);
    const MenuItem chosen = PopupAnd([&](QMenu* m) {
      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(Action(position)).center());
    });
    EXPECT_EQ(chosen, item);
    EXPECT_FALSE(menu.Menu()->isVisible());
  }
}

TEST_F(MenuTest, PopupChosenByKeyboard) {
  const MenuItem chosen = PopupAnd([&](QMenu* m) {
    // Starts on Select All at 3; Down moves to 4, Duplicate, and Return picks it.
    m->setActiveAction(Action(3));
    QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
  });
  EXPECT_EQ(chosen, MenuItem::Duplicate);
}

TEST_F(MenuTest, DismissingOrADisabledItemGivesNone) {
  EXPECT_EQ(PopupAnd([](QMenu* m) { QTest::keyClick(m, Qt::Key_Escape); }), MenuItem::None);
  EXPECT_EQ(PopupAnd([](QMenu* m) { m->close(); }), MenuItem::None);

  menu.SetEnabled(MenuItem::Copy, false);
  const MenuItem chosen = PopupAnd([&](QMenu* m) {
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(Action(1)).center());
    EXPECT_TRUE(m->isVisible());  // a disabled item does not close it
    // The click left the menu open, so Escape is needed for Popup() to return.
    QTest::keyClick(m, Qt::Key_Escape);
  });
  EXPECT_EQ(chosen, MenuItem::None);
}

TEST_F(MenuTest, OpensAtThePointer) {
  // Close to the top left corner, where the menu has room; Qt moves a popup that would run off the
  // screen.
  QCursor::setPos(120, 90);
  QPoint at;
  PopupAnd([&](QMenu* m) {
    at = m->pos();
    m->close();
  });
  EXPECT_EQ(at, QPoint(120, 90));
}

// The key names are labels: no key runs an item, open or closed.
TEST_F(MenuTest, ShortcutKeysRunNothing) {
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_D, Qt::ControlModifier}, {Qt::Key_F, Qt::ControlModifier},
      {Qt::Key_F3, Qt::NoModifier},     {Qt::Key_H, Qt::ControlModifier},
  };
  // Counts across both halves, with the menu closed and then open.
  QSignalSpy triggered(menu.Menu(), &QMenu::triggered);
  window.show();
  window.activateWindow();
  // Shortcuts work only in an active window; without this the count would be 0 whatever the menu
  // did.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const auto& [key, mods] : keys) QTest::keyClick(window.windowHandle(), key, mods);
  EXPECT_EQ(triggered.count(), 0);

  const MenuItem chosen = PopupAnd([&](QMenu* m) {
    // A key may close the menu, and then the remaining ones are skipped.
    for (const auto& [key, mods] : keys)
      if (m->isVisible()) QTest::keyClick(m->windowHandle(), key, mods);
    // Ends Popup() if no key has closed the menu.
    if (m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
  });
  EXPECT_EQ(chosen, MenuItem::None);
  EXPECT_EQ(triggered.count(), 0);
}

}  // namespace
