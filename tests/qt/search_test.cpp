// Find Next, Replace and Go to Line through the real window: the real keys
// F3, Shift+F3, Ctrl+H, Ctrl+G and Escape in, the document back through the
// clipboard.
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "qt_fixture.h"

namespace {

class SearchTest : public QtEditorTest {
 protected:
  // A key to whichever window has the keyboard, after a typist's pause; the
  // modifiers are held, not pressed as keys of their own (the navigation keys
  // would drop a key that comes right after its Shift).
  void Tap(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::qWait(40);
    QWindow* w = QApplication::focusWindow();
    ASSERT_NE(w, nullptr);
    QTest::simulateEvent(w, true, key, mods, {}, false);
    QTest::simulateEvent(w, false, key, mods, {}, false);
  }
  void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  // The selection, or with none the whole document, as Ctrl+C puts it on the clipboard.
  QString Copied() {
    QGuiApplication::clipboard()->clear();
    Tap(Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }
  QString Document() {
    Tap(Qt::Key_A, Qt::ControlModifier);
    return Copied();
  }
  // Back to the canvas after a dialog, as a click on the main window does.
  void BackToCanvas() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Canvas().setFocus();
  }
  // Each modal dialog that comes up, in turn, gets the next of these. One
  // dialog may be made where the one before it was, so each is marked.
  void OnModals(std::deque<std::function<void(QWidget*)>> steps) {
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, [poll, steps]() mutable {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || !d->isVisible() || d->property("answered").toBool()) return;
      d->setProperty("answered", true);
      auto step = steps.front();
      steps.pop_front();
      if (steps.empty()) {
        poll->stop();
        poll->deleteLater();
      }
      step(d);
    });
    poll->start(10);
  }
  static void Answer(QWidget* d, const QString& text) {
    auto* ask = qobject_cast<QInputDialog*>(d);
    ASSERT_NE(ask, nullptr);
    ask->setTextValue(text);
    ask->accept();
  }
};

TEST_F(SearchTest, F3AndShiftF3SelectTheHitsAndGoOnAtTheOtherEnd) {
  Load({"x = 1", "Print x", "x2 = x + 1"});
  Tap(Qt::Key_F, Qt::ControlModifier);  // the word at the cursor: "x"
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Find().Window()));
  Tap(Qt::Key_Escape);
  EXPECT_FALSE(window->Find().Window()->isVisible());
  BackToCanvas();
  const struct {
    bool shift;
    int x, y;
  } steps[] = {{false, 0, 0}, {false, 6, 1}, {false, 0, 2}, {false, 5, 2},
               {false, 0, 0}, {true, 5, 2},  {true, 0, 2},  {true, 6, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.shift << " " << s.x << "," << s.y);
    Tap(Qt::Key_F3, s.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(Form().SelStartX, s.x);
    EXPECT_EQ(Form().SelStartY, s.y);
    EXPECT_EQ(Copied(), "x");
  }
  Type("Y");  // over the selected hit
  EXPECT_EQ(Document(), "x = 1\nPrint Y\nx2 = x + 1");
}

TEST_F(SearchTest, F3WithoutAHitAndNoDialogShowsAMessageAndMovesNothing) {
  Load({"abc", "def"});
  PutCursor(1, 1);
  Form().SearchLine = "zz";
  Form().SearchChosen = true;
  QString said;
  OnModals({[&](QWidget* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    ASSERT_NE(box, nullptr);
    said = box->text();
    box->accept();
  }});
  Tap(Qt::Key_F3);
  EXPECT_EQ(said, "\"zz\" was not found.");
  EXPECT_EQ(Form().CurX, 1);
  EXPECT_EQ(Form().CurY, 1);
  EXPECT_EQ(Form().GetSelect(), 0);
}

TEST_F(SearchTest, CtrlHReplacesAllAsOneStepAndEscapeClosesIt) {
  Load({"Abc = abc", "Print ABC"});
  Tap(Qt::Key_H, Qt::ControlModifier);
  QDialog* dialog = window->Replace().Window();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  EXPECT_EQ(dialog->windowTitle(), "Replace");
  EXPECT_EQ(dialog->size(), QSize(392, 145));
  EXPECT_FALSE(window->Find().Loaded());
  EXPECT_EQ(Text(0), "Abc = abc");  // Ctrl+H deleted nothing
  auto* text1 = dialog->findChild<QLineEdit*>("Text1");
  auto* text2 = dialog->findChild<QLineEdit*>("Text2");
  auto* check1 = dialog->findChild<QCheckBox*>("Check1");
  auto* message = dialog->findChild<QLabel*>("Message");
  ASSERT_TRUE(text1 && text2 && check1 && message);
  EXPECT_EQ(QApplication::focusWidget(), text1);
  EXPECT_EQ(text1->text(), "Abc");
  const char* captions[] = {"Find", "Replace", "Replace All", "Close"};
  for (int i = 0; i < 4; ++i) {
    auto* b = dialog->findChild<QPushButton*>(QString("Command1_%1").arg(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), captions[i]);
    EXPECT_EQ(b->isDefault(), i == 0);
  }

  // Through the tab order: the replacement, "Match case" on, and "Replace All".
  Tap(Qt::Key_Tab);
  Type("x");
  Tap(Qt::Key_Tab);
  Tap(Qt::Key_Space);
  EXPECT_TRUE(Form().SearchMatchCase);
  for (int i = 0; i < 3; ++i) Tap(Qt::Key_Tab);
  Tap(Qt::Key_Space);
  EXPECT_EQ(message->text(), "Replaced 1 match.");
  EXPECT_EQ(Text(0), "x = abc");
  Tap(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(Form().SearchMatchCase);  // only while the dialog is open

  BackToCanvas();
  EXPECT_EQ(Document(), "x = abc\nPrint ABC");
  Tap(Qt::Key_Backspace, Qt::ControlModifier);  // Ctrl+Backspace: not Ctrl+H
  EXPECT_FALSE(dialog->isVisible());
  PutCursor(4, 0);  // no selection: the word at the cursor
  Tap(Qt::Key_H, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  EXPECT_EQ(text1->text(), "abc");
  check1->setChecked(false);
  QTest::mouseClick(dialog->findChild<QPushButton*>("Command1_2"), Qt::LeftButton);
  EXPECT_EQ(message->text(), "Replaced 2 matches.");
  dialog->close();  // the close box: hidden, kept
  EXPECT_TRUE(window->Replace().Loaded());
  BackToCanvas();
  EXPECT_EQ(Document(), "x = x\nPrint x");
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Document(), "x = abc\nPrint ABC");
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Document(), "Abc = abc\nPrint ABC");
}

TEST_F(SearchTest, ReplaceStepsThroughTheHits) {
  Load({"a = b", "b = a"});
  Tap(Qt::Key_H, Qt::ControlModifier);
  QDialog* dialog = window->Replace().Window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  dialog->findChild<QLineEdit*>("Text1")->selectAll();
  Type("b");
  dialog->findChild<QLineEdit*>("Text2")->setText("c");
  QPushButton* replace = dialog->findChild<QPushButton*>("Command1_1");
  Tap(Qt::Key_Return);  // "Find", the default button
  EXPECT_EQ(Form().SelStartX, 4);
  QTest::mouseClick(replace, Qt::LeftButton);
  EXPECT_EQ(Text(0), "a = c");
  EXPECT_EQ(Form().SelStartY, 1);  // the next hit, selected
  QTest::mouseClick(replace, Qt::LeftButton);
  EXPECT_EQ(Text(1), "c = a");
  EXPECT_EQ(dialog->findChild<QLabel*>("Message")->text(), "\"b\" was not found.");
}

TEST_F(SearchTest, CtrlGGoesToALineAndRefusesOneThatIsNot) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(i));
  Load(lines);
  QString prompt, refusal;
  OnModals({[&](QWidget* d) {
              prompt = qobject_cast<QInputDialog*>(d)->labelText();
              Answer(d, "200");
            },
            [&](QWidget* d) {
              refusal = qobject_cast<QMessageBox*>(d)->text();
              qobject_cast<QMessageBox*>(d)->accept();
            },
            [&](QWidget* d) {
              EXPECT_EQ(qobject_cast<QInputDialog*>(d)->textValue(), "200");  // as typed
              Answer(d, "150");
            }});
  Tap(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(prompt, "Line number (0 to 199):");
  EXPECT_EQ(refusal, "There is no line 200: the lines are numbered 0 to 199.");
  EXPECT_EQ(Form().CurY, 150);
  EXPECT_EQ(Form().CurX, 0);
  EXPECT_LE(Form().TopLine, 150);
  EXPECT_GT(Form().TopLine + Form().BoxHeight / Form().LineHeight, 150);
  BackToCanvas();
  Tap(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Copied(), "line 150");

  OnModals({[&](QWidget* d) { qobject_cast<QInputDialog*>(d)->reject(); }});
  Tap(Qt::Key_G, Qt::ControlModifier);  // cancelled: nothing moves
  BackToCanvas();
  EXPECT_EQ(Copied(), "line 150");
  EXPECT_EQ(Form().CurY, 150);
}

}  // namespace
