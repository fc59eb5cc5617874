#pragma once
// A real window with a folder of files beside it, and hands for the dialogs
// the file commands open: message boxes and the file dialog.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "qt_fixture.h"

class FilesTest : public QtEditorTest {
 protected:
  QTemporaryDir dir;

  std::string PathOf(const QString& name) { return dir.filePath(name).toStdString(); }
  std::string Put(const QString& name, const std::string& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return PathOf(name);
  }
  std::string Get(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
    return f.readAll().toStdString();
  }
  QString Caption() { return window->windowTitle(); }

  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(window->windowHandle(), key, mods);
  }
  void Type(const QString& text) { QTest::keyClicks(&Canvas(), text); }
  // The whole document as the clipboard gets it.
  QString Copied() {
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }

  // Acts on the next modal dialog of this kind once it is up; a message
  // box's text is kept.
  template <class Dialog>
  void OnDialog(std::function<void(Dialog*)> act) {
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, [this, poll, act] {
      auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      if (auto* box = qobject_cast<QMessageBox*>(d)) shown.push_back(box->text());
      act(d);
    });
    poll->start(10);
  }
  // Presses the message box's button with this text.
  void Press(const QString& text) { Press(QStringList{text}); }
  // In each of the next message boxes in turn, the button with that text.
  void Press(QStringList texts) {
    const QString text = texts.takeFirst();
    OnDialog<QMessageBox>([this, text, texts](QMessageBox* box) {
      if (!texts.isEmpty()) Press(texts);  // once this box has gone
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == text) return QTest::mouseClick(b, Qt::LeftButton);
      ADD_FAILURE() << "no button " << text.toStdString() << " in: " << box->text().toStdString();
      box->close();
    });
  }
  // In the file dialog: goes to the file's folder, types its name over what
  // the name box holds and clicks Open or Save. Typing opens the name
  // completion's pop-up, which would take the click.
  void Choose(const std::string& path) {
    OnDialog<QFileDialog>([path](QFileDialog* d) {
      const QFileInfo file(QString::fromStdString(path));
      if (d->directory() != file.absoluteDir()) d->setDirectory(file.absolutePath());
      // A user types once the folder is listed (a file the dialog selects
      // comes with the listing), and with the focus in the name box: only
      // then does the name replace the selected file.
      auto* list = d->findChild<QAbstractItemView*>("listView");
      const int entries =
          file.absoluteDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == entries; }));
      QTest::qWait(0);
      auto* name = d->findChild<QLineEdit*>("fileNameEdit");
      d->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      name->setFocus();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, file.fileName());
      if (QCompleter* c = name->completer()) c->popup()->hide();
      auto* buttons = d->findChild<QDialogButtonBox*>();
      for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
          return QTest::mouseClick(b, Qt::LeftButton);
      ADD_FAILURE() << "no button to accept the file";
      d->reject();
    });
  }

  std::vector<QString> shown;  // texts of the message boxes, in order
};
