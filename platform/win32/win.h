#pragma once
// <windows.h> for the layer. Its macros would rename names of the editor and
// of the platform interface (TextOut, SetWindowsHookEx, CallWindowProc,
// ReplaceText, WM_MOUSEWHEEL, WM_MOUSEHWHEEL, RGB), so they go; the layer calls the ...W
// forms by name.
#include <windows.h>
// The headers below need <windows.h> first.
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#undef TextOut
#undef SetWindowsHookEx
#undef CallWindowProc
#undef ReplaceText
#undef WM_MOUSEWHEEL
#undef WM_MOUSEHWHEEL
#undef RGB

// The program's icon in its resources (none in the test programs: Windows' default then).
inline HICON AppIcon(int size) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
}

// The object a window was created for (CreateWindowEx's last argument), kept
// in the window's user data from its first message on; nullptr before that.
template <class T>
T* WindowOwner(HWND hwnd, UINT msg, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}
