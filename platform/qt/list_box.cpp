#include "platform/qt/list_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/frm_main.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/key_translation.h"

QtListBox::QtListBox(QWidget* canvas) : QListWidget(canvas) {
  QFont font("Courier New");
  font.setPointSizeF(9.75);
  setFont(font);
  resize(113, 114);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Composed characters (a dead key and a letter) arrive as input-method text.
  setAttribute(Qt::WA_InputMethodEnabled);
  hide();
}

void QtListBox::Clear() {
  clear();
}

void QtListBox::AddItem(const std::string& text, int index) {
  insertItem(index, cp1252::ToUnicode(text));
}

void QtListBox::SetItemData(int index, int32_t data) {
  if (QListWidgetItem* it = item(index)) it->setData(Qt::UserRole, data);
}

int32_t QtListBox::ItemData(int index) {
  const QListWidgetItem* it = item(index);
  return it ? it->data(Qt::UserRole).toInt() : 0;
}

int QtListBox::ListCount() {
  return count();
}

std::string QtListBox::List(int index) {
  const QListWidgetItem* it = item(index);
  return it ? cp1252::FromUnicode(it->text()) : std::string();
}

int QtListBox::ListIndex() {
  return currentRow();
}

void QtListBox::SetListIndex(int index) {
  setCurrentRow(index);
}

void QtListBox::Move(int left, int top) {
  move(left, top);
}

bool QtListBox::Visible() {
  return !isHidden();
}

void QtListBox::SetVisible(bool visible) {
  setVisible(visible);
}

void QtListBox::SetFocus() {
  setFocus(Qt::OtherFocusReason);
}

bool QtListBox::event(QEvent* e) {
  // Tab and Shift+Tab are characters for the editor, not focus moves.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QListWidget::event(e);
}

void QtListBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // A one-column list box moves its selection with these too.
      QKeyEvent vertical(e->type(), e->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                         e->modifiers());
      QListWidget::keyPressEvent(&vertical);
      return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      QListWidget::keyPressEvent(e);
      return;
    default:
      break;
  }
  // Everything else belongs to the editor; nothing reaches the list's own
  // search or the canvas behind it.
  e->accept();
  int16_t code = qtkeys::CharacterCode(*e);
  if (code >= 0 && form_) form_->List1_KeyPress(code);
}

void QtListBox::inputMethodEvent(QInputMethodEvent* e) {
  // Not the view's own handling: that would feed the text to its type-ahead search.
  e->accept();
  for (int16_t code : qtkeys::TextCodes(e->commitString())) {
    if (!form_) return;
    // A character that closed the list leaves the rest to the canvas, as typed keys would.
    if (Visible())
      form_->List1_KeyPress(code);
    else
      form_->pc_KeyPress(code);
  }
}

void QtListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListWidget::currentChanged(current, previous);
  // The view takes input-method text only for an item it can edit; this list takes it always.
  setAttribute(Qt::WA_InputMethodEnabled);
}

void QtListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidget::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()) && form_)
    form_->List1_DblClick();
}

void QtListBox::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  if (form_) form_->List1_LostFocus();
}
