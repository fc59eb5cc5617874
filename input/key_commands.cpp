// Keys that are commands of the canvas as a whole, heard by the keyboard
// hook before the navigation keys: the menu key and the zoom.
#include "core/frm_main.h"

namespace {

constexpr int32_t kF10 = 121, kApps = 93;
constexpr int32_t kPlus = 187, kMinus = 189, kZero = 48;  // beside Backspace
constexpr int32_t kPadPlus = 107, kPadMinus = 109, kPadZero = 96;
constexpr int kVkShift = 16, kVkControl = 17, kVkAlt = 18;

}  // namespace

bool frmMain::KeyCommand(int32_t CDD, bool Repeat) {
  if (!svc.host->CanvasHasFocus()) return false;
  platform::Host& host = *svc.host;
  const bool shift = host.GetKeyState(kVkShift) < 0, ctrl = host.GetKeyState(kVkControl) < 0,
             alt = host.GetKeyState(kVkAlt) < 0;
  if (CDD == kApps || (CDD == kF10 && shift && !ctrl && !alt)) {
    // A held key opens the menu once, not again as soon as it closes.
    if (!Repeat) ShowMenu(false);
    return true;
  }
  // Ctrl and Alt together are AltGr, which types on many layouts.
  if (!ctrl || alt) return false;
  switch (CDD) {
    case kPlus:  // Shift+= on many keyboards, so Shift does not matter
    case kPadPlus:
      Zoom(1);
      return true;
    case kMinus:
    case kPadMinus:
      Zoom(-1);
      return true;
    case kZero:
    case kPadZero:
      SetFontPoints(platform::Font::kPoints);
      return true;
    default:
      return false;
  }
}
