/*
 * Builds one menu when constructed and keeps it until destruction, so what SetEnabled greys stays
 * grey the next time the menu is shown. Popup and PopupAt differ only in where the point comes
 * from: both bring it to screen coordinates and hand it to Track, which holds the caller until the
 * menu closes. SetOwner has to come first, because Track needs the owner window and PopupAt the
 * canvas.
 */
#include "platform/win32/popup_menu.h"

using platform::MenuItem;

// Each item's command id is its MenuItem value; 0 is "nothing chosen".
Win32PopupMenu::Win32PopupMenu() : menu_(CreatePopupMenu()) {
  // The key names after the tab are labels only: there is no accelerator
  // table, so no key ever runs an item.
  static const struct {
    MenuItem item;
    const wchar_t* text;
  } entries[] = {
      {MenuItem::Cut, L"Cut\tCtrl+X"},
      {MenuItem::Copy, L"Copy\tCtrl+C"},
      {MenuItem::Past, L"Past\tCtrl+V"},
      {MenuItem::SelectAll, L"Select All\tCtrl+A"},
      {MenuItem::Duplicate, L"Duplicate\tCtrl+D"},
      {MenuItem::None, nullptr},
      {MenuItem::Find, L"Find\tCtrl+F"},
      {MenuItem::FindNext, L"Find Next\tF3"},
      {MenuItem::Replace, L"Replace\tCtrl+H"},
      {MenuItem::None, nullptr},
      {MenuItem::Run, L"Run\tF5"},
      {MenuItem::TidyAll, L"Tidy All\tCtrl+Shift+F"},
  };
  for (const auto& e : entries) {
    if (!e.text)
      AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(e.item), e.text);
  }
}

Win32PopupMenu::~Win32PopupMenu() {
  // No window has this menu as its menu bar, so no window's destruction would free it.
  DestroyMenu(menu_);
}

void Win32PopupMenu::SetEnabled(MenuItem item, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(item), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

MenuItem Win32PopupMenu::Popup() {
  POINT at{};
  GetCursorPos(&at);
  return Track(at, TPM_RIGHTBUTTON);
}

MenuItem Win32PopupMenu::PopupAt(int x, int y) {
  POINT at{x, y};
  // TrackPopupMenu takes screen coordinates, while the caller's point counts from the canvas's
  // corner.
  ClientToScreen(canvas_, &at);
  return Track(at, 0);
}

MenuItem Win32PopupMenu::Track(POINT at, UINT flags) {
  // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND to the owner.
  const BOOL id = TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | flags, at.x,
                                 at.y, 0, owner_, nullptr);
  return id > 0 && id <= static_cast<BOOL>(MenuItem::Run) ? static_cast<MenuItem>(id)
                                                          : MenuItem::None;
}
