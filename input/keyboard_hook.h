#pragma once
// The thread keyboard hook and the canvas's wheel procedure.
#include <cstdint>

#include "platform/platform.h"

class frmMain;

namespace modKeybHook {

extern platform::HookHandle HookHandle;
extern platform::WndProc OldWndProc;
extern int16_t WheelDir;
// What the sideways wheel turned short of a whole column, in wheel units
// times columns per notch: a touchpad's small steps add up.
extern int32_t SidewaysRest;
// The same for Ctrl+wheel, in wheel units: 120 make one zoom step.
extern int32_t ZoomRest;
// The window whose KeyPress and ScrollUpDown the hook and the procedure call.
extern frmMain* Main;

int32_t KeyboardProc(int32_t code, int32_t wParam, int32_t lParam);
void HookCanvas(const int32_t& hwnd);
int32_t CanvasWndProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam);
void UnhookCanvas();

}  // namespace modKeybHook
