#pragma once
// List1: the completion list, a LISTBOX child of the canvas.
#include "platform/platform.h"
#include "platform/win32/text.h"

class frmMain;

class Win32ListBox : public platform::ListBox {
 public:
  Win32ListBox() = default;
  Win32ListBox(const Win32ListBox&) = delete;
  Win32ListBox& operator=(const Win32ListBox&) = delete;
  void Create(HWND canvas, HFONT font);
  void Attach(frmMain* form) { form_ = form; }
  HWND Handle() const { return list_; }

  void Clear() override;
  void AddItem(const std::string& text, int index) override;
  void SetItemData(int index, int32_t data) override;
  int32_t ItemData(int index) override;
  int ListCount() override;
  std::string List(int index) override;
  int ListIndex() override;
  void SetListIndex(int index) override;
  void Move(int left, int top) override;
  bool Visible() override;
  void SetVisible(bool visible) override;
  void SetFocus() override;

 private:
  // The list's own procedure sees every message first: typed characters go to
  // the editor, not to the list's type-ahead search.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  frmMain* form_ = nullptr;
  HWND list_ = nullptr;
  WNDPROC own_ = nullptr;
  wintext::TypedChars typed_;
};
