// A save keeps what the file is: its read-only mode, its owner and group, its
// other names (hard links); through the real window and the real file calls.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <iostream>
#include <optional>

#include "files_fixture.h"
#include "kill_harness.h"
#include "platform/qt/files.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// The effective user becomes nobody while one lives (for a test run as root).
class AsNobody {
 public:
  AsNobody() {
    groups_.resize(static_cast<size_t>(::getgroups(0, nullptr)));
    ::getgroups(static_cast<int>(groups_.size()), groups_.data());
    const gid_t none = kNogroup;
    ok_ = ::setgroups(1, &none) == 0 && ::setegid(kNogroup) == 0 && ::seteuid(kNobody) == 0;
  }
  ~AsNobody() {
    ::seteuid(0);
    ::setegid(0);
    ::setgroups(groups_.size(), groups_.data());
  }
  bool Ok() const { return ok_; }

 private:
  std::vector<gid_t> groups_;
  bool ok_ = false;
};

class SaveKeepsTest : public FilesTest {
 protected:
  struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
  }
  void Open(const std::string& path) { window->OpenArgument(QString::fromStdString(path)); }
  // Everything in the folder: no temporary and no backup may stay behind.
  QStringList Entries() {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
};

// Modes stop only other users: run as root, the test saves as nobody.
TEST_F(SaveKeepsTest, AReadOnlyFileIsRefusedAndSaveAsOffered) {
  const std::string path = Put("ro.bas", "' ro\n");
  ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Open(path);
  Type("x");
  {
    std::optional<AsNobody> user;
    if (::geteuid() == 0) {
      user.emplace();
      ASSERT_TRUE(user->Ok());
    }
    Press("Cancel");
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains("read-only")) << shown[0].toStdString();
    EXPECT_EQ(Get(path), "' ro\n");
    EXPECT_EQ(Caption(), "*ro.bas - Form1");

    Press("Save As\u2026");
    Choose(PathOf("rw.bas"));
    Key(Qt::Key_S, Qt::ControlModifier);
  }
  EXPECT_EQ(Get(PathOf("rw.bas")), "x' ro\n");
  EXPECT_EQ(Get(path), "' ro\n");
  EXPECT_EQ(Caption(), "rw.bas - Form1");
}

// As for gedit, a read-only mode is no refusal for root, whom it does not
// stop: the save goes through, and the file stays read-only.
TEST_F(SaveKeepsTest, RootSavesAReadOnlyFileAndItStaysReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root writes over a read-only mode";
  const std::string path = Put("ro.bas", "' ro\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Open(path);
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(path), "x' ro\n");
  EXPECT_EQ(Stat(path).st_mode & 07777, 0444u);
}

TEST_F(SaveKeepsTest, RootKeepsTheOwnerAndGroupOfTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
  const std::string path = Put("theirs.bas", "' theirs\n");
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const ino_t before = Stat(path).st_ino;
  Open(path);
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(path), "x' theirs\n");
  const struct stat st = Stat(path);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNogroup);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(st.st_ino, before) << "root can give the new file away: it is renamed in";
  EXPECT_EQ(Entries(), QStringList{"theirs.bas"});
}

// A user who may write another's file but not give a new one away writes it
// in place: the owner stays.
TEST_F(SaveKeepsTest, AFileOfAnotherOwnerIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user to write";
  const std::string path = Put("shared.bas", "' shared\n");
  ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const ino_t before = Stat(path).st_ino;
  Open(path);
  Type("x");
  {
    AsNobody user;
    ASSERT_TRUE(user.Ok());
    Key(Qt::Key_S, Qt::ControlModifier);
  }
  EXPECT_TRUE(shown.empty()) << shown[0].toStdString();
  EXPECT_EQ(Get(path), "x' shared\n");
  const struct stat st = Stat(path);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_ino, before);
  EXPECT_EQ(Entries(), QStringList{"shared.bas"});
}

TEST_F(SaveKeepsTest, AFileWithASecondHardLinkKeepsIt) {
  const std::string path = Put("prog.bas", "' old text that is longer than the new\n");
  const std::string other = PathOf("link.bas");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  Open(path);
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("' new");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(path), "' new\n");
  EXPECT_EQ(Get(other), "' new\n");
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_EQ(Stat(path).st_ino, Stat(other).st_ino);
  EXPECT_EQ(Entries(), (QStringList{"link.bas", "prog.bas"}));
  // The next save finds it the same file.
  Type("x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(other), "' newx\n");
}

// Killed at any moment of an in-place save, the file has its old text or its
// new one; or, cut short, the backup has the whole old text, and the next
// save says so instead of writing over it.
TEST_F(SaveKeepsTest, AnInPlaceSaveKilledAnywhereLeavesTheOldOrTheNewText) {
  const std::string path = Put("linked.bas", "");
  ASSERT_EQ(::link(path.c_str(), PathOf("other.bas").c_str()), 0);
  const std::string texts[2] = {std::string(3 << 20, 'a'), std::string(2 << 20, 'b')};
  const std::string backup = PathOf(".linked.bas.tidybas-old");
  QtFiles files(nullptr);
  int cut = 0;
  kill_harness::KillWhileWriting(
      100, std::chrono::milliseconds(60),
      [&](int round) {
        std::string error;
        platform::FileStamp stamp;
        files.Write(path, texts[round % 2], error, stamp);
      },
      [&] {
        const std::string now = Get(path), kept = Get(backup);
        const bool whole = now.empty() || now == texts[0] || now == texts[1];
        if (!whole) {
          ++cut;
          EXPECT_TRUE(kept == texts[0] || kept == texts[1] || kept.empty())
              << "the backup holds " << kept.size() << " bytes";
          std::string error;
          platform::FileStamp stamp;
          EXPECT_FALSE(files.Write(path, "x", error, stamp));
          EXPECT_NE(error.find("tidybas-old"), std::string::npos) << error;
          // The user puts the old text back, so that the next round starts whole.
          QFile file(QString::fromStdString(path));
          ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
          file.write(kept.data(), static_cast<qint64>(kept.size()));
        }
        QFile::remove(QString::fromStdString(backup));
      });
  std::cout << cut << " of 100 kills cut the new text short\n";
}

// What a save cut short leaves: the old text in the backup, which the next
// save does not write over, and the file's other name still joined to it.
TEST_F(SaveKeepsTest, ABackupLeftByASaveCutShortIsNotWrittenOver) {
  const std::string path = Put("linked.bas", "' half");
  ASSERT_EQ(::link(path.c_str(), PathOf("other.bas").c_str()), 0);
  Put(".linked.bas.tidybas-old", "' the whole old text\n");
  Open(path);
  Type("x");
  Press("OK");
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(".linked.bas.tidybas-old")) << shown[0].toStdString();
  EXPECT_EQ(Get(PathOf(".linked.bas.tidybas-old")), "' the whole old text\n");
  EXPECT_EQ(Get(path), "' half");
  EXPECT_EQ(Caption(), "*linked.bas - Form1");
}

}  // namespace
