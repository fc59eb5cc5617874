/*
 * Creates the search and replace dialogs on demand and turns edits and clicks in them into calls
 * on the form's Find and Replace objects. Show loads a window if there is none, Load has the
 * subclass's Build fill it, and Unload or the close box ends it, so the control pointers hold only
 * while dialog_ is set. Text is std::string in Windows-1252 outside and Unicode inside the
 * controls. Until a form is attached, edits and clicks do nothing.
 */
#include "platform/qt/find_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <limits>
#include <vector>

#include "core/frm_main.h"
#include "find/frm_find.h"
#include "platform/qt/cp1252.h"

namespace {

// Escape does what "Close" does; what the close box does is the dialog's own.
class SearchWindow : public QDialog {
 public:
  // No parent, so dialog_ is the sole owner. CustomizeWindowHint drops the default decorations,
  // leaving just those listed here.
  SearchWindow()
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}
  // Both must be set before the window gets events, since calling an empty std::function throws:
  // Buttons sets onEscape, Load sets onClose.
  std::function<void()> onEscape, onClose;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The base class would reject the dialog by itself and bypass the "Close" button's handler.
    if (e->matches(QKeySequence::Cancel)) return onEscape();
    QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    onClose();
  }
};

// The window owns the label as its parent and deletes it.
QLabel* Label(QWidget& w, const char* name, const char* text, const QRect& at) {
  auto* label = new QLabel(text, &w);
  label->setObjectName(name);
  label->setGeometry(at);
  return label;
}

QLineEdit* Box(QWidget& w, const char* name, const QRect& at) {
  auto* box = new QLineEdit(&w);
  box->setObjectName(name);
  box->setFrame(false);
  box->setGeometry(at);
  box->setMaxLength(std::numeric_limits<int>::max());  // a long pasted text must fit whole
  return box;
}

// The row of buttons Command1_0, Command1_1 ... at y, after `previous` in the
// tab order, each click going to click(index); Escape clicks the last one.
void Buttons(SearchWindow& w, const std::vector<const char*>& captions, int y, int defaultIndex,
             QWidget* previous, const std::function<void(int16_t)>& click) {
  // captions must not be empty, or Escape would have no button to click.
  QPushButton* button = nullptr;
  for (int16_t index = 0; index < static_cast<int16_t>(captions.size()); ++index) {
    button = new QPushButton(captions[index], &w);
    button->setObjectName(QString("Command1_%1").arg(index));
    // 81 wide with gaps of 7: in the replace dialog button 3 starts at 24 + 264 = 288 and ends at
    // 369, level with the right edge of the text boxes.
    button->setGeometry(24 + 88 * index, y, 81, 25);
    button->setDefault(index == defaultIndex);
    QObject::connect(button, &QPushButton::clicked, &w, [click, index] { click(index); });
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  w.onEscape = [button] { button->click(); };
}

}  // namespace

template <class Interface>
QtSearchDialog<Interface>::~QtSearchDialog() = default;

template <class Interface>
void QtSearchDialog<Interface>::Load() {
  auto* w = new SearchWindow;
  dialog_.reset(w);
  // A closed find window lives on until its deferred deletion; the comparison keeps a late close
  // event of it from closing its successor.
  w->onClose = [this, w] {
    if (dialog_.get() == w) Closed();
  };
  Build(*w);
  text1_->setFocus();
}

template <class Interface>
bool QtSearchDialog<Interface>::Loaded() {
  return dialog_ != nullptr;
}

template <class Interface>
bool QtSearchDialog<Interface>::Visible() {
  return dialog_ && dialog_->isVisible();
}

template <class Interface>
void QtSearchDialog<Interface>::Show() {
  // Taken before Load, which sets dialog_; a dialog shown again stays where the user moved it.
  const bool loading = !dialog_;
  if (loading) Load();
  dialog_->show();
  // Centred once per load, frame included; a shown frame is what it measures.
  if (const QScreen* screen = dialog_->screen(); loading && screen) {
    QRect frame = dialog_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog_->move(frame.topLeft());
  }
  dialog_->raise();
  dialog_->activateWindow();
}

template <class Interface>
void QtSearchDialog<Interface>::Hide() {
  if (dialog_) dialog_->hide();
}

template <class Interface>
void QtSearchDialog<Interface>::Unload() {
  dialog_.reset();
  text1_ = nullptr;
  message_ = nullptr;
}

template <class Interface>
std::string QtSearchDialog<Interface>::Text() {
  return text1_ ? cp1252::FromUnicode(text1_->text()) : std::string();
}

template <class Interface>
void QtSearchDialog<Interface>::SetText(const std::string& text) {
  if (!text1_) return;
  const QString t = cp1252::ToUnicode(text);
  // Setting an equal text would still move the caret to the end and drop the selection and undo
  // history.
  if (t != text1_->text()) text1_->setText(t);
}

template <class Interface>
void QtSearchDialog<Interface>::SetMessage(const std::string& text) {
  if (message_) message_->setText(cp1252::ToUnicode(text));
}

// The members are defined in this file alone, so other files link only against these two
// instantiations.
template class QtSearchDialog<platform::FindDialog>;
template class QtSearchDialog<platform::ReplaceDialog>;

void QtFindDialog::Build(QDialog& window) {
  // Holds because Load, which calls Build, passes a SearchWindow.
  auto& w = static_cast<SearchWindow&>(window);
  w.setWindowTitle("Find");
  w.setFixedSize(304, 89);
  Label(w, "Label1", "Search String", {24, 16, 81, 14});
  text1_ = Box(w, "Text1", {112, 16, 169, 14});
  QObject::connect(text1_, &QLineEdit::textChanged, &w, [this] {
    if (form_) form_->Find->Text1_Change();
  });
  message_ = Label(w, "Message", "", {24, 32, 257, 14});
  // The positions are the indexes Command1_Click gets: 0 Find, 1 Next, 2 Close. Enter clicks index
  // 1.
  Buttons(w, {"Find", "Next", "Close"}, 48, 1, text1_, [this](int16_t index) {
    if (form_) form_->Find->Command1_Click(index);
  });
}

// Loaded turns false at once, and the next Show builds a new window.
void QtFindDialog::Closed() {
  // Called from the window's own close event, so it may only be deleted later.
  dialog_.release()->deleteLater();
  text1_ = nullptr;
  message_ = nullptr;
}

void QtReplaceDialog::Build(QDialog& window) {
  auto& w = static_cast<SearchWindow&>(window);
  w.setWindowTitle("Replace");
  w.setFixedSize(392, 145);
  Label(w, "Label1", "Search String", {24, 16, 81, 14});
  text1_ = Box(w, "Text1", {112, 16, 257, 14});
  QObject::connect(text1_, &QLineEdit::textChanged, &w, [this] {
    if (form_) form_->Replace->Text1_Change();
  });
  Label(w, "Label2", "Replace With", {24, 40, 81, 14});
  text2_ = Box(w, "Text2", {112, 40, 257, 14});
  check1_ = new QCheckBox("Match case", &w);
  check1_->setObjectName("Check1");
  check1_->setGeometry(112, 62, 257, 17);
  QObject::connect(check1_, &QCheckBox::toggled, &w, [this] {
    if (form_) form_->Replace->Check1_Click();
  });
  QWidget::setTabOrder(text1_, text2_);
  QWidget::setTabOrder(text2_, check1_);
  message_ = Label(w, "Message", "", {24, 84, 345, 14});
  Buttons(w, {"Find", "Replace", "Replace All", "Close"}, 104, 0, check1_, [this](int16_t index) {
    if (form_) form_->Replace->Command1_Click(index);
  });
}

void QtReplaceDialog::Closed() {
  // 3 is the place of "Close" in Build's captions; the two must change together.
  if (form_) form_->Replace->Command1_Click(3);
}

std::string QtReplaceDialog::ReplaceText() {
  // Tests dialog_, not text2_, because unloading does not clear text2_ or check1_.
  return dialog_ ? cp1252::FromUnicode(text2_->text()) : std::string();
}

bool QtReplaceDialog::MatchCase() {
  return dialog_ && check1_->isChecked();
}
