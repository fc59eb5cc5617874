#pragma once
// What the tests of a real window (Qt or Win32) share: a fresh program's
// module state before the window is made, and a document put in place.
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "input/keyboard_hook.h"

namespace window_fixture {

// Module state outlives a window; each test starts as a fresh program.
inline void ResetModules() {
  modKeybHook::HookHandle = 0;
  modKeybHook::OldWndProc = nullptr;
  modKeybHook::WheelDir = 0;
  modKeybHook::SidewaysRest = 0;
  modKeybHook::ZoomRest = 0;
  modKeybHook::Main = nullptr;
}

// Replaces the document, cursor at the start, and repaints; nothing to undo.
inline void Load(frmMain& f, const std::vector<std::string>& lines) {
  modSTR::Lines.assign(lines.size(), LineRec{});
  for (size_t i = 0; i < lines.size(); ++i) modSTR::Lines[i].Text = lines[i];
  f.CurX = f.CurY = f.WantX = f.TopLine = f.LeftCol = 0;
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  f.ClearHistory();
}

}  // namespace window_fixture
