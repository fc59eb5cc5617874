#pragma once
// The main window frmMain on Win32: the window, the canvas child that shows
// pc's pixels, and the system services the editor asks for.
#include <memory>

#include "core/surface.h"
#include "platform/platform.h"
#include "platform/win32/accessible.h"
#include "platform/win32/files.h"
#include "platform/win32/find_dialog.h"
#include "platform/win32/glyph_font.h"
#include "platform/win32/list_box.h"
#include "platform/win32/output_window.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/text.h"

class frmMain;

// Caption, canvas placement and refresh, pointer, blink timer, focus,
// clipboard, key state, clock, the thread keyboard hook and the canvas's
// window procedure. One per program: the hook and the subclass call back
// into it without a pointer of their own.
class Win32Host : public platform::Host {
 public:
  Win32Host(HWND window, HWND canvas, UINT_PTR timer);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  void SetCaption(const std::string& text) override;
  void CloseWindow() override;
  void MoveCanvas(int x, int y, int w, int h) override;
  void RefreshCanvas() override;
  void UpdateCanvas() override;
  void SetPointer(platform::Pointer shape) override;
  void SetTimerInterval(int ms) override;
  void SetRecoveryTimer(int ms) override;
  void SetBusy(bool busy) override;
  void KeepPainting() override;
  bool Busy() const { return busy_; }
  bool CanvasHasFocus() override;
  void FocusCanvas() override;
  platform::Clip ClipboardText() override;
  void ClearClipboard() override;
  void SetClipboardText(std::string text) override;
  void SetPrimarySelection(std::string text) override;
  int16_t GetKeyState(int vk) override;
  int16_t GetAsyncKeyState(int vk) override;
  double Clock() override;
  platform::HookHandle SetWindowsHookEx(platform::HookProc proc) override;
  int32_t CallNextHookEx(platform::HookHandle hook, int32_t code, int32_t wParam,
                         int32_t lParam) override;
  bool UnhookWindowsHookEx(platform::HookHandle hook) override;
  int32_t CanvasHandle() override;
  platform::WndProc SetCanvasWndProc(int32_t hwnd, platform::WndProc proc) override;
  int32_t CallWindowProc(platform::WndProc proc, int32_t hwnd, uint32_t msg, int32_t wParam,
                         int32_t lParam) override;
  void Beep() override;
  bool AskText(const std::string& caption, const std::string& prompt, std::string& text) override;

  // The canvas image whose drawn parts a refresh shows; without one, all of it.
  void ShowFrom(Surface& image) { image_ = &image; }
  HCURSOR Cursor() const;  // the pointer shape last asked for
  // The hook is removed and the canvas has its own procedure back.
  bool Released() const;
  // The presses of the keys that open the context menu reach the hook's
  // editor as the canvas is handed them (this, with the key), not from the
  // hook: while the hook runs the key still waits in the queue, and the
  // menu's own loop would take it and close (F10 ends a menu).
  void HandMenuKey(WPARAM vk);

 private:
  static LRESULT CALLBACK HookThunk(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CanvasThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The canvas's own procedure as the editor sees it.
  static int32_t OwnProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam);
  void InvalidateDrawn();  // what was drawn on the image since, to be painted

  HWND window_, canvas_;
  Surface* image_ = nullptr;
  UINT_PTR timer_;
  int interval_ = 500;
  bool busy_ = false;
  platform::Pointer pointer_ = platform::Pointer::Arrow;
  LARGE_INTEGER frequency_{};
  HHOOK hook_ = nullptr;
  platform::HookProc hookProc_ = nullptr;
  struct {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  } menuKey_;             // the last press of such a key the hook saw; wParam 0 once handed on
  bool handing_ = false;  // HandMenuKey is running the hook's editor
  WNDPROC own_;           // the canvas window's own procedure
  platform::WndProc proc_ = &OwnProc;  // the procedure the editor gave the canvas
};

// frmMain's window: caption "Form1", client 817 x 432, the canvas at (8, 8).
class Win32Window {
 public:
  explicit Win32Window(HINSTANCE instance);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void Show(int how);
  // The file named on the command line: opened, or a new document bound to it
  // when there is no such file yet.
  void OpenArgument(const std::wstring& path);
  // The message loop, until the window has closed; the program's exit code.
  int Run();
  frmMain& Form() { return *form_; }
  HWND Window() const { return window_; }  // nullptr once closed
  HWND Canvas() const { return canvas_; }
  Win32Host& Host() { return *host_; }
  Win32ListBox& List() { return list_; }
  Win32FindDialog& Find() { return find_; }
  Win32ReplaceDialog& Replace() { return replace_; }
  Win32Files& Files() { return files_; }
  Win32OutputWindow& Output() { return output_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnWindow(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnCanvas(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCanvasSize();
  void PaintCanvas();
  void Close();

  HWND window_ = nullptr, canvas_ = nullptr;
  HWND focus_ = nullptr;  // the child that had the focus when the window was left
  Win32GlyphFont font_;
  Win32ListBox list_;
  Win32PopupMenu menu_;
  Win32FindDialog find_;
  Win32ReplaceDialog replace_;
  Win32Files files_;
  Win32OutputWindow output_;
  Win32CanvasAccess access_;
  std::unique_ptr<Win32Host> host_;
  std::unique_ptr<frmMain> form_;  // last in, first out: it calls into everything above
  wintext::TypedChars typed_;
  bool shiftF10_ = false;  // F10 went down with Shift: its release is not the window menu's
  int exitCode_ = 0;
};
