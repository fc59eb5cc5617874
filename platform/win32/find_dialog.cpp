/*
 * Builds the search windows on first show and turns what the user does in them into calls on the
 * form's Find and Replace objects. Open calls the dialog's Build, which must make the window
 * before the controls on it. From then on Proc receives the messages and passes them on through
 * the virtual handlers. window_ is the gate for all this: it is set only once the window exists
 * and cleared before it is destroyed, and the text calls do nothing while it is null.
 */
#include "platform/win32/find_dialog.h"

#include <string_view>

#include "core/frm_main.h"
#include "find/frm_find.h"
#include "platform/win32/text.h"

namespace {

constexpr wchar_t kClass[] = L"tidybas.frmFind";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;  // fixed, no min or max box

}  // namespace

Win32SearchWindow::~Win32SearchWindow() {
  // By now the derived part is gone, so a handler call would hit a pure virtual; Destroy clears
  // window_ first and so keeps Proc from making one.
  Destroy();
}

void Win32SearchWindow::MakeWindow(const wchar_t* caption, int width, int height) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIconSm = AppIcon(GetSystemMetrics(SM_CXSMICON));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  // The caller gives the client size. The adjusted rectangle starts at negative left and top, so
  // the outer size is taken from the differences.
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  window_ =
      CreateWindowExW(0, kClass, caption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

HWND Win32SearchWindow::Child(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y,
                              int w, int h, int id) {
  // For a child window the menu argument carries the control's id, which GetDlgItem and WM_COMMAND
  // use later.
  HWND c = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (kind == std::wstring_view(L"EDIT")) SendMessageW(c, EM_SETLIMITTEXT, 0, 0);  // no limit
  return c;
}

void Win32SearchWindow::Buttons(std::initializer_list<const wchar_t*> captions, int y,
                                int defaultIndex) {
  int index = 0;
  for (const wchar_t* caption : captions) {
    // Buttons stand 88 pixels apart and are 81 wide: four start at 24, 112, 200 and 288, and the
    // last ends at 369 of the Replace window's 392.
    Child(L"BUTTON", caption,
          WS_TABSTOP | (index == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 24 + 88 * index,
          y, 81, 25, kCommand1 + index);
    ++index;
  }
  // Proc needs the count to recognise the ids and to find the last button: three captions give ids
  // 100 to 102, and Escape clicks index 2.
  buttons_ = index;
  defaultButton_ = defaultIndex;
}

void Win32SearchWindow::Open() {
  // A window that was only hidden is shown again with its texts and position; after Destroy a new
  // one is built with empty boxes.
  if (!window_) {
    Build();
    // The box comes first in the tab order and has the focus.
    focus_ = GetDlgItem(window_, kText1);
    // Centred on the screen's work area, frame included.
    RECT frame{}, work{};
    GetWindowRect(window_, &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  ::ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(focus_);
}

void Win32SearchWindow::Destroy() {
  if (!window_) return;
  HWND w = window_;
  // Cleared first, because DestroyWindow sends messages while it runs and Proc must no longer pass
  // them to the handlers.
  window_ = focus_ = nullptr;
  DestroyWindow(w);
}

std::string Win32SearchWindow::BoxText(int id) const {
  if (!window_) return {};
  return wintext::ToCp1252(wintext::WindowText(GetDlgItem(window_, id)));
}

void Win32SearchWindow::SetBoxText(int id, const std::string& text) {
  if (!window_) return;
  HWND box = GetDlgItem(window_, id);
  const std::wstring w = wintext::FromCp1252(text);
  // Setting equal text would raise a Change event for nothing and move the caret.
  if (w == wintext::WindowText(box)) return;
  SetWindowTextW(box, w.c_str());  // a box raises EN_CHANGE: the Change event
  // Typing goes on after the text, as in a line edit that was just filled.
  SendMessageW(box, EM_SETSEL, w.size(), w.size());
}

bool Win32SearchWindow::SelectAll(const MSG& msg) const {
  // A negative key state means the key is down. Alt must be up, since AltGr counts as Ctrl and Alt
  // together.
  if (!window_ || msg.message != WM_KEYDOWN || msg.wParam != 'A' || GetKeyState(VK_CONTROL) >= 0 ||
      GetKeyState(VK_MENU) < 0)
    return false;
  if (msg.hwnd != GetDlgItem(window_, kText1) && msg.hwnd != GetDlgItem(window_, kText2))
    return false;
  // From 0 to -1 is the whole text. The caller drops the message on true, so no control character
  // follows from TranslateMessage.
  SendMessageW(msg.hwnd, EM_SETSEL, 0, -1);
  return true;
}

LRESULT CALLBACK Win32SearchWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Win32SearchWindow>(hwnd, msg, lParam);
  // Nothing reaches the handlers while the window is made or destroyed.
  if (!self || self->window_ != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND: {
      if (!self->form_) return 0;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kText1 && code == EN_CHANGE) self->TextChanged();
      if (id == kCheck1 && code == BN_CLICKED) self->Checked();
      // A click may destroy the window, as Close can. What follows reads only the local id and
      // members of this object, which outlives its window.
      if (id >= kCommand1 && id < kCommand1 + self->buttons_ && code == BN_CLICKED)
        self->Clicked(static_cast<int16_t>(id - kCommand1));
      // IsDialogMessage sends IDCANCEL for Escape even though no control has that id.
      if (id == IDCANCEL) self->Clicked(static_cast<int16_t>(self->buttons_ - 1));  // Escape
      return 0;
    }
    case DM_GETDEFID:  // Enter presses the default button
      return MAKELRESULT(kCommand1 + self->defaultButton_, DC_HASDEFID);
    case WM_ACTIVATE:
      // The dialog manager's habit: the focus comes back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Focus that is nowhere or in another window leaves the earlier choice in place.
        if (HWND f = GetFocus(); f && IsChild(hwnd, f)) self->focus_ = f;
      } else if (self->focus_) {
        SetFocus(self->focus_);
      }
      return 0;
    case WM_CLOSE:
      // The default handling would destroy the window at once and leave window_ pointing at it, so
      // the dialog decides instead.
      if (self->form_) self->Closed();
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void Win32FindDialog::Build() {
  // Creation order is also the tab order: the box, then the buttons from left to right.
  MakeWindow(L"Find", 304, 89);
  Child(L"STATIC", L"Search String", 0, 24, 16, 81, 14, -1);
  Child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 112, 16, 169, 14, kText1);  // no border
  Child(L"STATIC", L"", 0, 24, 32, 257, 14, kMessage);
  Buttons({L"Find", L"Next", L"Close"}, 48, 1);
}

void Win32FindDialog::TextChanged() {
  // form_ needs no test in these handlers: Proc calls them only while a form is attached.
  form_->Find->Text1_Change();
}

void Win32FindDialog::Clicked(int16_t index) {
  form_->Find->Command1_Click(index);
}

void Win32FindDialog::Closed() {
  // Destroys the window without telling the form, so the search text goes with it.
  Unload();
}

void Win32ReplaceDialog::Build() {
  MakeWindow(L"Replace", 392, 145);
  Child(L"STATIC", L"Search String", 0, 24, 16, 81, 14, -1);
  Child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 112, 16, 257, 14, kText1);
  Child(L"STATIC", L"Replace With", 0, 24, 40, 81, 14, -1);
  Child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 112, 40, 257, 14, kText2);
  // An automatic check box flips before it reports the click, so MatchCase already gives the new
  // state when Checked runs.
  Child(L"BUTTON", L"Match case", WS_TABSTOP | BS_AUTOCHECKBOX, 112, 62, 257, 17, kCheck1);
  Child(L"STATIC", L"", 0, 24, 84, 345, 14, kMessage);
  Buttons({L"Find", L"Replace", L"Replace All", L"Close"}, 104, 0);
}

void Win32ReplaceDialog::TextChanged() {
  form_->Replace->Text1_Change();
}

void Win32ReplaceDialog::Clicked(int16_t index) {
  form_->Replace->Command1_Click(index);
}

void Win32ReplaceDialog::Checked() {
  form_->Replace->Check1_Click();
}

void Win32ReplaceDialog::Closed() {
  // 3 is the place of "Close" in Build's row of buttons and must change with it. The form's click
  // handler then decides what happens to the window.
  Clicked(3);
}

std::string Win32ReplaceDialog::ReplaceText() {
  return BoxText(kText2);
}

bool Win32ReplaceDialog::MatchCase() {
  // An unloaded dialog counts as unchecked.
  return window_ && SendMessageW(GetDlgItem(window_, kCheck1), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
