// The keyboard hook: every key press reaches the hook once, before the
// focused widget, and keeps going.
#include <QKeyEvent>
#include <QLineEdit>
#include <vector>

#include "platform/qt/list_box.h"
#include "qt_fixture.h"

namespace {

struct HookCall {
  int32_t code, wParam, lParam;
  bool downDuringCall;
};
std::vector<HookCall> calls;
QtHost* host = nullptr;

int32_t RecordingHook(int32_t code, int32_t wParam, int32_t lParam) {
  calls.push_back({code, wParam, lParam, host->GetKeyState(wParam) < 0});
  return 0;
}

class KeyboardHookTest : public QtEditorTest {
 protected:
  void SetUp() override {
    QtEditorTest::SetUp();
    host = &window->Host();
    calls.clear();
    // The editor's own hook gives way to one that records what it is handed.
    ASSERT_TRUE(host->UnhookWindowsHookEx(modKeybHook::HookHandle));
    hook = host->SetWindowsHookEx(&RecordingHook);
    ASSERT_NE(hook, 0);
  }
  platform::HookHandle hook = 0;
};

constexpr int32_t kRelease = static_cast<int32_t>(0xC0000001u);

TEST_F(KeyboardHookTest, PressAndReleaseThroughTheWindowReachTheHookOnce) {
  // The road a desktop key takes: the window first, then the focused widget.
  QTest::keyPress(window->windowHandle(), Qt::Key_Left);
  QTest::keyRelease(window->windowHandle(), Qt::Key_Left);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, 0);
  EXPECT_EQ(calls[0].wParam, 37);
  EXPECT_GT(calls[0].lParam, 0);
  EXPECT_TRUE(calls[0].downDuringCall);
  EXPECT_EQ(calls[1].wParam, 37);
  EXPECT_EQ(calls[1].lParam, kRelease);
  EXPECT_FALSE(calls[1].downDuringCall);
}

TEST_F(KeyboardHookTest, KeysSentToAWidgetReachTheHookOnceEvenWhenTheyPropagate) {
  // The canvas keeps a letter; the window's own key handling sees the
  // keys the list box passes on to its parents.
  QTest::keyClick(&Canvas(), Qt::Key_A);
  QTest::keyClick(&window->List(), Qt::Key_F5);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].wParam, 65);
  EXPECT_EQ(calls[2].wParam, 116);
  EXPECT_GT(calls[2].lParam, 0);
  EXPECT_EQ(calls[3].lParam, kRelease);
}

TEST_F(KeyboardHookTest, AutoRepeatIsARunOfPresses) {
  QTest::keyPress(window->windowHandle(), Qt::Key_Down);
  for (int i = 0; i < 3; ++i) {
    // As X11 delivers a held key: a release and a press, both marked repeated.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&Canvas(), &up);
    QApplication::sendEvent(&Canvas(), &down);
  }
  QTest::keyRelease(window->windowHandle(), Qt::Key_Down);
  ASSERT_EQ(calls.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].wParam, 40);
    EXPECT_GT(calls[i].lParam, 0);
    EXPECT_TRUE(calls[i].downDuringCall);
  }
  EXPECT_EQ(calls[0].lParam, 1);
  EXPECT_EQ(calls[1].lParam, 0x40000001);  // already down
  EXPECT_EQ(calls[4].lParam, kRelease);
}

TEST_F(KeyboardHookTest, AKeyIsReleasedWithTheCodeItWasPressedWith) {
  // German AltGr+Q types "@"; AltGr goes up first, so Qt names the release Q.
  const quint32 q = 24;  // X11 keycode of the key
  QKeyEvent down(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, q, 0x40, 0, "@");
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, q, 0x71, 0, "q");
  QApplication::sendEvent(&Canvas(), &down);
  EXPECT_LT(host->GetKeyState(81), 0);
  QApplication::sendEvent(&Canvas(), &up);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].wParam, 81);
  EXPECT_TRUE(calls[0].downDuringCall);
  EXPECT_EQ(calls[1].wParam, 81);
  EXPECT_EQ(calls[1].lParam, kRelease);
  for (const int vk : {81, 50}) EXPECT_EQ(host->GetKeyState(vk), 0) << vk;
}

TEST_F(KeyboardHookTest, KeysOfOtherLayoutsAreDownWhileHeld) {
  // Without a known place: a letter of another layout and a dead key.
  for (const auto& [key, text] : {std::pair{int(Qt::Key_Adiaeresis), QString::fromUtf8("ä")},
                                  {int(Qt::Key_Dead_Acute), QString()}}) {
    calls.clear();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&Canvas(), &down);
    QApplication::sendEvent(&Canvas(), &up);
    ASSERT_EQ(calls.size(), 2u) << key;
    EXPECT_EQ(calls[0].wParam, 223);
    EXPECT_TRUE(calls[0].downDuringCall);
    EXPECT_EQ(calls[1].wParam, 223);
    EXPECT_EQ(host->GetKeyState(223), 0);
  }
}

TEST_F(KeyboardHookTest, KeysForOtherWindowsReachTheHookToo) {
  QLineEdit other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_X);
  EXPECT_EQ(other.text(), "x");  // the hook took nothing away
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].wParam, 88);
  EXPECT_FALSE(host->CanvasHasFocus());
}

TEST_F(KeyboardHookTest, RemovedHookHearsNothing) {
  ASSERT_TRUE(host->UnhookWindowsHookEx(hook));
  EXPECT_FALSE(host->UnhookWindowsHookEx(hook));
  QTest::keyClick(&Canvas(), Qt::Key_Left);
  EXPECT_TRUE(calls.empty());
}

TEST_F(KeyboardHookTest, KeyStateFollowsKeysAndModifiers) {
  QTest::keyPress(&Canvas(), Qt::Key_Control);
  EXPECT_LT(host->GetKeyState(17), 0);
  EXPECT_LT(host->GetKeyState(162), 0);
  QTest::keyRelease(&Canvas(), Qt::Key_Control);
  EXPECT_EQ(host->GetKeyState(17), 0);

  // The right Shift key as X11 names it.
  QKeyEvent rightShift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 62, 0xFFE2, 0);
  QApplication::sendEvent(&Canvas(), &rightShift);
  EXPECT_LT(host->GetKeyState(16), 0);
  EXPECT_NE(host->GetAsyncKeyState(161), 0);
  EXPECT_EQ(host->GetAsyncKeyState(160), 0);

  // A modifier released while another program had the keyboard: the next
  // event's modifiers put it right.
  QMouseEvent plain(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Canvas(), &plain);
  EXPECT_EQ(host->GetKeyState(16), 0);
  EXPECT_EQ(host->GetKeyState(161), 0);
  // ... and a modifier held as the pointer arrives counts as the left key.
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 100), QPointF(120, 100), Qt::NoButton,
                   Qt::NoButton, Qt::ShiftModifier);
  QApplication::sendEvent(&Canvas(), &move);
  EXPECT_LT(host->GetKeyState(16), 0);
  EXPECT_LT(host->GetKeyState(160), 0);
}

TEST_F(KeyboardHookTest, AsyncStateRemembersAPressUntilAsked) {
  QTest::keyPress(&Canvas(), Qt::Key_Shift);
  QTest::keyRelease(&Canvas(), Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(host->GetKeyState(160), 0);
  EXPECT_EQ(host->GetAsyncKeyState(160), 1);  // up now, pressed since the last query
  EXPECT_EQ(host->GetAsyncKeyState(160), 0);
  QTest::keyPress(&Canvas(), Qt::Key_Shift);
  EXPECT_LT(host->GetAsyncKeyState(160), 0);  // down: the high bit
  EXPECT_EQ(host->GetKeyState(-1), 0);
  EXPECT_EQ(host->GetAsyncKeyState(1000), 0);
}

}  // namespace
