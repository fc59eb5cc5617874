// The wheel: real wheel events become message 522 on the canvas's window
// procedure, with the delta and the key state packed into wParam.
#include <QWheelEvent>
#include <vector>

#include "qt_fixture.h"

namespace {

struct Message {
  int32_t hwnd;
  uint32_t msg;
  int32_t wParam;
};
std::vector<Message> messages;

int32_t RecordingProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t) {
  messages.push_back({hwnd, msg, wParam});
  return 0;
}

class WheelTest : public QtEditorTest {
 protected:
  // A turn of the wheel over the middle of the canvas, as the desktop sends it.
  void Turn(QPoint angle, Qt::MouseButtons buttons = Qt::NoButton,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(300, 200);
    QWheelEvent e(at, Canvas().mapToGlobal(at), QPoint(), angle, buttons, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&Canvas(), &e);
  }
  void Notch(int delta, Qt::MouseButtons buttons = Qt::NoButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Turn(QPoint(0, delta), buttons, mods);
  }
};

using WheelMessageTest = WheelTest;

struct WheelCase {
  const char* name;
  QPoint angle;
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers mods;
  uint32_t wParam;
};

class WheelPacking : public WheelTest, public ::testing::WithParamInterface<WheelCase> {};

const WheelCase kWheelCases[] = {
    {"AwayFromTheUser", {0, 120}, Qt::NoButton, Qt::NoModifier, 0x00780000},
    {"TowardTheUser", {0, -120}, Qt::NoButton, Qt::NoModifier, 0xFF880000},
    {"TwoNotches", {0, 240}, Qt::NoButton, Qt::NoModifier, 0x00F00000},
    {"HighResolution", {0, 30}, Qt::NoButton, Qt::NoModifier, 0x001E0000},
    {"LeftButton", {0, 120}, Qt::LeftButton, Qt::NoModifier, 0x00780001},
    {"RightButton", {0, 120}, Qt::RightButton, Qt::NoModifier, 0x00780002},
    {"Shift", {0, -120}, Qt::NoButton, Qt::ShiftModifier, 0xFF880004},
    {"Control", {0, 120}, Qt::NoButton, Qt::ControlModifier, 0x00780008},
    {"MiddleButton", {0, 120}, Qt::MiddleButton, Qt::NoModifier, 0x00780010},
    {"SideButtons", {0, 120}, Qt::XButton1 | Qt::XButton2, Qt::NoModifier, 0x00780060},
    {"EverythingHeld",
     {0, 120},
     Qt::LeftButton | Qt::RightButton | Qt::MiddleButton,
     Qt::ShiftModifier | Qt::ControlModifier,
     0x0078001F},
    // Alt is no part of the key state; Qt hands Alt+wheel over as a sideways turn.
    {"AltTurnedSideways", {-120, 0}, Qt::NoButton, Qt::AltModifier, 0xFF880000},
    {"AltStillVertical", {0, 120}, Qt::NoButton, Qt::AltModifier, 0x00780000},
};

TEST_P(WheelPacking, PacksDeltaAndKeyState) {
  const WheelCase& c = GetParam();
  const platform::WndProc editorProc =
      window->Host().SetCanvasWndProc(window->Host().CanvasHandle(), &RecordingProc);
  EXPECT_EQ(editorProc, &modKeybHook::CanvasWndProc);
  messages.clear();
  Turn(c.angle, c.buttons, c.mods);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].hwnd, window->Host().CanvasHandle());
  EXPECT_EQ(messages[0].msg, platform::WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<uint32_t>(messages[0].wParam), c.wParam);
}

INSTANTIATE_TEST_SUITE_P(Wheel, WheelPacking, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelMessageTest, ASidewaysTiltIsTheSidewaysWheelNotTheWheel) {
  window->Host().SetCanvasWndProc(window->Host().CanvasHandle(), &RecordingProc);
  messages.clear();
  Turn(QPoint(120, 0));  // Qt counts to the left, the message to the right
  Turn(QPoint(-30, 0), Qt::NoButton, Qt::ShiftModifier);
  Turn(QPoint(0, 0));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].msg, platform::WM_MOUSEHWHEEL);
  EXPECT_EQ(static_cast<uint32_t>(messages[0].wParam), 0xFF880000);
  EXPECT_EQ(messages[1].msg, platform::WM_MOUSEHWHEEL);
  EXPECT_EQ(static_cast<uint32_t>(messages[1].wParam), 0x001E0004);
}

TEST_F(WheelMessageTest, EachNotchScrollsThreeLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back("line " + std::to_string(i));
  Load(lines);
  Notch(-120);
  EXPECT_EQ(Form().TopLine, 3);
  Notch(-120);
  EXPECT_EQ(Form().TopLine, 6);
  Notch(-360);  // three notches in one message: still three lines
  EXPECT_EQ(Form().TopLine, 9);
  Notch(120);
  EXPECT_EQ(Form().TopLine, 6);
  // Ctrl and Shift held: the direction of the last plain notch (Ctrl alone zooms).
  Notch(-120, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Form().TopLine, 3);
  Notch(-120, Qt::NoButton, Qt::AltModifier);
  EXPECT_EQ(Form().TopLine, 6);
}

TEST_F(WheelMessageTest, WithoutAPlainNotchAHeldKeyScrollsNothing) {
  std::vector<std::string> lines(100, "x");
  Load(lines);
  Notch(-120, Qt::NoButton, Qt::ShiftModifier);
  Notch(-30);
  EXPECT_EQ(Form().TopLine, 0);
}

TEST_F(WheelMessageTest, TheCanvasOwnProcedureLetsTheWheelPass) {
  std::vector<std::string> lines(100, "x");
  Load(lines);
  window->close();  // gives the canvas its own procedure back
  Notch(-120);
  EXPECT_EQ(Form().TopLine, 0);
}

}  // namespace
