#pragma once
// mnuEdit: the canvas's context menu.
#include <QMenu>
#include <QPointer>
#include <map>

#include "platform/platform.h"

class QtPopupMenu : public platform::PopupMenu {
 public:
  // The canvas is where PopupAt's points lie.
  QtPopupMenu(QWidget* parent, QWidget* canvas);
  ~QtPopupMenu() override;
  void SetEnabled(platform::MenuItem item, bool enabled) override;
  platform::MenuItem Popup() override;
  platform::MenuItem PopupAt(int x, int y) override;
  QMenu* Menu() { return menu_; }  // for tests that drive the open menu
  // While the menu runs: the widget that had the focus when it opened.
  bool Running() const { return running_; }
  QWidget* OpenedFrom() const { return openedFrom_; }

 private:
  platform::MenuItem Run(const QPoint& at);  // global screen coordinates

  // The parent may go first and take the menu with it.
  QPointer<QMenu> menu_;
  QPointer<QWidget> canvas_;
  bool running_ = false;
  QPointer<QWidget> openedFrom_;
  std::map<platform::MenuItem, QAction*> actions_;
};
