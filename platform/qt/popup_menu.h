#pragma once
// mnuEdit: the canvas's context menu.
#include <QMenu>
#include <QPointer>
#include <map>

#include "platform/platform.h"

class QtPopupMenu : public platform::PopupMenu {
 public:
  explicit QtPopupMenu(QWidget* parent);
  ~QtPopupMenu() override;
  void SetEnabled(platform::MenuItem item, bool enabled) override;
  platform::MenuItem Popup() override;
  QMenu* Menu() { return menu_; }  // for tests that drive the open menu
  // While the menu runs: the widget that had the focus when it opened.
  bool Running() const { return running_; }
  QWidget* OpenedFrom() const { return openedFrom_; }

 private:
  // The parent may go first and take the menu with it.
  QPointer<QMenu> menu_;
  bool running_ = false;
  QPointer<QWidget> openedFrom_;
  std::map<platform::MenuItem, QAction*> actions_;
};
