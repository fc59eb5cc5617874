#include "input/keyboard_hook.h"

#include "core/frm_main.h"
#include "render/view_geometry.h"

namespace modKeybHook {

platform::HookHandle HookHandle = 0;
platform::WndProc OldWndProc = nullptr;
int16_t WheelDir = 0;
int32_t SidewaysRest = 0;
int32_t ZoomRest = 0;
frmMain* Main = nullptr;

int32_t KeyboardProc(int32_t code, int32_t wParam, int32_t lParam) {
  platform::Host& host = *Main->svc.host;
  // A clear bit 31 (lParam > 0) is a press or an auto-repeat, never a release;
  // bit 30, the key's previous state, tells the auto-repeat.
  if (code >= 0 && host.GetKeyState(wParam) < 0 && lParam > 0) {
    int32_t CDD = wParam;
    const bool repeat = (lParam & 0x40000000) != 0;
    if (!Main->KeyCommand(CDD, repeat)) Main->KeyPress(CDD, repeat);
  }
  // The key is never swallowed: the focused window still gets it.
  return host.CallNextHookEx(HookHandle, code, wParam, lParam);
}

void HookCanvas(const int32_t& hwnd) {
  OldWndProc = Main->svc.host->SetCanvasWndProc(hwnd, CanvasWndProc);
}

namespace {

constexpr int32_t kShiftHeld = 4, kControlHeld = 8;  // in the key state of a wheel message

// A sideways turn of delta wheel units, positive to the right: 120 a notch.
void Sideways(int32_t delta) {
  SidewaysRest += delta * view::kColumnsPerNotch;
  const int32_t columns = SidewaysRest / 120;
  SidewaysRest -= columns * 120;
  if (columns != 0) Main->ScrollLeftRight(columns);
}

}  // namespace

int32_t CanvasWndProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
  const int32_t delta = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16);
  if (msg == platform::WM_MOUSEHWHEEL) {
    Sideways(delta);
    return 0;
  }
  if (msg != platform::WM_MOUSEWHEEL)
    return Main->svc.host->CallWindowProc(OldWndProc, hwnd, msg, wParam, lParam);
  // Shift turns the wheel sideways, a notch away from the user to the left,
  // while anything shown is wider than the view; otherwise, with any key but
  // Ctrl alone, it is the wheel with a key held, as ever.
  if ((wParam & 0xFFFF) == kShiftHeld && Main->SidewaysRoom()) {
    Sideways(-delta);
    return 0;
  }
  // Ctrl zooms instead, a size a notch, larger away from the user.
  if ((wParam & 0xFFFF) == kControlHeld) {
    ZoomRest += delta;
    const int32_t steps = ZoomRest / 120;
    ZoomRest -= steps * 120;
    if (steps != 0) Main->Zoom(steps);
    return 0;
  }
  // Only the whole wParam of a plain notch sets the direction: with a modifier
  // or button held, or a fine-grained delta, the last plain direction stays.
  for (int32_t notches = 1; notches <= 3; ++notches) {
    if (wParam == notches * 120 * 65536) WheelDir = 1;
    if (wParam == -notches * 120 * 65536) WheelDir = -1;
  }
  // One call per message: a message of several notches still scrolls three lines.
  if (WheelDir == 1 || WheelDir == -1) Main->ScrollUpDown(WheelDir);
  return 0;
}

void UnhookCanvas() {
  platform::Host& host = *Main->svc.host;
  host.SetCanvasWndProc(host.CanvasHandle(), OldWndProc);
}

}  // namespace modKeybHook
