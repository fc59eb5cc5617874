// Recovery copies through the real window and the real file calls: an editor
// killed after typing leaves a copy that the next start offers, and a copy
// being written when the editor is killed is the old one or the new one.
#include "core/recovery.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>

#include "files_fixture.h"
#include "kill_harness.h"
#include "platform/qt/files.h"

namespace {

const char* const kTyped[] = {"print \"one\"", "print \"two\"", "' three", "end"};

class RecoveryTest : public FilesTest {
 protected:
  static QString StateFolder() { return QString::fromStdString(QtFiles(nullptr).StateFolder()); }
  static QStringList Copies() {
    return QDir(StateFolder()).entryList({"*.tidybas-recovery"}, QDir::Files);
  }
};

// Run by the test below as a program of its own: it types into the file it
// is given, waits until its recovery copy holds all of it, says so and
// waits to be killed.
TEST_F(RecoveryTest, DISABLED_TypesThenWaitsToBeKilled) {
  const QString path = qEnvironmentVariable("TIDYBAS_TEST_FILE");
  ASSERT_FALSE(path.isEmpty());
  window->OpenArgument(path);
  for (const char* line : kTyped) Type(QString(line) + "\r");
  const std::string copy =
      StateFolder().toStdString() +
      recovery::CopyName(path.toStdString(), QCoreApplication::applicationPid());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        recovery::Copy c;
        return recovery::Decode(Get(copy), c) && c.text.find("End\r\n' old") != std::string::npos;
      },
      10000));
  std::printf("READY\n");
  std::fflush(stdout);
  QTest::qWait(60000);
}

TEST_F(RecoveryTest, AnEditorKilledAfterTypingLeavesEveryLineToRecover) {
  const std::string path = Put("lost.bas", "' old\n");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TIDYBAS_TEST_FILE", QString::fromStdString(path));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests",
               "--gtest_filter=RecoveryTest.DISABLED_TypesThenWaitsToBeKilled"});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray said;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        said += child.readAllStandardOutput();
        return said.contains("READY") || child.state() == QProcess::NotRunning;
      },
      30000));
  ASSERT_TRUE(said.contains("READY")) << said.toStdString();
  child.kill();  // SIGKILL: nothing of it runs any more
  ASSERT_TRUE(child.waitForFinished());
  EXPECT_EQ(Get(path), "' old\n") << "nothing was saved";
  ASSERT_EQ(Copies().size(), 1) << Copies().join(' ').toStdString();

  Press("Recover");
  window->OpenArgument(QString::fromStdString(path));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains("lost.bas")) << shown[0].toStdString();
  ASSERT_EQ(modSTR::LineCount(), 5);
  EXPECT_EQ(Text(0), "Print \"one\"");
  EXPECT_EQ(Text(1), "Print \"two\"");
  EXPECT_EQ(Text(2), "' three");
  EXPECT_EQ(Text(3), "End");
  EXPECT_EQ(Text(4), "' old");
  EXPECT_EQ(Caption(), "*lost.bas - Form1");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Get(path), "Print \"one\"\nPrint \"two\"\n' three\nEnd\n' old\n");
  auto& files = static_cast<QtFiles&>(*Form().svc.files);
  files.WaitForBackground();
  EXPECT_TRUE(Copies().isEmpty()) << Copies().join(' ').toStdString();
}

// The copy is written as a save writes: a temporary renamed over it. Killed at
// any moment, the copy is the one before or the new one, never a part.
TEST_F(RecoveryTest, ACopyKilledWhileBeingWrittenIsTheOldOrTheNewOne) {
  const std::string copy = StateFolder().toStdString() + "fault.tidybas-recovery";
  const std::string texts[2] = {std::string(4 << 20, 'a'), std::string(3 << 20, 'b')};
  int seen[3] = {};
  kill_harness::KillWhileWriting(
      100, std::chrono::milliseconds(40),
      [&](int round) { QtFiles::WriteWhole(copy, texts[round % 2]); },
      [&] {
        const QFileInfo info(QString::fromStdString(copy));
        const std::string now = info.exists() ? Get(copy) : std::string();
        const int which = !info.exists() ? 2 : now == texts[0] ? 0 : now == texts[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "a copy of " << now.size() << " bytes";
        ++seen[which];
      });
  std::cout << seen[0] << " old and " << seen[1] << " new copies, " << seen[2] << " none yet\n";
  EXPECT_GT(seen[0] + seen[1], 0);
  // What killed writes left beside it goes with the next whole write.
  ASSERT_EQ(QtFiles::WriteWhole(copy, "whole"), 0);
  EXPECT_EQ(QDir(StateFolder()).entryList(QDir::Files | QDir::Hidden).filter("fault"),
            QStringList{"fault.tidybas-recovery"});
  QFile::remove(QString::fromStdString(copy));
}

}  // namespace
