#include "platform/qt/find_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <limits>

#include "core/frm_main.h"
#include "platform/qt/cp1252.h"

namespace {

// The dialog has no cancel button, so Escape does nothing; the close box
// unloads the whole dialog rather than hiding it.
class FindWindow : public QDialog {
 public:
  FindWindow()
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}
  std::function<void()> onClose;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!e->matches(QKeySequence::Cancel)) QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    onClose();
  }
};

}  // namespace

QtFindDialog::~QtFindDialog() = default;

void QtFindDialog::Load() {
  auto* w = new FindWindow;
  dialog_.reset(w);
  // Called from the window's own close event, so it may only be deleted later.
  w->onClose = [this, w] {
    if (dialog_.get() != w) return;
    dialog_.release()->deleteLater();
    text1_ = nullptr;
  };
  w->setWindowTitle("Find");
  w->setFixedSize(304, 89);

  auto* label = new QLabel("Search String", w);
  label->setObjectName("Label1");
  label->setGeometry(24, 16, 81, 14);

  text1_ = new QLineEdit(w);
  text1_->setObjectName("Text1");
  text1_->setFrame(false);
  text1_->setGeometry(112, 16, 169, 14);
  text1_->setMaxLength(std::numeric_limits<int>::max());  // a long selection must fit whole
  QObject::connect(text1_, &QLineEdit::textChanged, w, [this] {
    if (form_) form_->Find.Text1_Change();
  });

  static const char* const captions[] = {"Find", "Next", "Close"};
  QWidget* previous = text1_;
  for (int16_t index = 0; index < 3; ++index) {
    auto* button = new QPushButton(captions[index], w);
    button->setObjectName(QString("Command1_%1").arg(index));
    button->setGeometry(24 + 88 * index, 48, 81, 25);
    button->setDefault(index == 1);
    QObject::connect(button, &QPushButton::clicked, w, [this, index] {
      if (form_) form_->Find.Command1_Click(index);
    });
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  text1_->setFocus();
}

bool QtFindDialog::Loaded() {
  return dialog_ != nullptr;
}

void QtFindDialog::Show() {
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

void QtFindDialog::Hide() {
  if (dialog_) dialog_->hide();
}

void QtFindDialog::Unload() {
  dialog_.reset();
  text1_ = nullptr;
}

std::string QtFindDialog::Text() {
  return text1_ ? cp1252::FromUnicode(text1_->text()) : std::string();
}

void QtFindDialog::SetText(const std::string& text) {
  if (!text1_) return;
  const QString t = cp1252::ToUnicode(text);
  if (t != text1_->text()) text1_->setText(t);
}
