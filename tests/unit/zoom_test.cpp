// The keys that open the context menu at the caret and zoom the canvas font,
// and how the view is laid out at another size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "render/view_geometry.h"

namespace {

using platform::MenuItem;

constexpr int kShift = 16, kCtrl = 17, kAlt = 18;
constexpr int32_t kPressed = 1, kRepeat = 0x40000001;
// 18 points is 8 x 16 scaled by 18 / 9.75: cells of 15 x 30 in the fake font.
constexpr double kLarge = 18;
constexpr int kLargeW = 15, kLargeH = 30;

struct Zoom : ::testing::Test {
  TestEditor ed;
  frmMain& f = ed.form;

  void SetUp() override { ed.Start(); }
  // A key going down through the hook with these other keys held.
  void Key(int32_t vk, std::set<int> held = {}, int32_t flags = kPressed) {
    held.insert(vk);
    ed.host.keysDown = held;
    ed.host.hook(0, vk, flags);
    ed.host.keysDown.clear();
  }
  int32_t Wheel(int32_t delta, int32_t keyState) {
    return ed.host.SendToCanvas(platform::WM_MOUSEWHEEL, delta * 65536 + keyState);
  }
};

TEST(ZoomSizes, StepThroughTheListAndStopAtItsEnds) {
  const struct {
    double from;
    int steps;
    double to;
  } cases[] = {
      {9.75, 1, 10.5}, {9.75, -1, 9}, {9.75, 2, 12}, {9.75, 0, 9.75}, {6, -1, 6},
      {36, 1, 36},     {30, 3, 36},   {7, -1, 6.75}, {7, 1, 8.25},    {9.75, -40, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.steps));
    EXPECT_EQ(view::ZoomedPoints(c.from, c.steps), c.to);
  }
  // Every size is a whole number of pixels at 96 dots per inch.
  for (const double points : view::kZoomPoints)
    EXPECT_EQ(points * 4 / 3, std::round(points * 4 / 3));
}

TEST_F(Zoom, CtrlWithPlusMinusAndZeroOnBothBlocksOfKeys) {
  const struct {
    const char* what;
    int32_t vk;
    std::set<int> held;
    double points;  // from 9.75
  } cases[] = {
      {"Ctrl+=", 187, {kCtrl}, 10.5},
      {"Ctrl+Shift+= (Ctrl+Plus)", 187, {kCtrl, kShift}, 10.5},
      {"Ctrl+keypad plus", 107, {kCtrl}, 10.5},
      {"Ctrl+Minus", 189, {kCtrl}, 9},
      {"Ctrl+keypad minus", 109, {kCtrl}, 9},
      {"Ctrl+0 at the design size", 48, {kCtrl}, 9.75},
      {"= alone", 187, {}, 9.75},
      {"keypad minus alone", 109, {}, 9.75},
      {"Ctrl+Alt (AltGr) with =", 187, {kCtrl, kAlt}, 9.75},
      {"Ctrl+1", 49, {kCtrl}, 9.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.SetFontPoints(9.75);
    Key(c.vk, c.held);
    EXPECT_EQ(f.FontPoints, c.points);
    EXPECT_EQ(ed.font.width, std::lrint(8 * c.points / 9.75));
    EXPECT_EQ(f.LineHeight, std::lrint(16 * c.points / 9.75));
  }
  for (const int32_t zero : {48, 96}) {
    f.SetFontPoints(kLarge);
    Key(zero, {kCtrl});
    EXPECT_EQ(f.FontPoints, 9.75);
    EXPECT_EQ(f.LineHeight, 16);
    EXPECT_EQ(f.CharWidth, 8);
  }
}

TEST_F(Zoom, ZoomKeysStopAtTheHookAndRepeatWhileHeld) {
  ed.Load({"abc"});
  f.CurX = 1;
  f.UnSelect();
  const double lastKey = f.LastKeyTime = 0.5;
  Key(187, {kCtrl});
  Key(187, {kCtrl}, kRepeat);
  EXPECT_EQ(f.FontPoints, 12);
  EXPECT_EQ(f.LastKeyTime, lastKey);  // the navigation keys never heard them
  EXPECT_EQ(f.CurX, 1);
  EXPECT_EQ(ed.host.nextHookCalls, 2);  // and the key still goes on

  ed.host.focus = FakeFocus::List;  // the completion list has the keys
  Key(189, {kCtrl});
  EXPECT_EQ(f.FontPoints, 12);
}

TEST_F(Zoom, CtrlWheelZoomsANotchAStepAndNeverScrolls) {
  ed.Load(std::vector<std::string>(100, "x"));
  f.TopLine = 30;
  f.DrawBOX();
  ASSERT_EQ(Wheel(-120, 0), 0);  // a plain notch sets the direction
  ASSERT_EQ(f.TopLine, 33);
  EXPECT_EQ(Wheel(120, 8), 0);
  EXPECT_EQ(f.FontPoints, 10.5);
  EXPECT_EQ(Wheel(-240, 8), 0);
  EXPECT_EQ(f.FontPoints, 9);
  // A fine-grained wheel adds up to a notch.
  for (int i = 0; i < 3; ++i) Wheel(40, 8);
  EXPECT_EQ(f.FontPoints, 9.75);
  EXPECT_EQ(f.TopLine, 33);
  // With Shift or a button as well it is the wheel with keys held, as before.
  Wheel(120, 8 + 4);
  EXPECT_EQ(f.TopLine, 36);
  EXPECT_EQ(f.FontPoints, 9.75);
}

// Line numbers, text, caret, guides and the selection all stand on the cells
// of the size shown.
TEST_F(Zoom, ThePainterLaysOutByTheFontOfTheSizeShown) {
  for (const auto& [points, w, h] :
       {std::tuple{9.75, 8, 16}, std::tuple{kLarge, kLargeW, kLargeH}}) {
    SCOPED_TRACE(points);
    ed.Load({"    ab", "x", "y"});
    f.SetFontPoints(points);
    ASSERT_EQ(f.CharWidth, w);
    ASSERT_EQ(f.LineHeight, h);
    f.CurX = 5;
    f.CurY = 0;
    f.UnSelect();
    f.Shown.Forget();  // a whole repaint, to see every call
    f.scOYP = -1;
    ed.font.calls.clear();
    f.DrawBOX();
    // The gutter widens only when two cells no longer fit left of x = 40.
    const int gutter = std::max(40, 2 * w), left = gutter + 4;
    EXPECT_EQ(f.CaretPxX, left + 5 * w);
    EXPECT_EQ(f.CaretPxY, 0);
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(f.pc.Pixel(left + 5 * w, y), modSettings::clrText) << y;
      EXPECT_EQ(f.pc.Pixel(left + 5 * w + 1, y), modSettings::clrText) << y;
    }
    EXPECT_NE(f.pc.Pixel(left + 5 * w, h), modSettings::clrText);
    // The guide of the four-space indent at column 4, over the whole row.
    EXPECT_EQ(f.pc.Pixel(left + 4 * w, h - 1), modSettings::clrGuide);
    bool number = false, text = false;
    for (const auto& call : ed.font.calls) {
      number |= call.text == "2" && call.x == gutter - 2 * w && call.y == 2 * h;
      text |= call.text.find("ab") != std::string::npos && call.y == 0;
    }
    EXPECT_TRUE(number);
    EXPECT_TRUE(text);

    // A selection of line 1's one character fills its cell, row high.
    f.SelStartY = f.SelEndY = 1;
    f.SelStartX = 0;
    f.SelEndX = 1;
    f.scOYP = -1;
    f.DrawBOX();
    EXPECT_EQ(f.pc.Pixel(left, h), modSettings::clrSelection);
    EXPECT_EQ(f.pc.Pixel(left + w - 1, 2 * h - 1), modSettings::clrSelection);
    EXPECT_NE(f.pc.Pixel(left + w - 1, 2 * h), modSettings::clrSelection);
  }
}

TEST_F(Zoom, TheScrollbarAndTheCompletionListFollowTheLineHeight) {
  ed.Load(std::vector<std::string>(100, "pr"));
  f.SetFontPoints(kLarge);
  // 100 lines of 30 pixels on 416: B = 384 / (3000 / 416) - 8.
  const double B = 384.0 / (3000.0 / 416) - 8;
  EXPECT_EQ(f.TrackLen, std::lrint(384 - B));
  EXPECT_EQ(f.ThumbLen, std::lrint(B + 16));
  EXPECT_DOUBLE_EQ(f.ScrollRatio, (100.0 - 13) / f.TrackLen);

  f.CurY = 2;
  f.CurX = 2;
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  f.CompleteWord();
  ASSERT_TRUE(ed.list.visible);
  // Line numbers of two digits need three cells: the gutter line moves to 45.
  EXPECT_EQ(ed.list.left, 45 + 4 + 2 * kLargeW);
  EXPECT_EQ(ed.list.top, 3 * kLargeH);
}

TEST_F(Zoom, TheViewKeepsItsTopLineAndACaretInView) {
  std::vector<std::string> lines(100, "x");
  lines[20] = std::string(80, 'a');
  ed.Load(lines);
  f.TopLine = 10;
  f.CurY = 20;
  f.CurX = 80;
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  ASSERT_EQ(f.LeftCol, 0);  // 80 columns fit at 8 pixels

  // At 36 points (30 x 59) seven rows show: the caret's line becomes the last.
  f.SetFontPoints(36);
  EXPECT_EQ(f.LineHeight, 59);
  EXPECT_EQ(f.TopLine, 20 - 7 + 1);
  EXPECT_GT(f.LeftCol, 0);  // the caret's column is beyond the room now
  EXPECT_EQ(f.CaretPhase, 1);
  EXPECT_EQ(f.CaretPxY, 6 * 59);
  EXPECT_DOUBLE_EQ(f.ThumbPos, f.TopLine / f.ScrollRatio);

  f.SetFontPoints(9.75);
  EXPECT_EQ(f.TopLine, 14);  // kept: the caret shows
  EXPECT_EQ(f.LeftCol, 0);

  // A caret out of view does not pull the view; the bottom of the document
  // stays where the scrollbar can reach.
  f.TopLine = 90;
  f.DrawBOX();
  f.SetFontPoints(6);  // 5 x 10: 41 rows
  EXPECT_EQ(f.TopLine, 100 - 41);
  f.SetFontPoints(36);
  EXPECT_EQ(f.TopLine, 59);
}

TEST_F(Zoom, BackAtTheDesignSizeEveryPixelIsAsBefore) {
  ed.Load({"Dim a as string", "    PRINT \"x\"; a", "' note"});
  f.CurX = 3;
  f.CurY = 1;
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  const std::vector<uint32_t> before(f.pc.Bits(), f.pc.Bits() + f.pc.Width() * f.pc.Height());
  Key(187, {kCtrl});
  Key(187, {kCtrl});
  ASSERT_NE(std::vector<uint32_t>(f.pc.Bits(), f.pc.Bits() + f.pc.Width() * f.pc.Height()), before);
  Key(96, {kCtrl});
  EXPECT_EQ(std::vector<uint32_t>(f.pc.Bits(), f.pc.Bits() + f.pc.Width() * f.pc.Height()), before);
  EXPECT_EQ(ed.font.sizes, (std::vector<double>{10.5, 12, 9.75}));
}

// ---- the menu key ----

TEST_F(Zoom, MenuKeyAndShiftF10OpenTheMenuBelowTheCaretCell) {
  ed.Load({"Dim abc", "x"});
  const struct {
    const char* what;
    int32_t vk;
    std::set<int> held;
    bool opens;
  } cases[] = {
      {"menu key", 93, {}, true},
      {"Shift+menu key", 93, {kShift}, true},
      {"Shift+F10", 121, {kShift}, true},
      {"F10", 121, {}, false},
      {"Ctrl+Shift+F10", 121, {kShift, kCtrl}, false},
      {"Alt+Shift+F10", 121, {kShift, kAlt}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.CurX = 4;
    f.CurY = 1;
    f.UnSelect();
    ed.menu.popups = 0;
    ed.menu.atX = ed.menu.atY = -1;
    Key(c.vk, c.held);
    EXPECT_EQ(ed.menu.popups, c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(ed.menu.atX, 44 + 4 * 8);
      EXPECT_EQ(ed.menu.atY, 2 * 16);
    }
  }
  // At another size the cells are other ones.
  f.SetFontPoints(kLarge);
  Key(93);
  EXPECT_EQ(ed.menu.atX, 44 + 4 * kLargeW);
  EXPECT_EQ(ed.menu.atY, 2 * kLargeH);
}

// Nothing else hears the key: no selection begins, the cursor stays, and the
// navigation keys' throttle does not count it.
TEST_F(Zoom, TheMenuKeysDoNothingElse) {
  ed.Load({"Dim abc", "x"});
  f.CurX = 2;
  f.UnSelect();
  f.LastKeyTime = 0.25;
  ed.menu.choice = MenuItem::None;
  Key(121, {kShift});
  Key(93, {}, kRepeat);  // held: once only
  EXPECT_EQ(ed.menu.popups, 1);
  EXPECT_EQ(f.LastKeyTime, 0.25);
  EXPECT_EQ(f.CurX, 2);
  EXPECT_EQ(f.GetSelect(), 0);
  EXPECT_EQ(f.History.UndoCount(), 0u);

  ed.host.focus = FakeFocus::Find;
  Key(93);
  EXPECT_EQ(ed.menu.popups, 1);
}

// The same items are enabled as for a right click at the caret, and the
// chosen item runs; the menu key in the open menu opens no second one.
TEST_F(Zoom, TheKeyMenuIsTheRightClickMenu) {
  ed.Load({"Dim abc", "x"});
  for (const bool selected : {false, true}) {
    for (const std::string clip : {"", "zz"}) {
      SCOPED_TRACE(std::to_string(selected) + " '" + clip + "'");
      ed.host.clipboard = clip;
      f.CurX = 3;
      f.CurY = 0;
      f.UnSelect();
      if (selected) f.SelEndX = 6;
      f.pc_MouseDown(2, 0, 44 + 3 * 8 + 2, 8);
      f.pc_MouseUp(2, 0, 0, 0);
      const auto clicked = ed.menu.enabledAtPopup;
      ed.menu.enabledAtPopup.clear();
      Key(93);
      EXPECT_EQ(ed.menu.enabledAtPopup, clicked);
      EXPECT_EQ(ed.menu.enabledAtPopup[MenuItem::Cut], selected);
      EXPECT_EQ(ed.menu.enabledAtPopup[MenuItem::Past], !clip.empty());
      if (selected) {
        // Below the selection's moving end.
        EXPECT_EQ(ed.menu.atX, 44 + 6 * 8);
        EXPECT_EQ(ed.menu.atY, 16);
      }
    }
  }

  int inner = 0;
  ed.menu.whileOpen = [&] {
    ed.menu.whileOpen = nullptr;
    inner = ed.menu.popups;
    Key(93);
    inner = ed.menu.popups - inner;
  };
  ed.menu.choice = MenuItem::SelectAll;
  f.UnSelect();
  Key(93);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(f.SelEndY, 1);  // Select All ran
  EXPECT_EQ(f.SelEndX, 1);
}

TEST_F(Zoom, ACaretOutOfViewOpensTheMenuAtTheCanvasEdge) {
  ed.Load(std::vector<std::string>(100, std::string(200, 'x')));
  f.CurY = 50;
  f.CurX = 0;
  f.UnSelect();
  f.TopLine = 70;  // the caret lies above the view
  f.DrawBOX();
  Key(93);
  EXPECT_EQ(ed.menu.atY, 0);
  f.TopLine = 0;  // and below it
  f.DrawBOX();
  Key(93);
  EXPECT_EQ(ed.menu.atY, 416);
  EXPECT_EQ(ed.menu.atX, 44);
}

}  // namespace
