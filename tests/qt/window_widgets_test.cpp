// The colleague widgets inside the real window: the context menu, the
// completion list and the find dialog, reached by mouse and keys.
#include <QClipboard>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "platform/qt/find_dialog.h"
#include "platform/qt/list_box.h"
#include "qt_fixture.h"
#include "settings/settings.h"

namespace {

using WindowWidgetsTest = QtEditorTest;

TEST_F(WindowWidgetsTest, RightClickOpensTheMenuAtThePointerAndRunsTheChoice) {
  Load({"Dim abc", "x"});
  Form().SelEndX = 3;  // "Dim" selected
  const QPoint at(200, Form().LineHeight / 2);
  QPoint menuAt;
  QTimer::singleShot(50, [&] {
    QMenu* menu = window->Menu().Menu();
    ASSERT_TRUE(menu->isVisible());
    menuAt = menu->pos();
    for (QAction* a : menu->actions())
      if (a->text().startsWith("Copy")) menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QCursor::setPos(Canvas().mapToGlobal(at));
  QTest::mouseClick(&Canvas(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(menuAt, Canvas().mapToGlobal(at));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Dim");
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

TEST_F(WindowWidgetsTest, CtrlSpaceOpensTheListInsideTheCanvasWithTheFocus) {
  Load({"in", ""});
  Form().CurX = 2;
  Form().UnSelect();
  QTest::keyClick(&Canvas(), Qt::Key_Space, Qt::ControlModifier);
  QtListBox& list = window->List();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.parentWidget(), &Canvas());
  EXPECT_EQ(QApplication::focusWidget(), &list);
  EXPECT_FALSE(window->Host().CanvasHasFocus());
  EXPECT_GT(list.count(), 1);
  // A click on the canvas takes the focus back and closes the list.
  QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

TEST_F(WindowWidgetsTest, FindDialogHighlightsWhileTheCanvasIgnoresItsKeys) {
  Load({"Dim age$", "x"});
  QTest::keyClick(&Canvas(), Qt::Key_F, Qt::ControlModifier);
  QDialog* dialog = window->Find().Window();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  auto* text = dialog->findChild<QLineEdit*>("Text1");
  ASSERT_NE(text, nullptr);
  text->clear();
  QTest::keyClicks(text, "age");
  EXPECT_EQ(Form().SearchLine, "age");
  // The hit's box is on screen, behind the glyphs.
  const QImage shot = window->grab().toImage();
  const uint32_t found = modSettings::clrFound;
  EXPECT_EQ(QColor(shot.pixel(8 + 44 + 4 * Form().CharWidth, 8 + 1)),
            QColor(found & 0xFF, found >> 8 & 0xFF, found >> 16 & 0xFF));
  // Arrows typed into the dialog reach the hook, and the editor lets them be.
  QTest::qWait(40);
  QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
  EXPECT_EQ(Form().CurY, 0);
}

TEST_F(WindowWidgetsTest, EveryWindowShowsTheProgramsIcon) {
  // The compiled-in SVG at the sizes a desktop asks for; it cannot be drawn
  // without the resource or the SVG plugins.
  const QIcon icon = window->windowIcon();
  for (int size : {16, 48, 64, 256}) EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
  const QImage img = icon.pixmap(64).toImage();
  EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);                 // outside the rounded frame
  EXPECT_EQ(img.pixel(5, 32), qRgb(0x3c, 0x4a, 0x5c));   // the frame
  EXPECT_EQ(img.pixel(50, 40), qRgb(0xfb, 0xfb, 0xf7));  // the page
  EXPECT_EQ(img.pixel(26, 14), qRgb(0x1f, 0x5f, 0xbf));  // a keyword
  QTest::keyClick(&Canvas(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_NE(window->Find().Window(), nullptr);
  EXPECT_EQ(window->Find().Window()->windowIcon().cacheKey(), icon.cacheKey());
}

}  // namespace
