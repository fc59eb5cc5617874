#include "platform/win32/find_dialog.h"

#include "core/frm_main.h"
#include "platform/win32/text.h"

namespace {

constexpr wchar_t kClass[] = L"tidybas.frmFind";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;  // fixed, no min or max box
constexpr int kText1 = 10;
constexpr int kCommand1 = 100;  // + index; clear of IDOK and IDCANCEL

}  // namespace

Win32FindDialog::~Win32FindDialog() {
  Unload();
}

void Win32FindDialog::Load() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  RECT r{0, 0, 304, 89};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  HINSTANCE inst = GetModuleHandleW(nullptr);
  window_ = CreateWindowExW(0, kClass, L"Find", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, inst, this);
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  auto child = [&](const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w,
                   int h, int id) {
    HWND c = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
    SendMessageW(c, WM_SETFONT, font, FALSE);
    return c;
  };
  child(L"STATIC", L"Search String", 0, 24, 16, 81, 14, -1);
  // No border; first in the tab order, then the buttons in their index order.
  text1_ = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 112, 16, 169, 14, kText1);
  SendMessageW(text1_, EM_SETLIMITTEXT, 0, 0);  // a long selection must fit whole
  static const wchar_t* const captions[] = {L"Find", L"Next", L"Close"};
  for (int index = 0; index < 3; ++index)
    child(L"BUTTON", captions[index], WS_TABSTOP | (index == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
          24 + 88 * index, 48, 81, 25, kCommand1 + index);
  focus_ = text1_;

  // Centred on the screen's work area, frame included.
  RECT frame{}, work{};
  GetWindowRect(window_, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - w) / 2,
               work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

LRESULT CALLBACK Win32FindDialog::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Win32FindDialog>(hwnd, msg, lParam);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == kText1 && HIWORD(wParam) == EN_CHANGE && self->form_)
        self->form_->Find.Text1_Change();
      if (id >= kCommand1 && id < kCommand1 + 3 && HIWORD(wParam) == BN_CLICKED && self->form_)
        self->form_->Find.Command1_Click(static_cast<int16_t>(id - kCommand1));
      return 0;  // IDCANCEL (Escape) included: there is no cancel button
    }
    case DM_GETDEFID:  // Enter presses "Next"
      return MAKELRESULT(kCommand1 + 1, DC_HASDEFID);
    case WM_ACTIVATE:
      // The dialog manager's habit: the focus comes back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND f = GetFocus(); f && IsChild(hwnd, f)) self->focus_ = f;
      } else if (self->focus_) {
        SetFocus(self->focus_);
      }
      return 0;
    case WM_CLOSE:  // the close box unloads; "Close" only hides
      self->Unload();
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

bool Win32FindDialog::Loaded() {
  return window_ != nullptr;
}

void Win32FindDialog::Show() {
  if (!window_) Load();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(focus_);
}

void Win32FindDialog::Hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

void Win32FindDialog::Unload() {
  if (!window_) return;
  HWND w = window_;
  window_ = text1_ = focus_ = nullptr;
  DestroyWindow(w);
}

std::string Win32FindDialog::Text() {
  if (!text1_) return {};
  return wintext::ToCp1252(wintext::WindowText(text1_));
}

void Win32FindDialog::SetText(const std::string& text) {
  if (!text1_) return;
  const std::wstring w = wintext::FromCp1252(text);
  if (w == wintext::WindowText(text1_)) return;
  SetWindowTextW(text1_, w.c_str());  // raises EN_CHANGE: the Change event
  // Typing goes on after the text, as in a line edit that was just filled.
  SendMessageW(text1_, EM_SETSEL, w.size(), w.size());
}
