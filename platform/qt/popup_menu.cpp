/*
 * Builds the context menu once and runs it modally, turning the action picked into a MenuItem for
 * the caller. The constructor fills actions_, which SetEnabled uses to find an item's action and
 * Run uses to go back from action to item. Popup and PopupAt differ only in the point they hand to
 * Run.
 */
#include "platform/qt/popup_menu.h"

#include <QApplication>
#include <QCursor>

using platform::MenuItem;

QtPopupMenu::QtPopupMenu(QWidget* parent, QWidget* canvas)
    : menu_(new QMenu("edit", parent)), canvas_(canvas) {
  // The key names after the tab are labels only: no action carries a
  // shortcut, so no key ever runs an item.
  static const struct {
    MenuItem item;
    const char* text;
  } entries[] = {
      {MenuItem::Cut, "Cut\tCtrl+X"},
      {MenuItem::Copy, "Copy\tCtrl+C"},
      {MenuItem::Past, "Past\tCtrl+V"},
      {MenuItem::SelectAll, "Select All\tCtrl+A"},
      {MenuItem::Duplicate, "Duplicate\tCtrl+D"},
      {MenuItem::None, nullptr},
      {MenuItem::Find, "Find\tCtrl+F"},
      {MenuItem::FindNext, "Find Next\tF3"},
      {MenuItem::Replace, "Replace\tCtrl+H"},
      {MenuItem::None, nullptr},
      {MenuItem::Run, "Run\tF5"},
      {MenuItem::TidyAll, "Tidy All\tCtrl+Shift+F"},
  };
  for (const auto& e : entries) {
    // A separator gets no entry in actions_, so SetEnabled with MenuItem::None changes nothing.
    if (!e.text)
      menu_->addSeparator();
    else
      actions_[e.item] = menu_->addAction(e.text);
  }
}

QtPopupMenu::~QtPopupMenu() {
  // Null if the parent has already deleted the menu, and then this does nothing.
  delete menu_;
}

void QtPopupMenu::SetEnabled(MenuItem item, bool enabled) {
  const auto it = actions_.find(item);
  if (menu_ && it != actions_.end()) it->second->setEnabled(enabled);
}

MenuItem QtPopupMenu::Popup() {
  return Run(QCursor::pos());
}

MenuItem QtPopupMenu::PopupAt(int x, int y) {
  return Run(canvas_ ? canvas_->mapToGlobal(QPoint(x, y)) : QCursor::pos());
}

MenuItem QtPopupMenu::Run(const QPoint& at) {
  if (!menu_) return MenuItem::None;
  openedFrom_ = QApplication::focusWidget();
  running_ = true;
  // Blocks in a nested event loop until the menu closes; a dismissed menu gives null, which
  // matches no action below.
  const QAction* chosen = menu_->exec(at);
  running_ = false;
  openedFrom_ = nullptr;
  for (const auto& [item, action] : actions_)
    if (action == chosen) return item;
  return MenuItem::None;
}
