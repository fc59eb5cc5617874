// The menu key, Shift+F10 and the zoom through the real window: real key and
// wheel events in, the menu, the metrics and the pixels on screen out.
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "settings/settings.h"

namespace {

constexpr int kKeyGap = 40;  // navigation keys drop keys closer than 0.03 s

class QtZoom : public QtEditorTest {
 protected:
  void Tap(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::qWait(kKeyGap);
    QTest::keyClick(window->windowHandle(), key, mods);
  }
  void CtrlWheel(int delta) {
    const QPointF at(300, 200);
    QWheelEvent e(at, Canvas().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Canvas(), &e);
  }
  // The offscreen platform makes a popup the active window through the event
  // loop; a slow build closes it before that and the hidden menu is then
  // made active. A desktop gives the activation back; here the test does.
  void AfterMenu(QMenu* menu) {
    if (QTest::qWaitFor([&] { return Canvas().hasFocus(); }, 200)) return;
    if (QApplication::activeWindow() == menu) window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Canvas().hasFocus(); }, 5000));
  }
  // Presses the key; `user` looks at the menu while it is up, which is then closed.
  bool MenuFromKey(Qt::Key key, Qt::KeyboardModifiers mods,
                   const std::function<void(QMenu*)>& user) {
    bool opened = false;
    QMenu* menu = window->Menu().Menu();
    QTest::qWait(kKeyGap);
    AfterMenu(menu);
    // Key events are delivered through the event loop, which may run a
    // timer before the menu is up: look until it is.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, menu, [&] {
      if (!menu->isVisible()) return;
      if (opened) {
        menu->close();  // a second time: closed, and counted below
        return;
      }
      opened = true;
      user(menu);
      // Escape as the user presses it; the menu takes it, the hook sees it first.
      if (menu->isVisible()) QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
      if (menu->isVisible()) menu->close();
    });
    poll.start();
    QSignalSpy shown(menu, &QMenu::aboutToShow);
    QTest::keyClick(window->windowHandle(), key, mods);
    poll.stop();
    // Keys pressed while it was up do not make the key that opened it look new.
    QCoreApplication::processEvents();
    AfterMenu(menu);
    EXPECT_EQ(shown.count(), opened ? 1 : 0);
    return opened;
  }
  std::vector<bool> Enabled(QMenu* menu) {
    std::vector<bool> on;
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) on.push_back(a->isEnabled());
    return on;
  }
  // The canvas as the screen shows it.
  QImage Shot() { return Canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }
  int GutterLine() { return std::max(40, Form().CharWidth * (Digits() + 1)); }
  int Digits() { return static_cast<int>(std::to_string(modSTR::LineCount() - 1).size()); }
};

QRgb Rgb(uint32_t colour) {
  return qRgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
}

TEST_F(QtZoom, ShiftF10AndTheMenuKeyOpenTheMenuBelowTheCaret) {
  Load({"Dim abc", "x = 1"});
  PutCursor(3, 1);
  QGuiApplication::clipboard()->clear();
  const QPoint below =
      Canvas().mapToGlobal(QPoint(44 + 3 * Form().CharWidth, 2 * Form().LineHeight));
  for (const auto& [key, mods] :
       {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
    SCOPED_TRACE(key);
    std::vector<bool> enabled;
    QPoint at;
    EXPECT_TRUE(MenuFromKey(key, mods, [&](QMenu* m) {
      enabled = Enabled(m);
      at = m->pos();
    }));
    EXPECT_EQ(at, below);
    //                    Cut    Copy   Past   All   Dup   Find  Next  Replace Run  Tidy
    EXPECT_EQ(enabled,
              (std::vector<bool>{false, false, false, true, true, true, true, true, true, true}));
    // Nothing else heard the key.
    EXPECT_EQ(Form().CurX, 3);
    EXPECT_EQ(Form().CurY, 1);
    EXPECT_EQ(Form().GetSelect(), 0);
    EXPECT_EQ(Text(0), "Dim abc");
    EXPECT_EQ(Text(1), "x = 1");
  }

  // With a selection and text on the clipboard: all enabled, and an item chosen runs.
  QGuiApplication::clipboard()->setText("zz");
  Form().SelStartX = 0;
  Form().SelStartY = Form().SelEndY = 0;
  Form().SelEndX = 3;
  std::vector<bool> enabled;
  EXPECT_TRUE(MenuFromKey(Qt::Key_F10, Qt::ShiftModifier, [&](QMenu* m) {
    enabled = Enabled(m);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().at(1)).center());
  }));
  EXPECT_EQ(enabled, std::vector<bool>(10, true));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Dim");  // Copy ran
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

// What the screen shows while the menu is up: the caret's bar ends on the
// row just above the menu's top-left corner.
TEST_F(QtZoom, ScreenshotOfTheMenuOpenedByShiftF10AtTheCaret) {
  Load({"Dim abc", "x = 1", "y"});
  PutCursor(2, 1);
  QImage screen, menuShot;
  QPoint menuAt;
  int phase = 0;
  ASSERT_TRUE(MenuFromKey(Qt::Key_F10, Qt::ShiftModifier, [&](QMenu* m) {
    phase = Form().CaretPhase;
    menuAt = m->pos();
    // What the screen shows once the menu has painted itself there.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
    QTest::qWait(50);
    menuShot = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
  }));
  ASSERT_EQ(phase, 1);
  ASSERT_FALSE(screen.isNull());
  const QPoint caret = Canvas().mapToGlobal(QPoint(Form().CaretPxX, Form().CaretPxY));
  EXPECT_EQ(menuAt, caret + QPoint(0, Form().LineHeight));
  // The caret bar, both of its columns, down to the row above the menu.
  for (int y = 0; y < Form().LineHeight; ++y) {
    EXPECT_EQ(screen.pixel(caret + QPoint(0, y)), Rgb(modSettings::clrText)) << y;
    EXPECT_EQ(screen.pixel(caret + QPoint(1, y)), Rgb(modSettings::clrText)) << y;
  }
  // From there down the menu covers the canvas as it draws itself.
  int same = 0, total = 0;
  for (int y = 0; y < std::min(menuShot.height(), 40); ++y)
    for (int x = 0; x < std::min(menuShot.width(), 60); ++x, ++total)
      same += screen.pixel(menuAt + QPoint(x, y)) == menuShot.pixel(x, y);
  EXPECT_GT(same, total * 9 / 10);
  EXPECT_NE(menuShot.pixel(2, 2),
            Form().pc.Pixel(Form().CaretPxX + 2, Form().CaretPxY + Form().LineHeight + 2));
}

TEST_F(QtZoom, CtrlPlusMinusZeroAndTheWheelChangeTheLineHeight) {
  const int h = Form().LineHeight, w = Form().CharWidth;
  Tap(Qt::Key_Plus, Qt::ControlModifier);
  const int larger = Form().LineHeight;
  EXPECT_GT(larger, h);
  EXPECT_GE(Form().CharWidth, w);
  Tap(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_GT(Form().LineHeight, larger);
  Tap(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  const int largest = Form().LineHeight;
  EXPECT_GT(largest, larger);
  Tap(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LT(Form().LineHeight, largest);
  Tap(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Form().LineHeight, h);
  EXPECT_EQ(Form().CharWidth, w);
  Tap(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_LT(Form().LineHeight, h);
  Tap(Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Form().LineHeight, h);

  // The wheel: away from the user grows, toward shrinks; it scrolls nothing.
  Load(std::vector<std::string>(100, "x"));
  Form().TopLine = 10;
  Form().DrawBOX();
  CtrlWheel(120);
  EXPECT_EQ(Form().LineHeight, larger);
  CtrlWheel(-240);
  EXPECT_LT(Form().LineHeight, h);
  EXPECT_EQ(Form().TopLine, 10);
  // No key typed anything.
  EXPECT_EQ(Text(0), "x");
}

// The text, the gutter and the caret at the design size and at a large one:
// the caret bar stands at its cell, each character's ink within its cell,
// the line numbers left of the gutter line.
TEST_F(QtZoom, ScreenshotsAtTwoSizesKeepTextGutterAndCaretAligned) {
  std::vector<std::string> lines(120, "MWMW");
  Load(lines);
  for (int zoomSteps : {0, 4}) {
    SCOPED_TRACE(zoomSteps);
    for (int i = 0; i < zoomSteps; ++i) Tap(Qt::Key_Plus, Qt::ControlModifier);
    Form().TopLine = 100;  // three-digit numbers in view
    PutCursor(2, 101);
    const int w = Form().CharWidth, h = Form().LineHeight, gutter = GutterLine();
    const int left = gutter + 4, row = h;  // line 101 is the second row
    const QImage shot = Shot();
    // The gutter line, and a caret two pixels wide over the whole row at column 2.
    EXPECT_EQ(shot.pixel(gutter, row + h / 2), Rgb(modSettings::clrGutterLine));
    for (int y = row; y < row + h; ++y) {
      EXPECT_EQ(shot.pixel(left + 2 * w, y), Rgb(modSettings::clrText)) << y;
      EXPECT_EQ(shot.pixel(left + 2 * w + 1, y), Rgb(modSettings::clrText)) << y;
    }
    EXPECT_EQ(Form().CaretPxX, left + 2 * w);
    EXPECT_EQ(Form().CaretPxY, row);
    // On line 102 (no caret): each glyph's ink lies in its own cell, give or take a pixel.
    const QRgb back = shot.pixel(left + 4 * w + 4, 2 * h + h / 2);
    for (int c = 0; c < 4; ++c) {
      int inkLeft = INT32_MAX, inkRight = -1;
      for (int y = 2 * h; y < 3 * h; ++y)
        for (int x = left + c * w - 1; x <= left + (c + 1) * w; ++x)
          if (shot.pixel(x, y) != back) {
            // Ink of a neighbour's cell counts for that one.
            if (x < left + c * w || x >= left + (c + 1) * w) continue;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
          }
      ASSERT_GE(inkRight, 0) << c;
      EXPECT_GE(inkRight - inkLeft + 1, w / 2) << c;  // a wide glyph fills most of its cell
    }
    // The numbers: inked between the gutter's left edge and one cell left of its line.
    const QRgb gutterBack = shot.pixel(1, 0);
    int numberLeft = INT32_MAX, numberRight = -1;
    for (int y = 2 * h; y < 3 * h; ++y)
      for (int x = 0; x < gutter; ++x)
        if (shot.pixel(x, y) != gutterBack) {
          numberLeft = std::min(numberLeft, x);
          numberRight = std::max(numberRight, x);
        }
    ASSERT_GE(numberRight, 0);
    EXPECT_GE(numberLeft, gutter - 4 * w - 1);  // "102": three cells, then one empty
    EXPECT_LT(numberRight, gutter - w + 1);
    EXPECT_GE(numberLeft, 0);
  }
  // The large size really is another layout.
  EXPECT_GT(Form().CharWidth, 8);
  EXPECT_GT(GutterLine(), 40);
}

// Back at the design size the canvas shows exactly what it showed at start.
TEST_F(QtZoom, AtTheDesignSizeEveryPixelIsAsBefore) {
  PutCursor(4, 3);
  const QImage before = Shot();
  Tap(Qt::Key_Plus, Qt::ControlModifier);
  Tap(Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_NE(Shot(), before);
  Tap(Qt::Key_Minus, Qt::ControlModifier);
  Tap(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Shot(), before);
  CtrlWheel(-120);
  ASSERT_NE(Shot(), before);
  Tap(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Shot(), before);
}

}  // namespace
