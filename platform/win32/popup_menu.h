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
  void SetOwner(HWND owner) { owner_ = owner; }

  void SetEnabled(platform::MenuItem item, bool enabled) override;
  platform::MenuItem Popup() override;

 private:
  HMENU menu_;
  HWND owner_ = nullptr;
};
