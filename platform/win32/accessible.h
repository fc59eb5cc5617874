#pragma once
// The canvas as screen readers see it through Active Accessibility: a text
// named as the window, focusable, whose value is the caret's line. Everything
// else (parent, children, location, hit tests) is the window system's own
// client object for the canvas, so the tree around it stays as Windows builds it.
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/win.h"

class Win32CanvasAccess {
 public:
  Win32CanvasAccess();   // COM on this thread: the objects handed out are marshalled
  ~Win32CanvasAccess();  // the objects still held by a client answer as disconnected
  Win32CanvasAccess(const Win32CanvasAccess&) = delete;
  Win32CanvasAccess& operator=(const Win32CanvasAccess&) = delete;

  // caretLine: the text of the line the caret is on.
  void Attach(HWND canvas, std::function<std::wstring()> caretLine);
  // WM_GETOBJECT: the canvas's client object, or -1 for the default handling of other objects.
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);

  struct Source;  // what the objects handed out read, shared with them

 private:
  std::shared_ptr<Source> source_;
  bool com_ = false;
};
