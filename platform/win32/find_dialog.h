#pragma once
// frmFind's window: a top-level window of its own (no owner), created on
// first show, with its label, text box and three buttons.
#include "platform/platform.h"
#include "platform/win32/win.h"

class frmMain;

class Win32FindDialog : public platform::FindDialog {
 public:
  Win32FindDialog() = default;
  ~Win32FindDialog() override;
  Win32FindDialog(const Win32FindDialog&) = delete;
  Win32FindDialog& operator=(const Win32FindDialog&) = delete;
  void Attach(frmMain* form) { form_ = form; }

  bool Loaded() override;
  void Show() override;
  void Hide() override;
  void Unload() override;
  std::string Text() override;
  void SetText(const std::string& text) override;
  HWND Window() const { return window_; }  // nullptr while unloaded

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Load();

  frmMain* form_ = nullptr;
  HWND window_ = nullptr;
  HWND text1_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
};
