// The view through the real window: long lines, tabs and a gutter for every
// line number, checked on the window's own picture.
#include <QImage>
#include <QWheelEvent>

#include "qt_fixture.h"
#include "settings/settings.h"

namespace {

class ViewTest : public QtEditorTest {
 protected:
  QImage Shot() { return window->grab().toImage(); }
  // A turn of the wheel over the canvas, as the desktop sends it.
  void Turn(QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(300, 200);
    QWheelEvent e(at, QtEditorTest::Canvas().mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&QtEditorTest::Canvas(), &e);
  }
  // A caret's bar, two pixels wide and a row high, stands at x in row `row`.
  bool BarAt(const QImage& shot, int x, int row) {
    for (int y = row * Form().LineHeight; y < (row + 1) * Form().LineHeight; ++y)
      for (int xx = x; xx < x + 2; ++xx)
        if (Px(shot, xx, y) != Colour(modSettings::clrText)) return false;
    return true;
  }
  bool CaretShown(const QImage& shot) { return BarAt(shot, Form().CaretPxX, 0); }
  // A pixel of the canvas as the window shows it.
  static QColor Px(const QImage& shot, int x, int y) { return shot.pixelColor(x + 8, y + 8); }
  static QColor Colour(uint32_t c) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); }
  // Pixels of the canvas box (x, y, w, h) unlike colour.
  static int Ink(const QImage& shot, int x, int y, int w, int h, uint32_t colour) {
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) n += Px(shot, xx, yy) != Colour(colour);
    return n;
  }
  // Cell c of the number of the line shown in row `row` matches the same cell of row `other`.
  bool SameCell(const QImage& shot, int c, int row, int other) {
    const int w = Form().CharWidth, h = Form().LineHeight;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Px(shot, c * w + x, row * h + y) != Px(shot, c * w + x, other * h + y)) return false;
    return true;
  }
};

TEST_F(ViewTest, LineNumbersOfSixDigitsAreDrawnWhole) {
  ASSERT_EQ(Form().CharWidth, 8);
  const int h = Form().LineHeight;
  Load(std::vector<std::string>(123457, "x"));
  Form().TopLine = 123450;  // the cursor stays on line 0, out of view
  Form().scOYP = -1;
  Form().DrawBOX();
  const QImage shot = Shot();
  using modSettings::clrGutter;
  // The gutter line has moved to x = 56, and the text with it.
  EXPECT_EQ(Px(shot, 56, 100), Colour(modSettings::clrGutterLine));
  EXPECT_EQ(Px(shot, 55, 100), Colour(clrGutter));
  EXPECT_EQ(Px(shot, 57, 5), Colour(modSettings::clrStripe));          // line 123450 is even
  EXPECT_EQ(Ink(shot, 57, h + 1, 3, h - 1, modSettings::clrBack), 0);  // the margin of 123451
  EXPECT_GT(Ink(shot, 60, h + 1, 8, h - 1, modSettings::clrBack), 0);  // its "x"
  // "123456" in row 6: all six digits inked, the first from x = 0, and the
  // cell left of the gutter line empty.
  for (int c = 0; c < 6; ++c) EXPECT_GT(Ink(shot, c * 8, 6 * h, 8, h, clrGutter), 0) << c;
  EXPECT_EQ(Ink(shot, 48, 6 * h, 8, h, clrGutter), 0);
  // Its digits are those of "123450" in row 0, cell by cell, but the last.
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(SameCell(shot, c, 6, 0)) << c;
  EXPECT_FALSE(SameCell(shot, 5, 6, 0));
}

TEST_F(ViewTest, ATabIndentedProgramIsAlignedWithItsSpaceIndentedCopy) {
  const int w = Form().CharWidth, h = Form().LineHeight;
  // Lines 1 and 3, 5 and 7 are both odd, so their rows share a background.
  Load({"if a then", "\tprint a", "end if", "    print a", "x", "\t\tprint b", "y",
        "        print b", ""});
  PutCursor(0, 8);
  const QImage shot = Shot();
  const auto sameFrom = [&](int column, int end, int row, int other) {
    // From one pixel into the column: the space-indented row has a guide at its left edge.
    for (int y = row * h; y < (row + 1) * h; ++y)
      for (int x = 44 + column * w + 1; x < 44 + end * w; ++x)
        if (Px(shot, x, y) != Px(shot, x, y + (other - row) * h)) return false;
    return true;
  };
  EXPECT_TRUE(sameFrom(4, 12, 1, 3)) << "\\t against four spaces";
  EXPECT_TRUE(sameFrom(8, 16, 5, 7)) << "\\t\\t against eight spaces";
  EXPECT_FALSE(sameFrom(4, 12, 1, 5)) << "the comparison tells misaligned rows apart";
  // The tabs themselves are blank, and the keywords after them recased.
  EXPECT_EQ(Ink(shot, 44, h + 1, 4 * w, h - 1, modSettings::clrBack), 0);  // below the stripe above
  EXPECT_EQ(Ink(shot, 44, 5 * h + 1, 8 * w, h - 1, modSettings::clrBack), 0);
  EXPECT_EQ(Text(1), "\tPrint a");
  EXPECT_EQ(Text(5), "\t\tPrint b");

  // A click right of a tab's middle puts the cursor after it; End and the caret
  // are where the text ends.
  QTest::mouseClick(&QtEditorTest::Canvas(), Qt::LeftButton, {}, QPoint(44 + 3 * w, 5 * h + h / 2));
  EXPECT_EQ(Form().CurY, 5);
  EXPECT_EQ(Form().CurX, 1);
  QTest::keyClick(&QtEditorTest::Canvas(), Qt::Key_End);
  EXPECT_EQ(Form().CurX, 9);
  EXPECT_EQ(Form().CaretPxX, 44 + 15 * w);
}

TEST_F(ViewTest, EndOnALongLineShowsTheCaretAndTheWheelScrollsSideways) {
  const int w = Form().CharWidth, h = Form().LineHeight;
  Load({std::string(291, 'a') + " the end.", "x"});
  QTest::qWait(40);  // the navigation keys drop a key that comes too soon
  QTest::keyClick(&QtEditorTest::Canvas(), Qt::Key_End);
  ASSERT_EQ(Form().CurX, 300);
  QImage shot = Shot();
  // The caret stands in the text area, four columns short of its edge, right
  // after the last characters of the line, which show.
  EXPECT_EQ(Form().CaretPxX, 44 + 88 * w);
  EXPECT_LT(Form().CaretPxX + 2, Form().BoxWidth - 16);
  EXPECT_TRUE(CaretShown(shot));
  const uint32_t back = modSettings::clrCurLine;
  EXPECT_GT(Ink(shot, Form().CaretPxX - w, 1, w, h - 2, back), 0);          // "."
  EXPECT_GT(Ink(shot, Form().CaretPxX - 4 * w, 1, 3 * w, h - 2, back), 0);  // "end"
  EXPECT_EQ(Ink(shot, Form().CaretPxX + 2, 1, 4 * w, h - 2, modSettings::clrBack), 0);
  // The gutter stays: its line and the number "0" where they were.
  EXPECT_EQ(Px(shot, 40, 5), Colour(modSettings::clrGutterLine));
  EXPECT_GT(Ink(shot, 24, 0, w, h, modSettings::clrGutterCur), 0);

  // Shift and a notch away from the user: eight columns to the left, which
  // takes the caret out of view.
  const int left = Form().LeftCol;
  Turn(QPoint(0, 120), Qt::ShiftModifier);
  EXPECT_EQ(Form().LeftCol, left - 8);
  EXPECT_EQ(Form().TopLine, 0);
  EXPECT_EQ(Form().CaretPhase, -1);
  shot = Shot();
  for (int x = 41; x < Form().BoxWidth - 17; ++x) EXPECT_FALSE(BarAt(shot, x, 0)) << x;
  // A sideways tilt to the right brings it back.
  Turn(QPoint(-120, 0));
  EXPECT_EQ(Form().LeftCol, left);
  EXPECT_TRUE(CaretShown(Shot()));
}

}  // namespace
