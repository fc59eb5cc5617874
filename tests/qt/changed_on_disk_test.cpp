// Another program changes the open file: through the real window, with a
// real other process doing the change.
#include <QProcess>

#include "files_fixture.h"

namespace {

class ChangedOnDiskTest : public FilesTest {
 protected:
  // Appends a line to the file from a shell, as a user would.
  void Append(const std::string& path, const QString& line) {
    // The line and the path go in as $1 and $2 (the "sh" before them fills $0), so the shell never
    // parses their text. A failed ASSERT here returns from this helper only; the calling test runs
    // on.
    ASSERT_EQ(QProcess::execute("sh", {"-c", "printf '%s\\n' \"$1\" >> \"$2\"", "sh", line,
                                       QString::fromStdString(path)}),
              0);
  }
  // The user goes to another window and comes back.
  void LeaveAndComeBack() {
    // Each wait lets the activation really happen before the next step. The second window lasts
    // only until this function returns.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
};

TEST_F(ChangedOnDiskTest, CtrlSAsksBeforeOverwritingAnotherProgramsChangeAndCancelKeepsIt) {
  const std::string path = Put("ext.kbs", "' mine\n");
  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Append(path, "' theirs");
  // The answer is named before the key that brings up the question.
  Press("Cancel");
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains("changed by another program")) << shown[0].toStdString();
  EXPECT_EQ(Get(path), "' mine\n' theirs\n");
  EXPECT_EQ(Caption(), "*ext.kbs - Form1");

  Press("Overwrite");
  Key(Qt::Key_S, Qt::ControlModifier);
  // Overwriting writes the editor's text whole, so the line added from the shell is gone.
  EXPECT_EQ(Get(path), "x' mine\n");
  EXPECT_EQ(Caption(), "ext.kbs - Form1");
}

TEST_F(ChangedOnDiskTest, AnUnmodifiedDocumentReloadsWhenTheWindowIsActivated) {
  const std::string path = Put("ext.kbs", "' one\n' two\n");
  window->OpenArgument(QString::fromStdString(path));
  PutCursor(3, 1);
  Append(path, "' three");
  LeaveAndComeBack();
  // The reload may come after the activation, so wait for the count to go from 2 to 3.
  ASSERT_TRUE(QTest::qWaitFor([&] { return modSTR::LineCount() == 3; }));
  EXPECT_EQ(Text(2), "' three");
  EXPECT_EQ(Form().CurY, 1);
  EXPECT_EQ(Caption(), "ext.kbs - Form1");
  EXPECT_TRUE(shown.empty());
  Key(Qt::Key_Z, Qt::ControlModifier);  // the reload is one step
  EXPECT_EQ(modSTR::LineCount(), 2);
  // Undo restores the two lines while the disk holds three, hence the star.
  EXPECT_EQ(Caption(), "*ext.kbs - Form1");
}

TEST_F(ChangedOnDiskTest, AModifiedDocumentAsksWhenTheWindowIsActivated) {
  const std::string path = Put("ext.kbs", "' one\n");
  window->OpenArgument(QString::fromStdString(path));
  Type("x");
  Append(path, "' two");
  Press("Keep Mine");
  LeaveAndComeBack();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }));
  EXPECT_TRUE(shown[0].contains("unsaved changes")) << shown[0].toStdString();
  EXPECT_EQ(Text(0), "x' one");

  // The file now holds three lines, and the count reaches 3 only if the reload replaces the one
  // edited line, dropping the typed x.
  Append(path, "' three");
  Press("Reload");
  LeaveAndComeBack();
  ASSERT_TRUE(QTest::qWaitFor([&] { return modSTR::LineCount() == 3; }));
  EXPECT_EQ(Text(0), "' one");
  EXPECT_EQ(Caption(), "ext.kbs - Form1");
}

}  // namespace
