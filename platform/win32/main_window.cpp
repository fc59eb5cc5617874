#include "platform/win32/main_window.h"

#include <algorithm>
#include <cstring>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "platform/win32/text_dialog.h"

namespace {

constexpr wchar_t kWindowClass[] = L"tidybas.frmMain";
constexpr wchar_t kCanvasClass[] = L"tidybas.pc";
constexpr UINT_PTR kBlinkTimer = 1, kRecoveryTimer = 2;
// Posted when the window becomes active, so that what the editor then asks
// comes after the activation.
constexpr UINT kActivated = WM_APP + 1;

Win32Host* theHost = nullptr;

// A message on its way through the editor's canvas procedure, with the
// full-width values that the editor's 32-bit copies lost.
struct Message {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool passed = false;  // the canvas's own procedure has handled it
  LRESULT result = 0;
  Message* outer;
};
Message* dispatching = nullptr;

// The key event the hook is handling. GetKeyState does not count it yet
// (Wine's, at least), so for its own key the event itself is the state.
struct HookedKey {
  WPARAM wParam;
  LPARAM lParam;
  HookedKey* outer;
};
HookedKey* hooked = nullptr;

int32_t Handle32(HWND hwnd) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd));  // window handles fit 32 bits
}

// Another program may hold the clipboard for a moment.
bool OpenClipboardFor(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}

int16_t ShiftCode(WPARAM keys) {
  return static_cast<int16_t>((keys & MK_SHIFT ? 1 : 0) | (keys & MK_CONTROL ? 2 : 0) |
                              (::GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

int16_t HeldButtons(WPARAM keys) {
  return static_cast<int16_t>((keys & MK_LBUTTON ? 1 : 0) | (keys & MK_RBUTTON ? 2 : 0) |
                              (keys & MK_MBUTTON ? 4 : 0));
}

}  // namespace

// --- the services ---

Win32Host::Win32Host(HWND window, HWND canvas, UINT_PTR timer)
    : window_(window),
      canvas_(canvas),
      timer_(timer),
      own_(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(canvas, GWLP_WNDPROC))) {
  QueryPerformanceFrequency(&frequency_);
  theHost = this;
}

Win32Host::~Win32Host() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
  theHost = nullptr;
}

void Win32Host::SetCaption(const std::string& text) {
  SetWindowTextW(window_, wintext::FromUtf8(text).c_str());
}

void Win32Host::CloseWindow() {
  // Posted: the key that asked returns before the window goes.
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

void Win32Host::MoveCanvas(int x, int y, int w, int h) {
  SetWindowPos(canvas_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::InvalidateDrawn() {
  if (!image_) return (void)InvalidateRect(canvas_, nullptr, FALSE);
  for (const Surface::Box& b : image_->TakeDamage()) {
    const RECT r{b.left, b.top, b.right, b.bottom};
    InvalidateRect(canvas_, &r, FALSE);
  }
}

void Win32Host::RefreshCanvas() {
  InvalidateDrawn();
  UpdateWindow(canvas_);
}

void Win32Host::UpdateCanvas() {
  InvalidateDrawn();
}

HCURSOR Win32Host::Cursor() const {
  if (busy_) return LoadCursorW(nullptr, IDC_WAIT);
  return LoadCursorW(nullptr, pointer_ == platform::Pointer::IBeam ? IDC_IBEAM : IDC_ARROW);
}

void Win32Host::SetBusy(bool busy) {
  busy_ = busy;
  SetCursor(Cursor());
}

void Win32Host::KeepPainting() {
  // Only the paints: keys, clicks, a close or a drop wait until the work is done.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
}

void Win32Host::SetPointer(platform::Pointer shape) {
  pointer_ = shape;
  SetCursor(Cursor());
}

void Win32Host::SetTimerInterval(int ms) {
  // SetTimer restarts a running timer, which would postpone every blink.
  if (ms == interval_) return;
  interval_ = ms;
  SetTimer(window_, timer_, static_cast<UINT>(ms), nullptr);
}

void Win32Host::SetRecoveryTimer(int ms) {
  if (ms > 0)
    SetTimer(window_, kRecoveryTimer, static_cast<UINT>(ms), nullptr);  // starts it again
  else
    KillTimer(window_, kRecoveryTimer);
}

bool Win32Host::CanvasHasFocus() {
  return GetFocus() == canvas_;
}

void Win32Host::FocusCanvas() {
  SetFocus(canvas_);
}

platform::Clip Win32Host::ClipboardText() {
  if (!OpenClipboardFor(window_)) return {};
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return {wintext::ToCp1252(text)};  // Windows programs end lines with CR LF
}

void Win32Host::ClearClipboard() {
  if (!OpenClipboardFor(window_)) return;
  EmptyClipboard();
  CloseClipboard();
}

void Win32Host::SetClipboardText(std::string text) {
  const std::wstring w = wintext::FromCp1252(text);
  const size_t bytes = (w.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!data) return;
  std::memcpy(GlobalLock(data), w.c_str(), bytes);
  GlobalUnlock(data);
  // Only the window that emptied the clipboard may put data on it.
  if (OpenClipboardFor(window_)) {
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, data)) data = nullptr;  // the clipboard owns it now
    CloseClipboard();
  }
  if (data) GlobalFree(data);
}

void Win32Host::SetPrimarySelection(std::string) {}  // Windows has no such selection

int16_t Win32Host::GetKeyState(int vk) {
  if (hooked && hooked->wParam == static_cast<WPARAM>(vk))
    return hooked->lParam & 0x80000000 ? int16_t(0) : int16_t(-128);
  return ::GetKeyState(vk);
}

int16_t Win32Host::GetAsyncKeyState(int vk) {
  return ::GetAsyncKeyState(vk);
}

double Win32Host::Clock() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

LRESULT CALLBACK Win32Host::HookThunk(int code, WPARAM wParam, LPARAM lParam) {
  // A key only looked at (a menu's loop peeks at each one) comes again when it
  // is taken from the queue: the editor hears it then, and so only once.
  if (!theHost || !theHost->hookProc_ || code == HC_NOREMOVE)
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  if ((wParam == VK_F10 || wParam == VK_APPS) && !(lParam & 0x80000000)) {
    theHost->menuKey_ = {wParam, lParam};
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HookedKey key{wParam, lParam, hooked};
  hooked = &key;
  const int32_t result =
      theHost->hookProc_(code, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
  hooked = key.outer;
  return result;
}

void Win32Host::HandMenuKey(WPARAM vk) {
  if (!hookProc_ || menuKey_.wParam != vk) return;
  HookedKey key{menuKey_.wParam, menuKey_.lParam, hooked};
  menuKey_.wParam = 0;
  hooked = &key;
  handing_ = true;
  hookProc_(HC_ACTION, static_cast<int32_t>(key.wParam), static_cast<int32_t>(key.lParam));
  handing_ = false;
  hooked = key.outer;
}

platform::HookHandle Win32Host::SetWindowsHookEx(platform::HookProc proc) {
  if (!proc || hook_) return 0;
  // A hook for this one thread, not a system-wide one: no module handle needed.
  hook_ = ::SetWindowsHookExW(WH_KEYBOARD, &HookThunk, nullptr, GetCurrentThreadId());
  if (hook_) hookProc_ = proc;
  return reinterpret_cast<platform::HookHandle>(hook_);
}

int32_t Win32Host::CallNextHookEx(platform::HookHandle hook, int32_t code, int32_t wParam,
                                  int32_t lParam) {
  if (handing_) return 0;  // the hook itself has passed the key on already
  // The event's own full-width values go on, where they are the ones being handled.
  const bool same = hooked && static_cast<int32_t>(hooked->wParam) == wParam &&
                    static_cast<int32_t>(hooked->lParam) == lParam;
  return static_cast<int32_t>(
      ::CallNextHookEx(reinterpret_cast<HHOOK>(hook), code,
                       same ? hooked->wParam : static_cast<WPARAM>(static_cast<uint32_t>(wParam)),
                       same ? hooked->lParam : static_cast<LPARAM>(lParam)));
}

bool Win32Host::UnhookWindowsHookEx(platform::HookHandle hook) {
  if (!hook_ || reinterpret_cast<HHOOK>(hook) != hook_) return false;
  const bool ok = ::UnhookWindowsHookEx(hook_) != FALSE;
  hook_ = nullptr;
  hookProc_ = nullptr;
  return ok;
}

int32_t Win32Host::CanvasHandle() {
  return Handle32(canvas_);
}

LRESULT CALLBACK Win32Host::CanvasThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Message here{hwnd, msg, wParam, lParam, false, 0, dispatching};
  dispatching = &here;
  const int32_t result = theHost->proc_(Handle32(hwnd), msg, static_cast<int32_t>(wParam),
                                        static_cast<int32_t>(lParam));
  dispatching = here.outer;
  return here.passed ? here.result : result;
}

int32_t Win32Host::OwnProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
  if (!theHost) return 0;
  Message* m = dispatching;
  if (m && !m->passed && Handle32(m->hwnd) == hwnd && m->msg == msg &&
      static_cast<int32_t>(m->wParam) == wParam && static_cast<int32_t>(m->lParam) == lParam) {
    m->result = CallWindowProcW(theHost->own_, m->hwnd, msg, m->wParam, m->lParam);
    m->passed = true;
    return static_cast<int32_t>(m->result);
  }
  // A message the editor made up itself: its 32-bit values are all there is.
  return static_cast<int32_t>(
      CallWindowProcW(theHost->own_, reinterpret_cast<HWND>(static_cast<intptr_t>(hwnd)), msg,
                      static_cast<WPARAM>(static_cast<uint32_t>(wParam)), lParam));
}

platform::WndProc Win32Host::SetCanvasWndProc(int32_t hwnd, platform::WndProc proc) {
  if (hwnd != Handle32(canvas_) || !proc) return nullptr;
  const platform::WndProc previous = proc_;
  proc_ = proc;
  // Giving the canvas its own procedure back removes the subclass itself.
  const WNDPROC real = proc == &OwnProc ? own_ : &CanvasThunk;
  SetWindowLongPtrW(canvas_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(real));
  return previous;
}

int32_t Win32Host::CallWindowProc(platform::WndProc proc, int32_t hwnd, uint32_t msg,
                                  int32_t wParam, int32_t lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

void Win32Host::Beep() {
  MessageBeep(MB_ICONWARNING);
}

bool Win32Host::AskText(const std::string& caption, const std::string& prompt, std::string& text) {
  return AskTextDialog(window_, caption, prompt, text);
}

bool Win32Host::Released() const {
  return !hook_ && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(canvas_, GWLP_WNDPROC)) == own_;
}

// --- the window ---

Win32Window::Win32Window(HINSTANCE instance) {
  // Once per program: the classes (and the background brush) outlive any one window.
  static const bool registered = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.hIcon = AppIcon(GetSystemMetrics(SM_CXICON));
    wc.hIconSm = AppIcon(GetSystemMetrics(SM_CXSMICON));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(0xE0E0E0);  // RGB(224, 224, 224)
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    // The canvas sets its pointer itself and paints every pixel: no class cursor, no background.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CanvasProc;
    wc.hIcon = wc.hIconSm = nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kCanvasClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;

  RECT outer{0, 0, 817, 432};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  window_ = CreateWindowExW(0, kWindowClass, L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr, instance, this);
  canvas_ = CreateWindowExW(0, kCanvasClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 8,
                            801, 416, window_, nullptr, instance, this);
  list_.Create(canvas_, font_.Handle());
  access_.Attach(canvas_, [this] {
    const size_t y = form_ ? static_cast<size_t>(form_->CurY) : modSTR::Lines.size();
    return y < modSTR::Lines.size() ? wintext::FromCp1252(modSTR::Lines[y].Text) : std::wstring();
  });
  host_ = std::make_unique<Win32Host>(window_, canvas_, kBlinkTimer);
  menu_.SetOwner(window_, canvas_);
  files_.SetOwner(window_);

  form_ = std::make_unique<frmMain>(platform::Services{host_.get(), &font_, &list_, &menu_, &find_,
                                                       &files_, &replace_, &output_});
  host_->ShowFrom(form_->pc);
  list_.Attach(form_.get());
  find_.Attach(form_.get());
  replace_.Attach(form_.get());
  output_.Attach(form_.get());
  SetTimer(window_, kBlinkTimer, 500, nullptr);
  DragAcceptFiles(window_, TRUE);
  form_->Form_Initialize();
}

Win32Window::~Win32Window() {
  // Whatever still goes down from here must not call into the editor.
  output_.Attach(nullptr);
  output_.Stop();  // a program still running ends before its session goes
  list_.Attach(nullptr);
  find_.Attach(nullptr);
  replace_.Attach(nullptr);
  if (window_) DestroyWindow(window_);
  form_.reset();
}

void Win32Window::Show(int how) {
  ShowWindow(window_, how);
  // The canvas's first resize, as the window system gives it when first shown.
  OnCanvasSize();
  SetFocus(canvas_);
  UpdateWindow(window_);
}

void Win32Window::OpenArgument(const std::wstring& path) {
  // Saves and the caption need the full path, whatever folder the program started in.
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  const std::string utf8 = wintext::ToUtf8(full);
  if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES)
    form_->OpenFile(utf8);
  else
    form_->NewFile(utf8);
}

int Win32Window::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (output_.TakeKey(msg)) continue;
    // The dialogs' keys: Tab between their controls, Enter and Escape for their buttons.
    if (find_.SelectAll(msg) || replace_.SelectAll(msg)) continue;
    if (HWND find = find_.Window(); find && IsDialogMessageW(find, &msg)) continue;
    if (HWND replace = replace_.Window(); replace && IsDialogMessageW(replace, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return exitCode_;
}

void Win32Window::Close() {
  // Unsaved changes first: Cancel, or a save that failed, keeps the window.
  if (!form_->SaveChanges()) return;
  form_->Form_Unload();
  // A hook or a subclass still in place after unloading is a fault the exit code shows.
  exitCode_ = host_->Released() ? 0 : 3;
  KillTimer(window_, kBlinkTimer);
  DestroyWindow(window_);
  PostQuitMessage(exitCode_);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Win32Window>(hwnd, msg, lParam);
  const LRESULT handled = self && self->form_ ? self->OnWindow(msg, wParam, lParam) : -1;
  return handled != -1 ? handled : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// -1 for a message the window leaves to the default handling.
LRESULT Win32Window::OnWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      form_->Form_Resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kBlinkTimer) form_->Timer1_Timer();
      if (wParam == kRecoveryTimer) {
        KillTimer(window_, kRecoveryTimer);  // one shot
        form_->RecoveryTimer_Timer();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND f = GetFocus(); f && IsChild(window_, f)) focus_ = f;
        return 0;
      }
      PostMessageW(window_, kActivated, 0, 0);
      return -1;
    case kActivated:
      form_->Form_Activate();
      return 0;
    case WM_SETFOCUS:
      // Back to the child that had the focus, as long as it is still shown.
      SetFocus(focus_ && IsWindowVisible(focus_) ? focus_ : canvas_);
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DROPFILES: {
      // A file dropped on the window opens as with Ctrl+O (the first, of several).
      const auto drop = reinterpret_cast<HDROP>(wParam);
      std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
      path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
      DragFinish(drop);
      if (!path.empty()) form_->OpenFile(wintext::ToUtf8(path));
      return 0;
    }
    case WM_DESTROY:
      window_ = nullptr;
      return 0;
    default:
      return -1;
  }
}

LRESULT CALLBACK Win32Window::CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Win32Window>(hwnd, msg, lParam);
  const LRESULT handled = self && self->form_ ? self->OnCanvas(msg, wParam, lParam) : -1;
  return handled != -1 ? handled : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// -1 for a message the canvas leaves to the default handling.
LRESULT Win32Window::OnCanvas(UINT msg, WPARAM wParam, LPARAM lParam) {
  frmMain& f = *form_;
  const auto mouse = [&](void (frmMain::*handler)(int16_t, int16_t, float, float), int16_t button) {
    (f.*handler)(button, ShiftCode(wParam), static_cast<float>(GET_X_LPARAM(lParam)),
                 static_cast<float>(GET_Y_LPARAM(lParam)));
    return 0;
  };
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintCanvas();
      return 0;
    case WM_SIZE:
      OnCanvasSize();
      return 0;
    case WM_CHAR: {
      int16_t code = typed_.Code(static_cast<wchar_t>(wParam));
      if (code >= 0) f.pc_KeyPress(code);
      return 0;
    }
    case WM_KEYDOWN: {
      if (wParam == VK_APPS) {
        host_->HandMenuKey(VK_APPS);
        return 0;
      }
      // Ctrl+Backspace is 127 from the key itself: Wine's TranslateMessage
      // makes it 8, Windows' 127, and the editor must see one code on both.
      if (wParam != VK_BACK || ::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0)
        return -1;
      // The character TranslateMessage queued for this key is dropped.
      MSG typed;
      if (PeekMessageW(&typed, canvas_, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
          (typed.wParam == 8 || typed.wParam == 127))
        PeekMessageW(&typed, canvas_, WM_CHAR, WM_CHAR, PM_REMOVE);
      int16_t code = 127;
      f.pc_KeyPress(code);
      return 0;
    }
    case WM_GETOBJECT:
      return access_.OnGetObject(wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Shift+F10 opens the context menu; the desktop must not go on to the
      // window menu, as for F10 alone, when the key comes up.
      if (wParam != VK_F10) return -1;
      if (msg == WM_SYSKEYDOWN) {
        shiftF10_ = ::GetKeyState(VK_SHIFT) < 0;  // before the menu: it takes the keys that follow
        host_->HandMenuKey(VK_F10);
      }
      return shiftF10_ ? 0 : -1;
    case WM_CONTEXTMENU:
      return 0;  // the canvas opens its own, for the mouse and for the keys
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) != canvas_ || LOWORD(lParam) != HTCLIENT) return -1;
      SetCursor(host_->Cursor());
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A drag that leaves the canvas still belongs to it.
      SetFocus(canvas_);
      SetCapture(canvas_);
      return mouse(&frmMain::pc_MouseDown, msg == WM_LBUTTONDOWN ? 1 : 4);
    case WM_MBUTTONDBLCLK:
      SetFocus(canvas_);
      SetCapture(canvas_);
      return mouse(&frmMain::pc_MouseDown, 4);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // No capture: the context menu this may open tracks the mouse itself.
      SetFocus(canvas_);
      return mouse(&frmMain::pc_MouseDown, 2);
    case WM_LBUTTONDBLCLK:
      // The second press of a left double-click is the double-click itself.
      SetFocus(canvas_);
      SetCapture(canvas_);
      f.pc_DblClick();
      return 0;
    case WM_MOUSEMOVE:
      // Moves without a button count too: the pointer shape follows them.
      return mouse(&frmMain::pc_MouseMove, HeldButtons(wParam));
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      if (!(wParam & (MK_LBUTTON | MK_MBUTTON))) ReleaseCapture();
      return mouse(&frmMain::pc_MouseUp, msg == WM_LBUTTONUP ? 1 : msg == WM_RBUTTONUP ? 2 : 4);
    default:
      return -1;
  }
}

void Win32Window::OnCanvasSize() {
  RECT r{};
  GetClientRect(canvas_, &r);
  form_->pc.Resize(r.right, r.bottom);
  form_->pc_Resize();
}

void Win32Window::PaintCanvas() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(canvas_, &ps);
  const Surface& pc = form_->pc;
  // Only the band that is to be painted: its rows of the Surface's pixels
  // (0xFFRRGGBB, row 0 first) are a top-down 32-bit DIB as they are.
  const LONG left = std::max<LONG>(ps.rcPaint.left, 0),
             right = std::min<LONG>(ps.rcPaint.right, pc.Width());
  const LONG top = std::max<LONG>(ps.rcPaint.top, 0),
             bottom = std::min<LONG>(ps.rcPaint.bottom, pc.Height());
  if (left < right && top < bottom) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = pc.Width();
    bmi.bmiHeader.biHeight = -(bottom - top);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left),
                      static_cast<DWORD>(bottom - top), left, 0, 0, static_cast<UINT>(bottom - top),
                      pc.Bits() + static_cast<size_t>(top) * pc.Width(), &bmi, DIB_RGB_COLORS);
  }
  EndPaint(canvas_, &ps);
}
