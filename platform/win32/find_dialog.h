#pragma once
// frmFind's and frmReplace's windows: top-level windows of their own (no
// owner), created on first show, each with a search box, a message line and a
// row of buttons.
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win.h"

class frmMain;

// The window both dialogs share: centred when made, the focus given back to
// the control that had it, Enter for the default button, Escape for the last
// one ("Close"). The message loop hands it its keys (IsDialogMessage).
class Win32SearchWindow {
 public:
  static constexpr int kText1 = 10, kText2 = 11, kCheck1 = 12, kMessage = 13;
  static constexpr int kCommand1 = 100;  // + index; clear of IDOK and IDCANCEL

  Win32SearchWindow() = default;
  virtual ~Win32SearchWindow();
  Win32SearchWindow(const Win32SearchWindow&) = delete;
  Win32SearchWindow& operator=(const Win32SearchWindow&) = delete;
  void Attach(frmMain* form) { form_ = form; }
  HWND Window() const { return window_; }  // nullptr while unloaded
  // Ctrl+A in one of the dialog's boxes selects all of its text (the classic
  // EDIT control, Wine's too, would take it as a character): true when it was that.
  bool SelectAll(const MSG& msg) const;

 protected:
  // Makes the window and its controls when needed, then shows it.
  void Open();
  void Destroy();
  std::string BoxText(int id) const;
  void SetBoxText(int id, const std::string& text);

  // For Build: the window of this client size, a control on it, the row of buttons.
  void MakeWindow(const wchar_t* caption, int width, int height);
  HWND Child(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h,
             int id);
  void Buttons(std::initializer_list<const wchar_t*> captions, int y, int defaultIndex);

  virtual void Build() = 0;
  virtual void TextChanged() = 0;
  virtual void Clicked(int16_t index) = 0;
  virtual void Checked() {}
  virtual void Closed() = 0;  // the close box

  frmMain* form_ = nullptr;
  HWND window_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND focus_ = nullptr;  // the control that had the focus when the window was left
  int buttons_ = 0, defaultButton_ = 0;
};

// The platform interface (FindDialog or ReplaceDialog) on that window.
template <class Interface>
class Win32SearchDialog : public Interface, public Win32SearchWindow {
 public:
  bool Loaded() override { return window_ != nullptr; }
  bool Visible() override { return window_ && IsWindowVisible(window_); }
  void Show() override { Open(); }
  void Hide() override {
    if (window_) ::ShowWindow(window_, SW_HIDE);
  }
  void Unload() override { Destroy(); }
  std::string Text() override { return BoxText(kText1); }
  void SetText(const std::string& text) override { SetBoxText(kText1, text); }
  void SetMessage(const std::string& text) override { SetBoxText(kMessage, text); }
};

// "Search String", "Find", "Next" (the default button), "Close"; the close
// box unloads it.
class Win32FindDialog : public Win32SearchDialog<platform::FindDialog> {
 protected:
  void Build() override;
  void TextChanged() override;
  void Clicked(int16_t index) override;
  void Closed() override;
};

// "Search String", "Replace With", "Match case", then "Find" (the default
// button), "Replace", "Replace All", "Close"; the close box is "Close".
class Win32ReplaceDialog : public Win32SearchDialog<platform::ReplaceDialog> {
 public:
  std::string ReplaceText() override;
  bool MatchCase() override;

 protected:
  void Build() override;
  void TextChanged() override;
  void Clicked(int16_t index) override;
  void Checked() override;
  void Closed() override;
};
