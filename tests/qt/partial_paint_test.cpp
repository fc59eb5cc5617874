// A key, a click or a blink sends the window only the rows it changed, and
// what the window then shows is what a whole repaint paints.
#include <QPaintEvent>
#include <QScreen>
#include <string>
#include <vector>

#include "qt_fixture.h"

namespace {

// The regions the canvas is asked to paint.
class PaintSpy : public QObject {
 public:
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) rects.push_back(r);
    return false;
  }
};

class PartialPaintTest : public QtEditorTest {
 protected:
  void SetUp() override {
    QtEditorTest::SetUp();
    window->BlinkTimer().stop();  // no blink between the steps
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i)
      lines.push_back(i % 3 ? "    dim a" + std::to_string(i) + " = \"text\" ' note" : "print a");
    Load(lines);
    PutCursor(4, 10);
    QCoreApplication::processEvents();
    Canvas().installEventFilter(&spy);
  }

  // The canvas as the window shows it, against a whole repaint of the same state.
  void ExpectShownAsWhole() {
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), Canvas().x(), Canvas().y(),
                                          Canvas().width(), Canvas().height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    frmMain& f = Form();
    f.Shown.Forget();
    f.scOYP = -1;
    f.DrawBOX();
    ASSERT_EQ(shown.width(), f.pc.Width());
    ASSERT_EQ(shown.height(), f.pc.Height());
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, Surface::ToPixel(f.pc.Pixel(x, y)) & 0xFFFFFF)
            << x << "," << y;
  }

  PaintSpy spy;
};

TEST_F(PartialPaintTest, ATypedKeySendsOnceAndOnlyItsRow) {
  const int h = Form().LineHeight, row = (10 - Form().TopLine) * h;
  QTest::keyClick(&Canvas(), Qt::Key_X);
  QCoreApplication::processEvents();
  EXPECT_EQ(Text(10).substr(0, 5), "    x");
  // The hook's repaint finds nothing changed and sends nothing: one send, of one box.
  ASSERT_EQ(spy.rects.size(), 1u);
  const QRect sent = spy.rects[0];
  EXPECT_LE(sent.height(), 3 * h);
  EXPECT_LE(sent.top(), row);
  EXPECT_GE(sent.bottom(), row + h - 1);
  ExpectShownAsWhole();
}

TEST_F(PartialPaintTest, EnterSendsFromItsRowDown) {
  const int h = Form().LineHeight, row = (10 - Form().TopLine) * h;
  QTest::keyClick(&Canvas(), Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_FALSE(spy.rects.empty());
  // The lines above did not move; only the scrollbar's thumb, shorter now,
  // may be sent there.
  QRect sent;
  for (const QRect& r : spy.rects) {
    if (r.left() >= Canvas().width() - 16) continue;
    EXPECT_GE(r.top(), row - h);
    sent |= r;
  }
  EXPECT_GE(sent.bottom(), Canvas().height() - 17);
  ExpectShownAsWhole();
}

TEST_F(PartialPaintTest, AClickSendsTheTwoRowsTheCursorMovedBetween) {
  const int h = Form().LineHeight;
  QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Cell(2, 12));
  QCoreApplication::processEvents();
  EXPECT_EQ(Form().CurY, 12);
  ASSERT_FALSE(spy.rects.empty());
  QRect sent;
  for (const QRect& r : spy.rects) sent |= r;
  EXPECT_LE(sent.height(), 5 * h);
  ExpectShownAsWhole();
}

TEST_F(PartialPaintTest, ABlinkSendsTheCaretCellOnly) {
  Form().Timer1_Timer();  // the blink timer's tick hides the caret at once
  ASSERT_EQ(spy.rects.size(), 1u);
  EXPECT_EQ(spy.rects[0], QRect(Form().CaretPxX, Form().CaretPxY, 2, Form().LineHeight));
  // The next repaint puts the caret back, as a whole one draws it.
  Form().scOYP = -1;
  Form().DrawBOX();
  ExpectShownAsWhole();
}

}  // namespace
