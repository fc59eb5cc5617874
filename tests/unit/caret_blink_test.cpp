#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace S = modSettings;

namespace {

class CaretBlink : public ::testing::Test {
 protected:
  TestEditor ed;
  frmMain& f = ed.form;

  // Lines "ab" and "cd" with the cursor at (x, y), painted in full.
  void Show(int x, int y) {
    ed.Start();
    f.SearchLine.clear();
    ed.Load({"ab", "cd"});
    f.CurX = x;
    f.CurY = f.scOCYP = y;
    f.UnSelect();
    f.DrawBOX();
    ed.host.timerInterval = 0;
  }
  std::vector<uint32_t> Canvas() const {
    return {f.pc.Bits(), f.pc.Bits() + f.pc.Width() * f.pc.Height()};
  }
  // The colours of pixel column x from row y on, n rows.
  std::vector<uint32_t> Column(int x, int y, int n) const {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(f.pc.Pixel(x, y + i));
    return out;
  }
};

TEST_F(CaretBlink, HidesThenDrawsAThinBarThenHidesAgain) {
  Show(0, 1);
  const int x = 44, y = 16;  // column 0: the store holds canvas columns 44 and 45
  EXPECT_EQ(Column(x, y, 16), std::vector<uint32_t>(16, S::clrText));
  std::vector<uint32_t> under = {S::clrCurFrame};
  under.insert(under.end(), 14, S::clrCurLine);
  under.push_back(S::clrCurFrame);
  const int refreshes = ed.host.refreshes;

  f.Timer1_Timer();  // hide: restored and shown at once
  EXPECT_EQ(ed.host.timerInterval, 500);
  EXPECT_EQ(f.CaretPhase, 0);
  EXPECT_EQ(Column(x, y, 16), under);
  EXPECT_EQ(Column(x + 1, y, 16), under);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
  EXPECT_EQ(ed.host.updates, 0);
  const std::vector<uint32_t> hidden = Canvas();

  ed.host.timerInterval = 0;
  f.Timer1_Timer();  // the thin bar, left for the next ordinary repaint
  EXPECT_EQ(ed.host.timerInterval, 500);
  EXPECT_EQ(f.CaretPhase, 1);
  EXPECT_EQ(Column(x, y, 15), std::vector<uint32_t>(15, RGB(0, 0, 0)));
  EXPECT_EQ(f.pc.Pixel(x, y + 15), S::clrCurFrame);
  EXPECT_EQ(Column(x + 1, y, 16), under);
  EXPECT_EQ(ed.host.refreshes, refreshes + 1);
  EXPECT_EQ(ed.host.updates, 1);

  f.Timer1_Timer();  // the restore covers the thin bar too
  EXPECT_EQ(Canvas(), hidden);
  EXPECT_EQ(f.CaretPhase, 0);
  EXPECT_EQ(ed.host.refreshes, refreshes + 2);

  // A full repaint brings back the two-pixel bar, phase 1.
  f.scOYP = -1;
  f.DrawBOX();
  EXPECT_EQ(f.CaretPhase, 1);
  EXPECT_EQ(Column(x + 1, y, 16), std::vector<uint32_t>(16, S::clrText));
}

TEST_F(CaretBlink, WithASelectionTicksOnlySetThePeriod) {
  Show(0, 0);
  f.SelEndX = 2;
  f.scOYP = -1;
  f.DrawBOX();
  ASSERT_EQ(f.CaretPhase, -1);
  const std::vector<uint32_t> before = Canvas();
  const int refreshes = ed.host.refreshes;
  S::BlinkInterval = 300;
  for (int tick = 0; tick < 3; ++tick) {
    ed.host.timerInterval = 0;
    f.Timer1_Timer();
    EXPECT_EQ(ed.host.timerInterval, 300);
  }
  EXPECT_EQ(f.CaretPhase, -1);
  EXPECT_EQ(Canvas(), before);
  EXPECT_EQ(ed.host.refreshes, refreshes);
  EXPECT_EQ(ed.host.updates, 0);
}

TEST_F(CaretBlink, ARowTallerThanTheStoreIsRestoredWhole) {
  ed.Start();
  f.LineHeight = 30;  // a font taller than the store's 25 rows
  f.SearchLine.clear();
  ed.Load({"ab", "cd"});
  f.DrawBOX();
  ASSERT_EQ(f.pc.Pixel(44, 29), S::clrText);
  f.Timer1_Timer();
  for (int y = 1; y < 29; ++y) EXPECT_EQ(f.pc.Pixel(44, y), S::clrCurLine) << y;
  EXPECT_EQ(f.pc.Pixel(45, 29), S::clrCurFrame);
}

TEST_F(CaretBlink, ACaretOutsideTheCanvasTouchesNothing) {
  for (auto [top, cursor] : {std::pair{1, 0}, {0, 1}}) {
    Show(2, cursor);
    f.pc.Resize(801, 16);  // room for line 0 only
    f.pc_Resize();
    f.TopLine = top;
    f.DrawBOX();
    const std::vector<uint32_t> before = Canvas();
    for (int tick = 0; tick < 4; ++tick) f.Timer1_Timer();
    EXPECT_EQ(Canvas(), before) << top << " " << cursor;
  }
}

}  // namespace
