/*
 * Drives a standard list box by messages and puts its own procedure in front of the control's.
 * Create must run before the other calls, which all use its window handle. Typed characters, loss
 * of focus and double-clicks go to the attached form; with none attached, the control works on and
 * nobody is told. Item text is Windows-1252 outside and UTF-16 in the control.
 */
#include "platform/win32/list_box.h"

#include "core/frm_main.h"
#include "platform/win32/text.h"

void Win32ListBox::Create(HWND canvas, HFONT font) {
  // Design size kept whatever the item height, one selected item, not sorted.
  list_ = CreateWindowExW(
      0, L"LISTBOX", nullptr,
      WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 8,
      296, 113, 114, canvas, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The pointer must be in place before the procedure is swapped, because Proc uses it without a
  // test.
  SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  own_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
}

LRESULT CALLBACK Win32ListBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32ListBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CHAR: {
      // A negative code means there is nothing to pass on. The control never gets the character
      // either way.
      int16_t code = self->typed_.Code(static_cast<wchar_t>(wParam));
      if (code >= 0 && self->form_) self->form_->List1_KeyPress(code);
      return 0;
    }
    case WM_KILLFOCUS: {
      // The control finishes losing the focus before the form hears of it.
      const LRESULT r = CallWindowProcW(self->own_, hwnd, msg, wParam, lParam);
      if (self->form_) self->form_->List1_LostFocus();
      return r;
    }
    case WM_LBUTTONDBLCLK: {
      const LRESULT r = CallWindowProcW(self->own_, hwnd, msg, wParam, lParam);
      // Only a double-click on an item accepts; HIWORD is 1 outside the items.
      const LRESULT at = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      // The click's lParam could go into the hit test as it was: both messages pack x low and y
      // high, in client coordinates.
      if (HIWORD(at) == 0 && self->form_) self->form_->List1_DblClick();
      return r;
    }
    default:
      return CallWindowProcW(self->own_, hwnd, msg, wParam, lParam);
  }
}

void Win32ListBox::Clear() {
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
}

void Win32ListBox::AddItem(const std::string& text, int index) {
  const std::wstring w = wintext::FromCp1252(text);
  // Inserts exactly at the index and moves later items down; -1 appends. The control copies the
  // string, so the local one may go.
  SendMessageW(list_, LB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(w.c_str()));
}

void Win32ListBox::SetItemData(int index, int32_t data) {
  SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

int32_t Win32ListBox::ItemData(int index) {
  const LRESULT r = SendMessageW(list_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // An index without an item gives 0, just like an item whose data is 0.
  return r == LB_ERR ? 0 : static_cast<int32_t>(r);
}

int Win32ListBox::ListCount() {
  return static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
}

std::string Win32ListBox::List(int index) {
  const LRESULT n = SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == LB_ERR) return {};
  // The length leaves out the terminator that LB_GETTEXT writes: five characters need a buffer of
  // six, cut back to five afterwards.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.data()));
  w.resize(static_cast<size_t>(n));
  return wintext::ToCp1252(w);
}

int Win32ListBox::ListIndex() {
  return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));  // LB_ERR is -1
}

void Win32ListBox::SetListIndex(int index) {
  // -1 removes the selection. The list sends no selection notice for a change made this way.
  SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void Win32ListBox::Move(int left, int top) {
  // Coordinates are relative to the canvas; the zero size is ignored.
  SetWindowPos(list_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32ListBox::Visible() {
  // Also false while a parent window is hidden.
  return IsWindowVisible(list_) != FALSE;
}

void Win32ListBox::SetVisible(bool visible) {
  // Shown without activation, so the focus stays where it is until SetFocus is called.
  ShowWindow(list_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32ListBox::SetFocus() {
  ::SetFocus(list_);
}
