// Undo and redo through the real window: the keys, the steps, and the text
// read back through the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "qt_fixture.h"

namespace {

class UndoWindowTest : public QtEditorTest {
 protected:
  void Ctrl(Qt::Key key, Qt::KeyboardModifiers more = {}) {
    QTest::keyClick(&Canvas(), key, Qt::ControlModifier | more);
  }
  void Undo() { Ctrl(Qt::Key_Z); }
  void Redo() { Ctrl(Qt::Key_Y); }
  void ShiftRedo() { Ctrl(Qt::Key_Z, Qt::ShiftModifier); }
  // The whole document as another program would paste it: select all, copy.
  std::string Document() {
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    return QGuiApplication::clipboard()->text().toStdString();
  }
  std::string Caption() { return window->windowTitle().toStdString(); }
};

TEST_F(UndoWindowTest, TypingAndEnterComeAndGoWithTheKeys) {
  Load({"x", "end"});
  PutCursor(1, 0);
  QTest::keyClicks(&Canvas(), "ab");
  QTest::keyClick(&Canvas(), Qt::Key_Return);
  QTest::keyClicks(&Canvas(), "dim q=1");
  ASSERT_EQ(Document(), "xab\nDim q=1\nEnd");
  EXPECT_EQ(Caption(), "*Form1");

  Undo();
  EXPECT_EQ(Document(), "xab\n\nEnd") << "the typed run is one step";
  Undo();
  EXPECT_EQ(Document(), "xab\nEnd");
  Undo();
  EXPECT_EQ(Document(), "x\nEnd");
  EXPECT_EQ(Caption(), "Form1");
  EXPECT_EQ(Form().CurX, 1);
  EXPECT_EQ(Form().CurY, 0);

  Redo();
  EXPECT_EQ(Document(), "xab\nEnd");
  ShiftRedo();
  EXPECT_EQ(Document(), "xab\n\nEnd");
  Redo();
  EXPECT_EQ(Document(), "xab\nDim q=1\nEnd");
  EXPECT_EQ(Caption(), "*Form1");
}

TEST_F(UndoWindowTest, PasteAndCutAreUndoneAndRedone) {
  Load({"one", "two"});
  PutCursor(3, 0);
  QGuiApplication::clipboard()->setText("a\nb");
  Ctrl(Qt::Key_V);
  ASSERT_EQ(Document(), "onea\nb\ntwo");
  Ctrl(Qt::Key_A);
  Ctrl(Qt::Key_X);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "onea\nb\ntwo");
  ASSERT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "");

  Undo();
  EXPECT_EQ(Document(), "onea\nb\ntwo");
  Undo();
  EXPECT_EQ(Document(), "one\ntwo");
  EXPECT_EQ(Caption(), "Form1");
  Redo();
  EXPECT_EQ(Document(), "onea\nb\ntwo");
  Redo();
  EXPECT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(Caption(), "*Form1");
}

// Undo of a change a selection was made over leaves the selection alone, and
// no key of undo deletes it.
TEST_F(UndoWindowTest, UndoKeysNeverDeleteASelection) {
  Load({"abc"});
  PutCursor(3, 0);
  Ctrl(Qt::Key_A);
  Redo();
  ShiftRedo();
  EXPECT_EQ(Text(0), "abc");
  EXPECT_EQ(Form().SelEndX, 3);
  Undo();
  EXPECT_EQ(Text(0), "abc");
}

// The menu opened at another line than the cursor's: the step of the item
// chosen there is undone whole, and nothing else with it, as the saved file shows.
TEST_F(UndoWindowTest, AnItemChosenFromTheMenuAtAnotherLineIsUndoneExactly) {
  for (const char* item : {"Past", "Duplicate"}) {
    SCOPED_TRACE(item);
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.bas");
    std::string original;
    for (int i = 0; i < 30; ++i) original += "line" + std::to_string(i) + "\n";
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(original.data(), static_cast<qint64>(original.size()));
    }
    window->OpenArgument(path);
    QTest::keyClicks(&Canvas(), "q");
    QGuiApplication::clipboard()->setText("AAA\nBBB");

    // The menu is modal: the user picks the item once it is up.
    QTimer::singleShot(0, [item] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QString(item) + "\t"))
          return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      ADD_FAILURE() << "no item " << item;
      menu->close();
    });
    QTest::mouseClick(&Canvas(), Qt::RightButton, {}, Cell(2, 21));
    ASSERT_EQ(modSTR::LineCount(), 31) << "the item ran at line 21";

    Undo();
    Ctrl(Qt::Key_S);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), "q" + original);
  }
}

}  // namespace
