// The window as the user first sees it, and what follows its size.
#include <QColor>
#include <QImage>

#include "qt_fixture.h"

using WindowTest = QtEditorTest;

TEST_F(WindowTest, StartsAsDesigned) {
  EXPECT_EQ(window->windowTitle(), "Form1");
  EXPECT_EQ(window->size(), QSize(817, 432));
  // The canvas keeps a margin of 8 pixels on all four sides: 817 - 16 = 801 across and 432 - 16 =
  // 416 down.
  EXPECT_EQ(Canvas().geometry(), QRect(8, 8, 801, 416));
  EXPECT_EQ(Form().pc.Width(), 801);
  EXPECT_EQ(Form().pc.Height(), 416);
  EXPECT_EQ(Form().BoxWidth, 801);
  EXPECT_EQ(Form().BoxHeight, 416);
  EXPECT_EQ(modSTR::LineCount(), 10);
  EXPECT_TRUE(window->BlinkTimer().isActive());
  EXPECT_EQ(window->BlinkTimer().interval(), 500);
  EXPECT_TRUE(window->Host().CanvasHasFocus());
}

TEST_F(WindowTest, ShowsTheBackgroundAroundTheCanvasAndTheCanvasPixelsInside) {
  const QImage shot = window->grab().toImage();
  // Both samples lie in the margin, since the canvas covers only x 8 to 808 and y 8 to 423.
  EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor(224, 224, 224));
  EXPECT_EQ(QColor(shot.pixel(812, 428)), QColor(224, 224, 224));
  // Inside the canvas the window shows pc's pixels exactly, the coloured
  // search highlight of the first line among them.
  int coloured = 0;
  for (int y = 0; y < Form().pc.Height(); ++y)
    for (int x = 0; x < Form().pc.Width(); ++x) {
      const uint32_t c = Form().pc.Pixel(x, y);
      // Red is in the low byte, then green, then blue, so 0x0000FF is pure red.
      const QColor expected(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
      ASSERT_EQ(QColor(shot.pixel(x + 8, y + 8)), expected) << x << "," << y;
      // Greys have equal red and blue and are not counted, so the total shows that the match was
      // made on a picture with colour in it.
      coloured += expected.red() != expected.blue();
    }
  EXPECT_GT(coloured, 100);
}

TEST_F(WindowTest, CanvasFollowsTheWindowUntilTheWindowIsTooSmall) {
  window->resize(600, 300);
  EXPECT_EQ(Canvas().geometry(), QRect(8, 8, 584, 284));
  EXPECT_EQ(Form().pc.Width(), 584);
  EXPECT_EQ(Form().BoxHeight, 284);
  window->resize(56, 300);  // 40 pixels of canvas: too narrow, the canvas stays
  EXPECT_EQ(Canvas().geometry(), QRect(8, 8, 584, 284));
  // Growing again from the refused width must take effect: 900 - 16 = 884 and 500 - 16 = 484.
  window->resize(900, 500);
  EXPECT_EQ(Canvas().geometry(), QRect(8, 8, 884, 484));
  EXPECT_EQ(Form().BoxWidth, 884);
}

TEST_F(WindowTest, TabStaysOnTheCanvas) {
  QTest::keyClick(&Canvas(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
  QTest::keyClick(&Canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), &Canvas());
}

// A caption may name a file whose name Windows-1252 cannot spell.
TEST_F(WindowTest, CaptionTakesUtf8Text) {
  // The space or dot after each run of escapes also ends it: a hex digit there, such as the "b" of
  // "bas", would be read as part of the escape.
  window->Host().SetCaption("Caf\xC3\xA9 \xE2\x82\xAC \xD0\x96\xD1\x83\xD0\xBA.bas");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Café € Жук.bas"));
}

TEST_F(WindowTest, ClosingReleasesTheHookAndTheCanvasProcedure) {
  // Without a hook to begin with, the failed release below would prove nothing.
  ASSERT_NE(modKeybHook::HookHandle, 0);
  window->close();
  EXPECT_FALSE(window->Host().UnhookWindowsHookEx(modKeybHook::HookHandle));  // already gone
  // The canvas has its own procedure back.
  EXPECT_EQ(
      window->Host().SetCanvasWndProc(window->Host().CanvasHandle(), &CanvasWidget::DefaultProc),
      &CanvasWidget::DefaultProc);
}

TEST_F(WindowTest, BlinkTimerTogglesTheCaretOnScreen) {
  ASSERT_EQ(Form().CaretPhase, 1);
  // The 8s turn canvas coordinates into window ones; the 2 goes down from the caret's top into its
  // bar.
  const QPoint caret(8 + Form().CaretPxX, 8 + Form().CaretPxY + 2);
  const QColor shown = window->grab().toImage().pixelColor(caret);
  // 1500 ms leaves room for three blinks of 500 ms.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form().CaretPhase == 0; }, 1500));
  EXPECT_NE(window->grab().toImage().pixelColor(caret), shown);
}

TEST_F(WindowTest, SettingTheSameBlinkIntervalKeepsTheTimerRunning) {
  QTest::qWait(200);
  window->Host().SetTimerInterval(500);
  // With a fresh 500 ms period, about 300 ms remain after the wait; a restart would put it back
  // near 500.
  EXPECT_LT(window->BlinkTimer().remainingTime(), 400);
  window->Host().SetTimerInterval(300);
  EXPECT_EQ(window->BlinkTimer().interval(), 300);
  EXPECT_TRUE(window->BlinkTimer().isActive());
}
