/*
 * Puts a Qt list widget behind the platform's ListBox interface: navigation keys move the
 * selection, while other keys, composed text, double-clicks and loss of focus become calls on the
 * attached form.
 */
#pragma once
// List1: the completion list, a real list box inside the canvas.
#include <QListWidget>

#include "platform/platform.h"

class frmMain;

class QtListBox : public QListWidget, public platform::ListBox {
  Q_OBJECT
 public:
  explicit QtListBox(QWidget* canvas);
  // The form is not owned and must outlive the list, which can still call it on losing focus while
  // being destroyed.
  void Attach(frmMain* form) { form_ = form; }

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

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  frmMain* form_ = nullptr;
};
