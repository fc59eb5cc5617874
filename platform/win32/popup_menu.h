#pragma once
// mnuEdit: the canvas's context menu, shown by TrackPopupMenu.
#include "platform/platform.h"
#include "platform/win32/win.h"

class Win32PopupMenu : public platform::PopupMenu {
 public:
  Win32PopupMenu();
  ~Win32PopupMenu() override;
  Win32PopupMenu(const Win32PopupMenu&) = delete;
  Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;
  // The window that owns the menu, and the canvas whose points PopupAt takes.
  void SetOwner(HWND owner, HWND canvas) {
    owner_ = owner;
    canvas_ = canvas;
  }

  void SetEnabled(platform::MenuItem item, bool enabled) override;
  platform::MenuItem Popup() override;
  platform::MenuItem PopupAt(int x, int y) override;

 private:
  // A right click's menu lets the right button choose too.
  platform::MenuItem Track(POINT at, UINT flags);

  HMENU menu_;
  HWND owner_ = nullptr, canvas_ = nullptr;
};
