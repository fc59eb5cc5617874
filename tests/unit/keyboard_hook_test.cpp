#include "input/keyboard_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

constexpr int32_t kDown = 40;
constexpr int32_t kReleased = static_cast<int32_t>(0xC0000001u);  // bits 31 and 30
constexpr int32_t kRepeat = 0x40000001;                           // bit 30: was down

struct KeyboardHook : ::testing::Test {
  TestEditor ed;
  void SetUp() override {
    ed.Start();
    ed.Load({"one", "two", "three", "four"});
  }
  // A keyboard message through the installed hook, a little after the last one
  // so that the navigation keys' throttle lets it pass.
  int32_t Key(int32_t code, int32_t vk, int32_t lParam) {
    ed.host.now += 0.05;
    return ed.host.hook(code, vk, lParam);
  }
};

TEST_F(KeyboardHook, IsInstalledAtStartAndRemovedAtUnload) {
  EXPECT_EQ(ed.host.hook, &modKeybHook::KeyboardProc);
  EXPECT_EQ(modKeybHook::HookHandle, 1);
  ed.form.Form_Unload();
  EXPECT_EQ(ed.host.hook, nullptr);
}

TEST_F(KeyboardHook, PressAndAutoRepeatReachKeyPressReleaseDoesNot) {
  ed.host.keysDown = {kDown};
  Key(0, kDown, 1);
  EXPECT_EQ(ed.form.CurY, 1);
  Key(0, kDown, kRepeat);
  EXPECT_EQ(ed.form.CurY, 2);
  // The release still reports the key down in this fake: only bit 31 stops it.
  Key(0, kDown, kReleased);
  EXPECT_EQ(ed.form.CurY, 2);
}

// Bit 30, the key's previous state, tells an auto-repeat from a fresh press:
// only the repeat is held back when it comes too soon.
TEST_F(KeyboardHook, TheRepeatBitReachesKeyPress) {
  ed.host.keysDown = {kDown};
  Key(0, kDown, 1);
  ASSERT_EQ(ed.form.CurY, 1);
  ed.host.now += 0.01;
  ed.host.hook(0, kDown, kRepeat);
  EXPECT_EQ(ed.form.CurY, 1);
  ed.host.hook(0, kDown, 1);
  EXPECT_EQ(ed.form.CurY, 2);
}

TEST_F(KeyboardHook, OnlyAKeyDownWithAClearTransitionBitAndACodeOfZeroOrMoreCounts) {
  struct Case {
    const char* what;
    int32_t code;
    bool keyDown;
    int32_t lParam;
    bool reachesKeyPress;
  };
  const std::vector<Case> cases = {
      {"press", 0, true, 1, true},
      {"press with a positive code", 3, true, 1, true},
      {"negative hook code", -1, true, 1, false},
      {"key not reported down", 0, false, 1, false},
      {"release", 0, true, kReleased, false},
      {"flags of zero", 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ed.form.CurY = 0;
    ed.form.UnSelect();
    ed.host.keysDown.clear();
    if (c.keyDown) ed.host.keysDown.insert(kDown);
    const int before = ed.host.nextHookCalls;
    EXPECT_EQ(Key(c.code, kDown, c.lParam), 0);  // the next hook's result
    EXPECT_EQ(ed.form.CurY, c.reachesKeyPress ? 1 : 0);
    EXPECT_EQ(ed.host.nextHookCalls, before + 1);  // never swallowed
  }
}

// A document of 100 lines on the 416-pixel canvas can scroll from 0 to 74.
// Shown from line 30, with no wheel message seen yet.
struct WheelEditor {
  TestEditor ed;
  WheelEditor() {
    ed.Start();
    ed.Load(std::vector<std::string>(100, "x"));
    ed.form.TopLine = 30;
    ed.form.DrawBOX();
  }
  int32_t Send(int32_t delta, int32_t keyState = 0) {
    return ed.host.SendToCanvas(platform::WM_MOUSEWHEEL, delta * 65536 + keyState);
  }
};
struct Wheel : ::testing::Test, WheelEditor {};

TEST(WheelDirection, ExactPlainNotchesSetTheDirectionEverythingElseKeepsTheLastOne) {
  struct Case {
    std::string what;
    int32_t delta, keyState;
    int dir;  // direction of a plain notch; 0 for a message that only repeats the last
  };
  std::vector<Case> cases;
  for (int32_t n : {1, 2, 3}) {
    cases.push_back({"away x" + std::to_string(n), 120 * n, 0, 1});
    cases.push_back({"toward x" + std::to_string(n), -120 * n, 0, -1});
  }
  cases.push_back({"delta 30", 30, 0, 0});
  cases.push_back({"delta -30", -30, 0, 0});
  cases.push_back({"four notches", 480, 0, 0});
  // Ctrl alone zooms instead; with another key or a button it is held like the rest.
  for (int32_t bit : {1, 2, 4, 16, 32, 64, 8 + 4, 8 + 1})
    cases.push_back({"key state " + std::to_string(bit), 120, bit, 0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Before the first plain notch only a plain notch scrolls.
      WheelEditor fresh;
      EXPECT_EQ(fresh.Send(c.delta, c.keyState), 0);
      EXPECT_EQ(fresh.ed.form.TopLine, 30 - 3 * c.dir);
    }
    {
      // After a notch toward the user, an unmatched message scrolls that way
      // again, even when its own delta points the other way.
      WheelEditor after;
      after.Send(-120);
      ASSERT_EQ(after.ed.form.TopLine, 33);
      EXPECT_EQ(after.Send(c.delta, c.keyState), 0);
      EXPECT_EQ(after.ed.form.TopLine, c.dir == 0 ? 36 : 33 - 3 * c.dir);
    }
  }
}

TEST_F(Wheel, TwoNotchesInOneMessageScrollThreeLines) {
  Send(240);
  EXPECT_EQ(ed.form.TopLine, 27);
  Send(-360);
  EXPECT_EQ(ed.form.TopLine, 30);
}

TEST_F(Wheel, OtherMessagesGoToThePreviousProcedureAndWheelMessagesNever) {
  const int before = FakeHost::defaultProcCalls;
  EXPECT_EQ(ed.host.SendToCanvas(15, 0, 0), 7);
  EXPECT_EQ(FakeHost::defaultProcCalls, before + 1);
  Send(120);
  Send(30, 8);
  EXPECT_EQ(FakeHost::defaultProcCalls, before + 1);
}

TEST_F(Wheel, UnloadGivesTheCanvasItsOwnProcedureBack) {
  EXPECT_EQ(ed.host.canvasProc, &modKeybHook::CanvasWndProc);
  ed.form.Form_Unload();
  EXPECT_EQ(ed.host.canvasProc, &FakeHost::DefaultProc);
}

TEST_F(Wheel, AnyDeltaAndKeyStateKeepsTheViewInsideTheDocument) {
  std::vector<int32_t> deltas = {-32768, -361, -360, -240, -121, -120, -119, -1,   0,
                                 1,      119,  120,  121,  240,  360,  361,  32767};
  for (int32_t d = -32768; d < 32768; d += 997) deltas.push_back(d);
  for (int32_t d : deltas)
    for (int32_t keys = 0; keys < 0x10000; keys += keys < 128 ? 1 : 4099) {
      ASSERT_EQ(Send(d, keys), 0);
      ASSERT_GE(ed.form.TopLine, 0);
      ASSERT_LE(ed.form.TopLine, 74);
    }
}

}  // namespace
