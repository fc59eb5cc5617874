// A repaint paints only what changed; whatever the commands before it, the
// canvas must be what a whole repaint of the same state paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/glyph_masks.h"
#include "editor_fixture.h"

namespace S = modSettings;

namespace {

// Glyphs blended from partial coverage that ink above and below their 8 x 16
// cell, as real ones may: a row painted alone must still get every pixel a
// neighbour's glyphs put there, blended once.
class OverhangFont : public GlyphMasks {
 public:
  OverhangFont() { SetPointSize(9.75); }
  // The cells stay 8 x 16 at every size and only the ink changes, so that
  // nothing but a whole repaint after a zoom can show the new glyphs.
  void SetPointSize(double points) override {
    SetMetrics(8, 16);
    const int shift = static_cast<int>(points * 4);
    constexpr int kPad = 4, w = 8 + 2 * kPad, h = 16 + 2 * kPad;
    for (int code = 33; code < 256; ++code) {
      std::vector<uint8_t> coverage(w * h, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if ((x * 7 + y * 3 + code + shift) % 5 == 0)
            coverage[y * w + x] = static_cast<uint8_t>(40 + code);
      SetGlyph(static_cast<unsigned char>(code), coverage.data(), w, h, kPad);
    }
  }
};

constexpr int kVkShift = 16, kVkControl = 17;

class PartialRepaint : public ::testing::TestWithParam<int> {
 protected:
  TestEditor ed;
  OverhangFont font;
  frmMain& f = ed.form;
  std::mt19937 rng{static_cast<unsigned>(GetParam())};

  void SetUp() override {
    f.svc.font = &font;
    f.pc.SetFont(&font);
    ed.Start();
    // Half the runs draw the cursor line plain and without its frame.
    if (GetParam() % 2) {
      S::ColorCurLine = 0;
      S::FrameCurLine = 0;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < 45; ++i) {
      switch (i % 5) {
        case 0:
          lines.push_back("dim a as integer = " + std::to_string(i));
          break;
        case 1:
          lines.push_back("    if a>1 then print \"x\" ' note");
          break;
        case 2:
          lines.push_back("");
          break;
        case 3:
          lines.push_back("\tfor i=1 to 10:next");
          break;
        default:
          lines.push_back(std::string(150, 'w') + " end");
          break;
      }
    }
    ed.Load(lines);
    f.SearchLine.clear();
    f.scOYP = -1;
    f.DrawBOX();
  }
  void TearDown() override { S::LoadSettings(); }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // A key as the desktop hands it on: the hook first, then its character.
  void Key(int32_t vk, int16_t ch = 0) {
    ed.host.now += 1;
    f.KeyPress(vk);
    if (ch) f.pc_KeyPress(ch);
  }
  void Held(int vk, bool down) {
    if (down)
      ed.host.keysDown.insert(vk);
    else
      ed.host.keysDown.erase(vk);
  }
  float X() { return static_cast<float>(Pick(f.BoxWidth)); }
  float Y() { return static_cast<float>(Pick(f.BoxHeight)); }

  // One random command, named for the failure message.
  std::string Command() {
    const std::string letters = "aDi m=x1\"':(";
    switch (Pick(18)) {
      case 0: {
        const char c = letters[Pick(static_cast<int>(letters.size()))];
        Key(c >= 'a' ? c - 32 : c, c);
        return std::string("type ") + c;
      }
      case 1:
        Key(13, 13);
        return "Enter";
      case 2:
        Key(8, 8);
        return "Backspace";
      case 3:
        Key(46);
        return "Delete";
      case 4: {
        const bool shift = Pick(3) == 0;
        Held(kVkShift, shift);
        const int vk = 37 + Pick(4);
        Key(vk);
        Held(kVkShift, false);
        return (shift ? "Shift+arrow " : "arrow ") + std::to_string(vk);
      }
      case 5: {
        const int vk = 33 + Pick(4);  // Page Up, Page Down, End, Home
        Key(vk);
        return "key " + std::to_string(vk);
      }
      case 6:
        ed.host.clipboard = Pick(2) ? "Print x\r\n  dim" : "abc";
        Held(kVkControl, true);
        Key(86, 22);
        Held(kVkControl, false);
        return "paste";
      case 7:
        if (Pick(3))
          f.Undo();
        else
          f.Redo();
        return "undo or redo";
      case 8: {
        const float x = X(), y = Y();
        const int16_t shift = Pick(4) == 0 ? 1 : 0;
        f.pc_MouseDown(1, shift, x, y);
        if (Pick(2)) f.pc_MouseMove(1, 0, X(), y + 20);
        f.pc_MouseUp(1, 0, x, y);
        return "click";
      }
      case 9: {
        Held(kVkControl, true);
        Key(32, 32);
        Held(kVkControl, false);
        int16_t step = Pick(3) == 0 ? 27 : 32;
        if (ed.list.Visible()) f.List1_KeyPress(step);
        return "completion";
      }
      case 10:
        f.Timer1_Timer();
        return "blink";
      case 11: {
        const int notch = Pick(2) ? 120 : -120;
        ed.host.SendToCanvas(platform::WM_MOUSEWHEEL, notch * 65536);
        return "wheel";
      }
      case 12: {
        const char* texts[] = {"", "dim", "a", "w e"};
        f.SearchLine = texts[Pick(4)];
        f.scOYP = -1;
        f.DrawBOX();
        return "search " + f.SearchLine;
      }
      case 13:
        f.pc_MouseDown(2, 0, 10, Y());
        f.pc_MouseUp(2, 0, 10, 0);
        return "mark";
      case 14:
        Key(45);
        return "Insert";
      case 15: {
        f.ScrollLeftRight(Pick(2) ? 8 : -8);
        return "sideways";
      }
      case 16: {
        const int steps = Pick(2) ? 1 : -1;
        f.Zoom(steps);
        return "zoom " + std::to_string(steps);
      }
      default:
        f.scOYP = -1;
        f.DrawBOX();
        return "repaint";
    }
  }

  // The canvas and the caret store against a whole repaint of the same state;
  // the partial ones then go on from what they painted.
  void ExpectWhole(const std::string& what) {
    const Surface pc = f.pc, curb = f.curb;
    const frmMain::Painted shown = f.Shown;
    const int32_t phase = f.CaretPhase, cx = f.CaretPxX, cy = f.CaretPxY;
    f.Shown.Forget();
    f.scOYP = -1;
    f.DrawBOX();
    ASSERT_EQ(f.CaretPhase, phase) << what;
    ASSERT_EQ(f.CaretPxX, cx) << what;
    ASSERT_EQ(f.CaretPxY, cy) << what;
    ASSERT_EQ(curb.Width(), f.curb.Width());
    for (int y = 0; y < f.curb.Height(); ++y)
      for (int x = 0; x < f.curb.Width(); ++x)
        ASSERT_EQ(curb.Pixel(x, y), f.curb.Pixel(x, y))
            << what << ": caret store " << x << "," << y;
    for (int y = 0; y < f.pc.Height(); ++y)
      for (int x = 0; x < f.pc.Width(); ++x)
        ASSERT_EQ(pc.Pixel(x, y), f.pc.Pixel(x, y)) << what << ": pixel " << x << "," << y;
    f.pc = pc;
    f.curb = curb;
    f.Shown = shown;
  }
};

TEST_P(PartialRepaint, EveryCommandLeavesTheCanvasAsAWholeRepaintWould) {
  std::vector<std::string> done;
  for (int step = 0; step < 300; ++step) {
    const std::string what = Command();
    done.push_back(what);
    // After a blink the caret shows as the timer left it until the next
    // repaint; a call that repaints nothing (a wheel at the end) keeps that.
    const bool blinked =
        f.CaretPhase == 0 || std::count(f.Shown.rows.begin(), f.Shown.rows.end(), 0u);
    if (blinked) continue;
    std::string trail;
    for (size_t i = done.size() > 6 ? done.size() - 6 : 0; i < done.size(); ++i)
      trail += done[i] + "; ";
    ExpectWhole("step " + std::to_string(step) + " after " + trail);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PartialRepaint, ::testing::Range(1, 9));

}  // namespace
