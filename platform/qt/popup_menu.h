#pragma once
// mnuEdit: the canvas's context menu.
#include <QMenu>
#include <map>

#include "platform/platform.h"

class QtPopupMenu : public platform::PopupMenu {
 public:
  explicit QtPopupMenu(QWidget* parent);
  void SetEnabled(platform::MenuItem item, bool enabled) override;
  platform::MenuItem Popup() override;
  QMenu* Menu() { return &menu_; }  // for tests that drive the open menu

 private:
  QMenu menu_;
  std::map<platform::MenuItem, QAction*> actions_;
};
