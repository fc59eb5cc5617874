// F5 in the real window with the interpreters the project's scripts install:
// output as it comes, INPUT through the line box, links to the line an error
// names, Stop, and the editor's keys while a program prints without end.
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "qt_fixture.h"
#include "runner/run_session.h"

namespace {

class RunTest : public QtEditorTest {
 protected:
  QTemporaryDir dir;

  QtOutputWindow& Output() { return window->Output(); }

  // Opens a new file with this text and presses F5 in the editor.
  void Run(const QString& name, const std::string& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.close();
    ASSERT_TRUE(Form().OpenFile(dir.filePath(name).toStdString()));
    QTest::keyClick(&Canvas(), Qt::Key_F5);
    ASSERT_TRUE(Output().isVisible());
    BackToEditor();
  }
  // The offscreen platform activates every window it shows.
  void BackToEditor() {
    window->activateWindow();
    Canvas().setFocus();
    ASSERT_TRUE(WaitFor([this] { return QApplication::focusWidget() == &Canvas(); }));
  }

  static bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QTest::qWait(5);
    }
    return true;
  }
  bool WaitForEnd() {
    return WaitFor([this] { return !Output().Running(); }) && WaitFor([this] {
             return Output().Status().text().startsWith("Exit status") ||
                    Output().Status().text().startsWith("Ended");
           });
  }

  // The rows the window shows, as they are now.
  QStringList Rows() {
    QTest::qWait(60);  // the window follows its output at most every 40 ms
    QStringList rows;
    const QAbstractItemModel& m = Output().Model();
    for (int r = 0; r < m.rowCount(); ++r) rows << m.index(r, 0).data().toString();
    return rows;
  }
  int RowOf(const QString& start) {
    const QStringList rows = Rows();
    for (int r = 0; r < rows.size(); ++r)
      if (rows[r].startsWith(start)) return r;
    return -1;
  }
};

TEST_F(RunTest, YabasicPrintsAndTheExitStatusShows) {
  Run("hello.yab", "print \"hello\"\nprint 6 * 7\n");
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Rows(), (QStringList{"hello", "42"}));
  EXPECT_EQ(Output().Status().text(), "Exit status 0");
  EXPECT_FALSE(Output().StopButton().isEnabled());
}

TEST_F(RunTest, BwbasicEndsAtItsPromptAndAnUnsavedEditRunsFromACopy) {
  Run("hello.bas", "PRINT \"hello\"\n");
  ASSERT_TRUE(WaitForEnd());
  EXPECT_GE(RowOf("hello"), 0);
  EXPECT_EQ(Output().Status().text(), "Exit status 0");
  // Changed and not saved: the copy runs, the file stays as it was.
  PutCursor(12, 0);
  QTest::keyClicks(&Canvas(), "!!");
  QTest::keyClick(&Canvas(), Qt::Key_F5);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_GE(RowOf("hello!!"), 0);
  QFile f(dir.filePath("hello.bas"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "PRINT \"hello\"\n");
}

TEST_F(RunTest, InputComesFromTheLineBox) {
  Run("ask.bas", "10 INPUT \"name\"; N$\n20 PRINT \"hi \"; N$\n");
  ASSERT_TRUE(WaitFor([this] { return RowOf("name? ") >= 0; }));
  EXPECT_TRUE(Output().Running());
  QTest::keyClicks(&Output().Input(), "bob");
  QTest::keyClick(&Output().Input(), Qt::Key_Return);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_GE(RowOf("name? bob"), 0);
  EXPECT_GE(RowOf("hi bob"), 0);
  EXPECT_TRUE(Output().Input().text().isEmpty());
}

TEST_F(RunTest, AClickOnYabasicsErrorMovesTheCursorToItsLine) {
  Run("bad.yab", "print \"a\"\nprint \"b\"\ngosub nowhere\nprint \"c\"\n");
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Output().Status().text(), "Exit status 1");
  const int row = RowOf("---Error in ");
  ASSERT_GE(row, 0) << Rows().join("|").toStdString();
  QListView& view = Output().Lines();
  const QRect at = view.visualRect(Output().Model().index(row, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at.center());
  EXPECT_EQ(Form().CurY, 2);
  EXPECT_EQ(Form().CurX, 0);
  EXPECT_EQ(modSTR::Lines[2].Mark, 1);
  // A line that names nothing moves nothing.
  Form().CurY = 0;
  const QRect plain = view.visualRect(Output().Model().index(RowOf("---Error: can't"), 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, plain.center());
  EXPECT_EQ(Form().CurY, 0);
}

TEST_F(RunTest, EnterOnBwbasicsErrorGoesToTheNumberedLine) {
  Run("bad.bas", "10 PRINT \"a\"\n\n20 PRINT \"b\"\n30 X = 1 / 0\n40 PRINT \"c\"\n");
  ASSERT_TRUE(WaitForEnd());
  const int row = RowOf("ERROR in line 30");
  ASSERT_GE(row, 0) << Rows().join("|").toStdString();
  QListView& view = Output().Lines();
  view.setFocus();
  view.setCurrentIndex(Output().Model().index(row, 0));
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(Form().CurY, 3);  // the blank line counts in the gutter
  EXPECT_EQ(modSTR::Lines[3].Mark, 1);
}

TEST_F(RunTest, StopAndEscapeEndTheWholeProcessGroup) {
  Run("loop.yab", "do\nloop\n");
  ASSERT_TRUE(WaitFor([this] { return Output().Running(); }));
  QTest::qWait(100);
  EXPECT_TRUE(Output().Running());
  QTest::mouseClick(&Output().StopButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Output().Status().text(), "Ended (stopped or crashed)");

  Run("loop2.yab", "do\nloop\n");
  Output().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Output()));
  QTest::keyClick(&Output().Lines(), Qt::Key_Pause, Qt::ControlModifier);  // Ctrl+Break
  ASSERT_TRUE(WaitForEnd());
  BackToEditor();

  // An interpreter that started a child: Escape ends both.
  const QString pidFile = dir.filePath("child.pid");
  Run("child.yab", "x = system(\"sleep 300 & echo $! > " + pidFile.toStdString() + "; wait\")\n");
  ASSERT_TRUE(WaitFor([&] { return QFile(pidFile).size() > 0; }))
      << Rows().join("|").toStdString() << Output().Status().text().toStdString() << Text(0);
  QFile f(pidFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const pid_t child = f.readAll().trimmed().toInt();
  ASSERT_GT(child, 0);
  EXPECT_EQ(::kill(child, 0), 0);
  Output().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Output()));
  QTest::keyClick(&Output().Input(), Qt::Key_Escape);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(WaitFor([&] { return ::kill(child, 0) != 0; }, 3000));
}

TEST_F(RunTest, TheEditorTakesKeysWhileAProgramPrintsWithoutEnd) {
  // A document without a file runs from a copy, here in yabasic.
  window->Form().RunWith = "yabasic %f";
  Load({"do", "print \"line \", i", "i = i + 1", "loop"});
  QTest::keyClick(&Canvas(), Qt::Key_F5);
  ASSERT_TRUE(
      WaitFor([this] { return Form().RunSession && Form().RunSession->output.End() > 20000; }));
  BackToEditor();
  PutCursor(0, 0);
  // Posted, as the desktop delivers it: it waits its turn behind the output.
  QElapsedTimer t;
  t.start();
  QCoreApplication::postEvent(&Canvas(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, {}, "z"));
  QCoreApplication::postEvent(&Canvas(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, {}, "z"));
  ASSERT_TRUE(WaitFor([this] { return Text(0).rfind("z", 0) == 0; }, 5000)) << Text(0);
  std::cout << "[ measure  ] key handled " << t.elapsed()
            << " ms after it was posted, during endless output\n";
  EXPECT_TRUE(Output().Running());
  const run::OutputBuffer& out = Form().RunSession->output;
  EXPECT_LE(out.End() - out.First(), run::OutputBuffer::kMaxLines);
  EXPECT_LE(Output().Model().rowCount(), static_cast<int>(run::OutputBuffer::kMaxLines) + 1);
  Output().Stop();
  EXPECT_FALSE(Output().Running());
}

TEST_F(RunTest, AMissingInterpreterIsNamedAndNothingStarts) {
  window->Form().RunWith = "no-such-basic-here %f";
  bool shown = false;
  QTimer::singleShot(0, [&] {
    // The message box: read and closed.
    if (auto* box = qobject_cast<QWidget*>(QApplication::activeModalWidget())) {
      for (QLabel* l : box->findChildren<QLabel*>())
        if (l->text().contains("no-such-basic-here")) shown = true;
      box->close();
    }
  });
  QTest::keyClick(&Canvas(), Qt::Key_F5);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Output().Running());
  EXPECT_FALSE(Output().isVisible());
}

}  // namespace
