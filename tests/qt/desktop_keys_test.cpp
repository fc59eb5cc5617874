// The desktop's habits through the real window: new, close, overwrite, the
// Insert clipboard keys, Ctrl+Delete, the dialogs' folder and filters, the
// caption of any file name and a FILE relative to the caller's folder.
#include <QApplication>

#include "files_fixture.h"

namespace {

class DesktopKeysTest : public FilesTest {
 protected:
  // Keys of the navigation path drop keys that come within 0.03 s of the last.
  // Sent as the desktop sends them: QTest has no character for every key.
  void Tap(int key, Qt::KeyboardModifiers mods = {}) {
    for (const bool press : {true, false}) {
      QTest::qWait(40);
      QTest::simulateEvent(window->windowHandle(), press, key, mods, QString(), false);
    }
  }
  void Open(const std::string& path) { window->OpenArgument(QString::fromStdString(path)); }
};

TEST_F(DesktopKeysTest, CtrlNAsksThenStartsAnEmptyDocument) {
  Open(Put("a.bas", "' a\n"));
  Type("x");
  Press("Discard");
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains("a.bas"));
  EXPECT_EQ(Caption(), "Form1");
  EXPECT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(Get(PathOf("a.bas")), "' a\n");
}

TEST_F(DesktopKeysTest, CtrlWAndCtrlQCloseTheWindowAfterTheQuestion) {
  Open(Put("a.bas", "' a\n"));
  Type("x");
  Press("Cancel");
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(0), "x' a") << "the key typed nothing";

  Press("Save");
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Get(PathOf("a.bas")), "x' a\n");

  SetUp();  // nothing unsaved: Ctrl+W closes at once
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(DesktopKeysTest, InsertTypesOverAndTheCaretBecomesABlock) {
  Load({"abcd"});
  PutCursor(1, 0);
  const int x = 44 + Form().CharWidth, y = Form().LineHeight / 2;
  const QRgb plain = window->Canvas().grab().toImage().pixel(x + Form().CharWidth - 2, y);
  Tap(Qt::Key_Insert);
  const QRgb block = window->Canvas().grab().toImage().pixel(x + Form().CharWidth - 2, y);
  EXPECT_EQ(block & 0xFFFFFF, ~plain & 0xFFFFFF) << "the cell is shown inverted";
  Type("XY");
  EXPECT_EQ(Text(0), "aXYd");
  Tap(Qt::Key_Insert);
  Type("i");
  EXPECT_EQ(Text(0), "aXYid");
}

TEST_F(DesktopKeysTest, CtrlInsertCopiesShiftInsertPastesCtrlDeleteDeletesAWord) {
  Load({"Print a, b", "End"});
  PutCursor(0, 0);
  Tap(Qt::Key_Right, Qt::ShiftModifier);
  Tap(Qt::Key_Right, Qt::ShiftModifier);
  Tap(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Pr");
  Tap(Qt::Key_Delete, Qt::ControlModifier);  // the selection goes
  EXPECT_EQ(Text(0), "int a, b");
  Tap(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(0), "a, b");
  Tap(Qt::Key_End);
  Tap(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Text(0), "a, bPr");
  EXPECT_EQ(Text(1), "End");
}

TEST_F(DesktopKeysTest, TheDialogsStartInTheFilesFolderWithTheBasicFilterFirst) {
  QDir(dir.path()).mkdir("src");
  const std::string a = Put("src/a.bas", "' a\n");
  Open(a);
  QString folder;
  QStringList filters;
  OnDialog<QFileDialog>([&](QFileDialog* d) {
    folder = d->directory().absolutePath();
    filters = d->nameFilters();
    d->reject();
  });
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(folder, QFileInfo(QString::fromStdString(a)).absolutePath());
  ASSERT_EQ(filters.size(), 3);
  EXPECT_EQ(filters[0], "BASIC sources (*.bas *.bi *.bm *.kbs *.sdlbas *.bbc *.yab *.brandy)");
  EXPECT_EQ(filters[1], "Text files (*.txt)");
  EXPECT_EQ(filters[2], "All files (*)");

  folder.clear();
  OnDialog<QFileDialog>([&](QFileDialog* d) {
    folder = d->directory().absolutePath();
    filters = d->nameFilters();
    d->reject();
  });
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(folder, QFileInfo(QString::fromStdString(a)).absolutePath());
  EXPECT_EQ(filters.size(), 3);
}

TEST_F(DesktopKeysTest, TheCaptionShowsANameOutsideWindows1252) {
  const QString name = QString::fromUtf8("Жук €.bas");
  Open(Put(name, "' a\n"));
  EXPECT_EQ(Caption(), name + " - Form1");
  Type("x");
  EXPECT_EQ(Caption(), "*" + name + " - Form1");
}

// The program resolves a relative FILE against the folder it was started in,
// which the run script leaves as the caller's.
TEST_F(DesktopKeysTest, ARelativeFileIsTheOneInTheCurrentFolder) {
  Put("here.bas", "' here\n");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  window->OpenArgument("here.bas");
  QDir::setCurrent(before);
  EXPECT_EQ(Caption(), "here.bas - Form1");
  EXPECT_EQ(Text(0), "' here");
  EXPECT_EQ(Form().FilePath, PathOf("here.bas"));
}

}  // namespace
