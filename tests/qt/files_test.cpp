// Files through the real window: the command line's FILE, Ctrl+S, Ctrl+O, the
// questions before unsaved work goes, a dropped file and saves that fail.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWheelEvent>
#include <functional>

#include "files_fixture.h"

namespace {

// The final CR LF ends the fourth line instead of starting a fifth, and the clipboard joins lines
// with LF whatever breaks the file had. The two UTF-8 bytes of the é must come back as one
// character.
TEST_F(FilesTest, TheCommandLinesFileIsTheDocument) {
  const std::string path = Put("hello.bas", "' h\xC3\xA9llo\r\nPrint 1\r\n\r\nEnd\r\n");
  window->OpenArgument(QString::fromStdString(path));
  EXPECT_EQ(Caption(), "hello.bas - Form1");
  EXPECT_EQ(Copied(), QString::fromUtf8("' héllo\nPrint 1\n\nEnd"));
  EXPECT_EQ(modSTR::LineCount(), 4);
  EXPECT_EQ(Form().CurY, 0);
  EXPECT_EQ(Form().TopLine, 0);
}

// Opening a path that does not exist only takes over its name; the file appears on disk with the
// first save. Such a document has no line breaks to copy, so the save uses LF and ends the last
// line with one.
TEST_F(FilesTest, ANameWithNoFileYetIsAnEmptyDocumentThatSavingCreates) {
  const std::string path = PathOf("new.bas");
  window->OpenArgument(QString::fromStdString(path));
  EXPECT_EQ(Caption(), "new.bas - Form1");
  EXPECT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  Type("print 1");
  EXPECT_EQ(Caption(), "*new.bas - Form1");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(path), "Print 1\n");
  EXPECT_EQ(Caption(), "new.bas - Form1");
}

TEST_F(FilesTest, CtrlSKeepsTheFilesEncodingAndLineBreaks) {
  const std::pair<const char*, std::string> cases[] = {
      {"UTF-8, CR LF, final break", "' caf\xC3\xA9\r\nPrint 1\r\n"},
      {"UTF-8, LF, no final break", "' caf\xC3\xA9\nPrint 1"},
      {"Windows-1252, LF, final break", "' caf\xE9\nPrint 1\n"},
      {"Windows-1252, CR LF, no final break", "' caf\xE9\r\nPrint 1"},
  };
  // All four cases share one window and one file name. Each save leaves nothing unsaved, so the
  // next OpenArgument asks no question, which the empty list after the loop confirms.
  for (const auto& [name, bytes] : cases) {
    const std::string path = Put("keep.bas", bytes);
    window->OpenArgument(QString::fromStdString(path));
    Type("x");
    Key(Qt::Key_S, Qt::ControlModifier);
    // The cursor starts at the top left, so the x lands before the first byte and everything after
    // it must match the original. The é stays C3 A9 in the UTF-8 cases and the single byte E9 in
    // the others, and a missing final break is not added.
    EXPECT_EQ(Get(path), "x" + bytes) << name;
    EXPECT_EQ(Caption(), "keep.bas - Form1") << name;
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(FilesTest, ClosingAskedAboutUnsavedChanges) {
  struct Case {
    const char* button;
    bool closes;
    std::string onDisk;
  };
  const Case cases[] = {
      {"Cancel", false, "' a\n"},
      {"Discard", true, "' a\n"},
      {"Save", true, "x' a\n"},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh window for each answer
    const std::string path = Put("close.bas", "' a\n");
    window->OpenArgument(QString::fromStdString(path));
    Type("x");
    // SetUp replaces the window but not the fixture's list of messages, so texts from the previous
    // answer would spoil the count below.
    shown.clear();
    // The answer has to be armed before close(), which returns only once the question is settled.
    // It also has to come after SetUp, because the polling timer is a child of the current window
    // and goes with it.
    Press(c.button);
    EXPECT_EQ(window->close(), c.closes) << c.button;
    ASSERT_EQ(shown.size(), 1u) << c.button;
    EXPECT_TRUE(shown[0].contains("close.bas")) << c.button;
    EXPECT_EQ(Get(path), c.onDisk) << c.button;
    EXPECT_EQ(window->isVisible(), !c.closes) << c.button;
    if (!c.closes) {
      EXPECT_EQ(Copied().toStdString(), "x' a") << "the document stays";
    }
  }
}

TEST_F(FilesTest, ClosingWithoutChangesAsksNothing) {
  const std::string path = Put("plain.bas", "' a\n");
  window->OpenArgument(QString::fromStdString(path));
  Key(Qt::Key_Down);  // moving is no change
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(shown.empty());
}

TEST_F(FilesTest, SavingTheDemoOnClosingAsksForAName) {
  Type("x");
  EXPECT_EQ(Caption(), "*Form1");
  const std::string path = PathOf("demo.bas");
  // The demo has no file name, so Save leads on to the file dialog. Both helpers can be armed
  // together: each polls for its own kind of dialog and ignores the other.
  Press("Save");
  Choose(path);
  EXPECT_TRUE(window->close());
  // Nine characters are the typed x and the first eight of the demo's opening line, enough to show
  // that its text was written.
  EXPECT_EQ(Get(path).substr(0, 9), "x' by QEL");
}

TEST_F(FilesTest, CtrlOChoosesAFileThenAsksAboutTheChanges) {
  const std::string a = Put("a.bas", "' a\n"), b = Put("b.bas", "' b\r\n");
  window->OpenArgument(QString::fromStdString(a));
  Type("x");
  Choose(b);
  Press("Discard");
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Caption(), "b.bas - Form1");
  EXPECT_EQ(Copied(), "' b");
  EXPECT_EQ(Get(a), "' a\n");
  // There is one question, and it names the document being left, not the one chosen.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains("a.bas"));
}

TEST_F(FilesTest, CtrlShiftSSavesUnderANewName) {
  const std::string a = Put("a.bas", "' a\n"), b = PathOf("b.bas");
  window->OpenArgument(QString::fromStdString(a));
  Type("x");
  Choose(b);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // The new file takes the edited text, the old one keeps its bytes, and the window then belongs
  // to the new name, so a later Ctrl+S would go to b.bas.
  EXPECT_EQ(Get(b), "x' a\n");
  EXPECT_EQ(Get(a), "' a\n");
  EXPECT_EQ(Caption(), "b.bas - Form1");
}

TEST_F(FilesTest, ADroppedFileOpensAsWithCtrlO) {
  const std::string a = Put("a.bas", "' a\n"), b = Put("dropped.bas", "' dropped\n");
  window->OpenArgument(QString::fromStdString(a));
  Type("x");
  QMimeData data;
  // The mime data is owned by the test, not by the events, and has to outlive both of them.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(b))});
  const QPoint at = Canvas().geometry().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(window.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(window.get(), &drop);
  ASSERT_TRUE(drop.isAccepted());
  // The answer is armed only after the drop event has returned. The question therefore has to come
  // later, from the event loop that qWaitFor runs; a modal box opened inside the drop handler
  // would wait here with nobody to press its button.
  Press("Save");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Caption() == "dropped.bas - Form1"; }));
  EXPECT_EQ(Get(a), "x' a\n");
  EXPECT_EQ(Copied(), "' dropped");
}

TEST_F(FilesTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing) {
  QDir(dir.path()).mkdir("folder");
  const std::string big = PathOf("big.bas");
  {
    QFile f(QString::fromStdString(big));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 3 << 30 is 3221225472 bytes, above the 2147483647 limit the message quotes. The shift is
    // done in qint64 because the result does not fit an int.
    ASSERT_TRUE(f.resize(qint64{3} << 30));  // sparse: nothing is written
  }
  const std::pair<std::string, QString> cases[] = {
      {PathOf("folder"), "Is a directory"},
      {big, "more than the 2147483647"},
  };
  for (const auto& [path, reason] : cases) {
    shown.clear();
    Press("OK");
    window->OpenArgument(QString::fromStdString(path));
    ASSERT_EQ(shown.size(), 1u) << path;
    EXPECT_TRUE(shown[0].contains(QString::fromStdString(path))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(reason)) << shown[0].toStdString();
    EXPECT_EQ(Caption(), "Form1");
    EXPECT_EQ(modSTR::LineCount(), 10) << "still the demo";
  }
}

TEST_F(FilesTest, CharactersThatCannotBeShownAreToldAboutAndSavingOverThemAsks) {
  const std::string path = Put("ru.bas", "' \xD0\xB4\xD0\xB0\n");
  Press("OK");
  window->OpenArgument(QString::fromStdString(path));
  ASSERT_EQ(shown.size(), 1u);
  // The four bytes D0 B4 D0 B0 are two Cyrillic letters, neither of them in Windows-1252. The
  // message counts characters, not bytes, and each letter is shown as one question mark. The
  // spaces around the 2 keep it from matching inside a longer number.
  EXPECT_TRUE(shown[0].contains(" 2 "));
  EXPECT_EQ(Copied(), "' ??");

  Press("Cancel");
  // Nothing has been typed, yet Ctrl+S still asks, since writing the document would replace the
  // two letters with question marks for good. Cancel leaves the file's bytes alone.
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].contains(" 2 "));
  EXPECT_EQ(Get(path), "' \xD0\xB4\xD0\xB0\n");

  const std::string copy = PathOf("copy.bas");
  // This answer goes on to the file dialog, so the question marks end up in the copy and the
  // original keeps its letters.
  Press(QString::fromUtf8("Save As…"));
  Choose(copy);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(copy), "' ??\n");
  EXPECT_EQ(Get(path), "' \xD0\xB4\xD0\xB0\n");
  EXPECT_EQ(Caption(), "copy.bas - Form1");
}

// A program with tabs, lower-case keywords and unspaced operators, longer
// than a screen. Nothing in it is tidy, so every line tidying reached shows.
std::string Untidy(int lines) {
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0:
        bytes += "dim a" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        break;
      case 1:
        bytes += "for i=1 to 10:print i,a\n";
        break;
      case 2:
        bytes += "\tif i>5 then print \"x=\";i*2\n";
        break;
      default:
        bytes += "next i ' loop end\n";
    }
  }
  return bytes;
}

TEST_F(FilesTest, ScrollingThroughAFileAndTypingOneLineSavesOnlyThatLine) {
  const std::string original = Untidy(120);
  const std::string path = Put("untidy.bas", original);
  window->OpenArgument(QString::fromStdString(path));
  // Down to the end by Page Down, then by the wheel up to the top and down
  // and up again: every line is painted, and the cursor crosses many.
  for (int i = 0; i < 8; ++i) Key(Qt::Key_PageDown);
  // 120 lines end at index 119, as the final break adds no empty line. Eight pages get there if a
  // page holds at least 15 lines.
  ASSERT_EQ(Form().CurY, 119);
  const QPointF at(300, 200);
  for (const int delta : {120, -120, 120}) {
    for (int i = 0; i < 50; ++i) {
      QWheelEvent e(at, Canvas().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&Canvas(), &e);
    }
    if (delta > 0) {
      EXPECT_EQ(Form().TopLine, 0);
    } else {
      EXPECT_GT(Form().TopLine, 90);
    }
  }
  // One line typed after line 20; then away from it, so that it is tidied.
  QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Cell(3, 20));
  Key(Qt::Key_End);
  const int y = Form().CurY;
  ASSERT_EQ(y, 20);
  Key(Qt::Key_Return);
  Type("print a+b");
  Key(Qt::Key_Down);
  EXPECT_EQ(Caption(), "*untidy.bas - Form1");
  Key(Qt::Key_S, Qt::ControlModifier);

  std::string expected = original;
  size_t after = 0;
  for (int i = 0; i <= y; ++i) after = expected.find('\n', after) + 1;
  expected.insert(after, "Print a + b\n");
  EXPECT_EQ(Get(path), expected);
}

// Tidy All by its key and from the context menu: all of it, as one step.
TEST_F(FilesTest, TidyAllTidiesEveryLineAsOneStep) {
  const std::string path = Put("tidy.bas", Untidy(8));
  window->OpenArgument(QString::fromStdString(path));
  Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Caption(), "*tidy.bas - Form1");
  Key(Qt::Key_S, Qt::ControlModifier);
  // Tidying recases keywords and spaces out =, *, commas, colons and semicolons, but keeps the
  // leading tab, leaves i>5 closed up and does not touch the string "x=".
  const std::string tidy =
      "Dim a0 = 0\nFor i = 1 To 10: Print i, a\n\tIf i>5 Then Print \"x=\"; i * 2\n"
      "Next i ' loop end\n";
  // The second group of four differs from the first only in its Dim line, so the other three lines
  // are reused from the first "For" on.
  EXPECT_EQ(Get(path), tidy + "Dim a4 = 4\n" + tidy.substr(tidy.find("\nFor") + 1));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Copied().toStdString() + "\n", Untidy(8));
  EXPECT_EQ(Caption(), "*tidy.bas - Form1") << "the saved state was the tidied one";

  // The menu's item does the same.
  Key(Qt::Key_S, Qt::ControlModifier);
  auto* menu = window->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  // The choice is queued before the right click, to run once the menu's own event loop is going.
  QTimer::singleShot(0, [menu] {
    QAction* last = menu->actions().back();
    ASSERT_EQ(last->text(), "Tidy All\tCtrl+Shift+F");
    menu->setActiveAction(last);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::mouseClick(&Canvas(), Qt::RightButton, {}, Cell(2, 1));
  EXPECT_EQ(Caption(), "*tidy.bas - Form1");
  EXPECT_EQ(Text(1), "For i = 1 To 10: Print i, a");
}

// A file larger than the process may write makes the write itself fail,
// whatever the permissions (the tests may run as root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the editor can report.
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without special rights.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST_F(FilesTest, ASaveThatCannotBeWrittenLeavesTheFileAndTheDocumentUnsaved) {
  const std::string old = "' " + std::string(3000, 'o') + "\n";
  const std::string path = Put("full.bas", old);
  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Press("OK");
  {
    // The old file is 2 + 3000 + 1 = 3003 bytes and the document with its x is 3004, one byte
    // over. The limit holds for every file the process writes, so the block ends it right after
    // the save.
    FileSizeLimit limit(old.size());
    Key(Qt::Key_S, Qt::ControlModifier);
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(path)));
  EXPECT_TRUE(shown[0].contains("File too large")) << shown[0].toStdString();
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Caption(), "*full.bas - Form1");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.bas"})
      << "no temporary file is left";

  // The folder that held the file has become a file itself.
  const QString folder = dir.filePath("sub");
  QDir(dir.path()).mkdir("sub");
  const std::string inner = Put("sub/in.bas", "' in\n");
  // The failed save left full.bas unsaved, so opening another file asks first. That is the second
  // message; the deleted file and the failed write make the third and fourth.
  Press("Discard");
  window->OpenArgument(QString::fromStdString(inner));
  Type("y");
  QDir(folder).removeRecursively();
  Put("sub", "not a folder");
  Press({"Overwrite", "OK"});  // the file has gone: saved there again, which fails
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[2].contains("deleted")) << shown[2].toStdString();
  EXPECT_TRUE(shown[3].contains("Not a directory")) << shown[3].toStdString();
  EXPECT_EQ(Get(PathOf("sub")), "not a folder");
  EXPECT_EQ(Caption(), "*in.bas - Form1");
}

TEST_F(FilesTest, ASaveKeepsTheFilesPermissions) {
  const std::string path = Put("mode.bas", "' m\n");
  // 0741 is a mode that no usual default gives a new file, so finding it after the save shows that
  // it was carried over.
  ASSERT_EQ(chmod(path.c_str(), 0741), 0);
  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(path), "x' m\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0741u);
}

// A save killed half-way leaves its temporary beside the file; the next save
// of that file removes it, and nothing else.
TEST_F(FilesTest, ASaveRemovesTheTemporariesThatKilledSavesOfTheFileLeft) {
  const std::string path = Put("prog.bas", "' p\n");
  const QStringList stale = {".prog.bas.tidybas-Ab12Cd", ".prog.bas.tidybas-000000"};
  // Each of these misses the pattern of dot, file name, ".tidybas-" and six characters by one
  // detail: five or seven characters at the end, another file's name, a longer name that ends the
  // same way, no name, or no leading dot.
  const QStringList kept = {
      ".prog.bas.tidybas-Ab12C",    ".prog.bas.tidybas-Ab12Cde", ".other.bas.tidybas-Ab12Cd",
      ".myprog.bas.tidybas-Ab12Cd", ".tidybas-Ab12Cd",           "prog.bas.tidybas-Ab12Cd",
  };
  for (const QString& name : stale + kept) Put(name, "half a save");
  // "folder" has six letters, so this name fits the pattern, and it has to survive because it is a
  // directory.
  QDir(dir.path()).mkdir(".prog.bas.tidybas-folder");
  // A link of that name goes, if at all, without the file it points to.
  QTemporaryDir elsewhere;
  const QString pointed = elsewhere.filePath("pointed.bas");
  {
    QFile f(pointed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("' mine\n");
  }
  ASSERT_TRUE(QFile::link(pointed, dir.filePath(".prog.bas.tidybas-link01")));

  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(path), "x' p\n");
  EXPECT_TRUE(shown.empty());
  QStringList left =
      QDir(dir.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // The link fits the pattern too, yet it is expected to stay, like the folder: only regular files
  // are cleared away.
  QStringList expected =
      kept + QStringList{"prog.bas", ".prog.bas.tidybas-folder", ".prog.bas.tidybas-link01"};
  left.sort();
  expected.sort();
  EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
  EXPECT_EQ(Get(pointed.toStdString()), "' mine\n");
}

// The longest name a file may have leaves no room to spare in its
// temporary's name, which is cut to fit; the save still goes through.
TEST_F(FilesTest, AFileWithTheLongestNameSavesAndItsTemporariesAreKnown) {
  // 251 + 4 makes 255 characters, the usual limit for a file name on Linux.
  const QString name = QString(251, 'n') + ".bas";
  const std::string path = Put(name, "' n\n");
  // The dot and the 15 characters of the ending leave 239 for the file's name: 1 + 239 + 15 = 255.
  // Cleaning up has to cut the name in the same way, or it would not recognise this leftover.
  const QString stale = "." + name.left(239) + ".tidybas-Ab12Cd";
  Put(stale, "half a save");
  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(path), "x' n\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
            name.toStdString());
}

}  // namespace
