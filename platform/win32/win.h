#pragma once
// <windows.h> for the layer. Its macros would rename names of the editor and
// of the platform interface (TextOut, SetWindowsHookEx, CallWindowProc,
// WM_MOUSEWHEEL, RGB), so they go; the layer calls the ...W forms by name.
#include <windows.h>
// The headers below need <windows.h> first.
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#undef TextOut
#undef SetWindowsHookEx
#undef CallWindowProc
#undef WM_MOUSEWHEEL
#undef RGB
