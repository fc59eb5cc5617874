/*
 * Asks for a line of text with a dialog whose template is built in memory, so no resource is
 * needed. AskTextDialog lays out the four items and runs the dialog modally; Proc fills the box
 * from a wide string that the caller owns and writes the answer back into it on OK. That string
 * and the template both live on AskTextDialog's stack, which outlasts the dialog because the call
 * returns only when it has closed.
 */
#include "platform/win32/text_dialog.h"

#include <vector>

#include "platform/win32/text.h"

namespace {

// The box's notifications also arrive as WM_COMMAND with this id, so it must differ from IDOK and
// IDCANCEL.
constexpr int kBox = 10;

// A dialog template in memory, built item by item (sizes in dialog units).
class Template {
 public:
  // Windows reads these words by position, so their order is fixed, and items must equal the
  // number of Item calls that follow.
  Template(const std::wstring& caption, int items, short cx, short cy) {
    Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Dword(0);
    words_.push_back(static_cast<WORD>(items));
    for (short v : {short{0}, short{0}, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    String(caption);
    // The point size and font name are expected here only because the style has DS_SETFONT.
    words_.push_back(8);  // points
    String(L"MS Shell Dlg");
  }
  // A control of a predefined class: 0x80 button, 0x81 edit, 0x82 static.
  void Item(WORD kind, const std::wstring& text, DWORD style, short x, short y, short cx, short cy,
            WORD id) {
    if (words_.size() % 2) words_.push_back(0);  // items start on a DWORD
    Dword(WS_CHILD | WS_VISIBLE | style);
    Dword(0);
    for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(id);
    // Marks the next word as a predefined class's number rather than the start of a class name.
    words_.push_back(0xFFFF);
    words_.push_back(kind);
    String(text);
    words_.push_back(0);  // no creation data
  }
  // Valid only until the next Item call, which may move the words.
  const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD v) {
    words_.push_back(LOWORD(v));
    words_.push_back(HIWORD(v));
  }
  void String(const std::wstring& s) {
    words_.insert(words_.end(), s.begin(), s.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Kept with the dialog because only WM_INITDIALOG brings the pointer, and OK needs it later.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      HWND box = GetDlgItem(dialog, kBox);
      SetWindowTextW(box, reinterpret_cast<const std::wstring*>(lParam)->c_str());
      SendMessageW(box, EM_SETSEL, 0, -1);  // typing replaces what it starts with
      SetFocus(box);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // Enter arrives here as IDOK through the default button, Escape and the title bar's close
      // button as IDCANCEL. The box is read before EndDialog, while it surely still exists.
      if (LOWORD(wParam) == IDOK) {
        *reinterpret_cast<std::wstring*>(GetWindowLongPtrW(dialog, DWLP_USER)) =
            wintext::WindowText(GetDlgItem(dialog, kBox));
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool AskTextDialog(HWND owner, const std::string& caption, const std::string& prompt,
                   std::string& text) {
  Template t(wintext::FromUtf8(caption), 4, 200, 60);
  t.Item(0x82, wintext::FromUtf8(prompt), SS_LEFT, 7, 7, 186, 10, 0xFFFF);
  t.Item(0x81, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 19, 186, 12, kBox);
  // The margins are 7 units: Cancel ends at 143 + 50 = 193, which is 200 - 7, and OK ends at 139,
  // 4 short of Cancel.
  t.Item(0x80, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 38, 50, 14, IDOK);
  t.Item(0x80, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 143, 38, 50, 14, IDCANCEL);
  std::wstring value = wintext::FromUtf8(text);
  // A dialog that could not be created returns -1 and so counts as cancelled, leaving text
  // untouched.
  if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Data(), owner, &Proc,
                              reinterpret_cast<LPARAM>(&value)) != IDOK)
    return false;
  text = wintext::ToUtf8(value);
  return true;
}
