#include "platform/qt/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/document_file.h"
#include "core/save_temp.h"

namespace {

std::string Reason(int err) {
  return std::strerror(err);
}

// A long read or write is done in steps this long, each told to its progress.
constexpr size_t kStep = size_t{8} << 20;

// Retries what a signal interrupted.
bool WriteAll(int fd, std::string_view bytes, const platform::Progress& progress = {}) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kStep));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // no progress and no reason: give up rather than spin
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
    if (progress) progress(static_cast<double>(done) / static_cast<double>(bytes.size()));
  }
  return true;
}

// Removes what saves of this target left when they were killed half-way: the
// plain files named as its temporaries, never a link, a folder or another name.
void RemoveStaleTemps(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (savetemp::IsTempOf(entry->d_name, name) &&
        ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(fd, entry->d_name, 0);  // a link put there since is removed, not followed
  }
  ::closedir(dir);
}

platform::FileStamp StampOf(const struct stat& st) {
  return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<uint64_t>(st.st_size)};
}

// Makes a rename or an unlink in the folder reach the disk; the file is
// saved whether or not this succeeds.
void SyncFolder(const std::string& folder) {
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// The whole of what in holds, from its start, written to out from its start.
bool CopyAll(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)))) return false;
  }
}

// The text in a new temporary beside the target, flushed, then renamed over
// it: at every moment the name holds the old text or the new. The temporary
// takes the mode and, with owner, the owner and group of the target; EPERM
// when the owner cannot be given, before anything is written. 0 or errno.
int ReplaceByRename(const std::string& folder, const std::string& name, const std::string& bytes,
                    mode_t mode, const struct stat* owner, struct stat& written,
                    const platform::Progress& progress = {}) {
  std::string temp = folder + savetemp::Pattern(name);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (owner && ::fchown(fd, owner->st_uid, owner->st_gid) != 0)
    err = errno;
  else if (!WriteAll(fd, bytes, progress) || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0 ||
           ::fstat(fd, &written) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), (folder + name).c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  SyncFolder(folder);
  return 0;
}

// Over the file itself, so that its other names and its owner stay: the old
// text goes to the backup first and is safe on disk before the file is
// touched; the backup goes once the new text is. A crash between leaves the
// old text in the backup, which the next save will not write over. Empty, or
// the reason it failed, with the file as it was.
std::string WriteInPlace(const std::string& folder, const std::string& name,
                         const std::string& bytes, struct stat& written,
                         const platform::Progress& progress) {
  const std::string target = folder + name, backup = folder + savetemp::BackupName(name);
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  const int old = ::open(backup.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (old < 0) {
    const int err = errno;
    ::close(fd);
    if (err == EEXIST)
      return "a save cut short earlier left the file's old text in \u201C" + backup +
             "\u201D; look at it, then move it away";
    return Reason(err);
  }
  int err = 0;
  if (!CopyAll(fd, old) || ::fsync(old) != 0) err = errno;
  if (err == 0) SyncFolder(folder);
  // Then the new text from the start, the old one's rest cut off.
  bool restore = false;
  if (err == 0 && !(::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, progress) &&
                    ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0 &&
                    ::fstat(fd, &written) == 0)) {
    err = errno;
    restore = true;
  }
  // A write that failed half-way gets the old text back from the backup.
  const bool restored = restore && ::lseek(old, 0, SEEK_SET) == 0 &&
                        ::lseek(fd, 0, SEEK_SET) == 0 && ::ftruncate(fd, 0) == 0 &&
                        CopyAll(old, fd) && ::fsync(fd) == 0;
  ::close(fd);
  ::close(old);
  if (!restore || restored) {
    ::unlink(backup.c_str());
    SyncFolder(folder);
  }
  if (err == 0) return "";
  if (restore && !restored) return Reason(err) + "; the old text is in \u201C" + backup + "\u201D";
  return Reason(err);
}

QString Title() {
  return QGuiApplication::applicationDisplayName();
}

const QStringList& Filters() {
  static const QStringList filters = [] {
    QStringList list;
    for (const docfile::FileFilter& f : docfile::kFilters)
      list << QStringLiteral("%1 (%2)").arg(QLatin1String(f.name), QLatin1String(f.patterns));
    return list;
  }();
  return filters;
}

std::string PathOf(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

}  // namespace

QtFiles::QtFiles(QWidget* window)
    : window_(window),
      background_(
          [](const std::string& path, const std::string& bytes) { WriteWhole(path, bytes); },
          [](const std::string& path) { ::unlink(path.c_str()); }) {}

bool QtFiles::Read(const std::string& path, std::string& bytes, std::string& error,
                   platform::FileStamp& stamp, const platform::Progress& progress) {
  // Not blocking, so that a named pipe cannot hang the editor at open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = Reason(errno);
  } else if (S_ISDIR(st.st_mode)) {
    ok = false;
    error = Reason(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    // A device or a pipe may never end.
    ok = false;
    error = "it is not a regular file";
  } else if (error = docfile::SizeError(static_cast<uint64_t>(st.st_size)); !error.empty()) {
    ok = false;  // refused before a byte is held
  }
  if (ok) {
    stamp = StampOf(st);  // taken first: a change while reading shows as one later
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, std::min(bytes.size() - done, kStep));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        error = Reason(errno);
        break;
      }
      if (n == 0) break;  // the file shrank while it was read
      done += static_cast<size_t>(n);
      if (progress) progress(static_cast<double>(done) / static_cast<double>(bytes.size()));
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool QtFiles::Write(const std::string& path, const std::string& bytes, std::string& error,
                    platform::FileStamp& stamp, const platform::Progress& progress) {
  // Through a symbolic link the file it names is replaced; the link stays.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    error = Reason(EISDIR);
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);  // a new file gets what any new file gets
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const size_t slash = target.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = start == 0 ? "./" : target.substr(0, start);
  const std::string name = target.substr(start);
  RemoveStaleTemps(folder, name);
  struct stat written {};
  // A rename would leave the file's other names with the old text, and a new
  // file belongs to whoever saves it: such files are written over in place.
  int err = exists && st.st_nlink > 1 ? EMLINK
                                      : ReplaceByRename(folder, name, bytes, mode,
                                                        exists ? &st : nullptr, written, progress);
  if (err == EMLINK || err == EPERM) {
    error = WriteInPlace(folder, name, bytes, written, progress);
    if (!error.empty()) return false;
  } else if (err != 0) {
    error = Reason(err);
    return false;
  }
  stamp = StampOf(written);
  return true;
}

bool QtFiles::ReadOnly(const std::string& path) {
  // The effective user's rights, as an open for writing would find them: to
  // root, whom modes do not stop, only a read-only file system is.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EROFS || errno == EPERM);
}

platform::FileStamp QtFiles::Stamp(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? StampOf(st) : platform::FileStamp{};
}

std::string QtFiles::StateFolder() {
  // The XDG base directory rules: a relative XDG_STATE_HOME counts as unset.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/tidybas/";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/state/tidybas/";
}

std::vector<std::string> QtFiles::List(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

int QtFiles::WriteWhole(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
  // The folders on the way, as the XDG rules ask: only the user's.
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
    ::mkdir(folder.substr(0, at).c_str(), 0700);
  RemoveStaleTemps(folder, name);
  struct stat written {};
  return ReplaceByRename(folder, name, bytes, 0600, nullptr, written);
}

void QtFiles::WriteInBackground(const std::string& path, std::string bytes) {
  background_.Write(path, std::move(bytes));
}

void QtFiles::RemoveInBackground(const std::string& path) {
  background_.Remove(path);
}

int64_t QtFiles::ProcessId() {
  return ::getpid();
}

bool QtFiles::ProcessRunning(int64_t id) {
  // A process of another user may not be signalled, but it is there.
  if (id <= 0 || (::kill(static_cast<pid_t>(id), 0) != 0 && errno != EPERM)) return false;
  // A killed one that its parent has not yet waited for is there too, but ended.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype name = line.lastIndexOf(')');  // the name in parentheses may hold anything
  return name < 0 || line.mid(name + 2, 1) != "Z";
}

std::string QtFiles::AskOpenPath(const std::string& current) {
  QFileDialog dialog(window_, QStringLiteral("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(Filters());
  if (!current.empty())
    dialog.setDirectory(QFileInfo(QString::fromStdString(current)).absolutePath());
  return dialog.exec() == QDialog::Accepted ? PathOf(dialog) : std::string();
}

std::string QtFiles::AskSavePath(const std::string& suggested) {
  QFileDialog dialog(window_, QStringLiteral("Save As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(Filters());
  if (!suggested.empty()) {
    const QFileInfo file(QString::fromStdString(suggested));
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
  }
  return dialog.exec() == QDialog::Accepted ? PathOf(dialog) : std::string();
}

void QtFiles::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, Title(), QString::fromStdString(text), QMessageBox::Ok,
                  window_);
  box.exec();
}

platform::Files::Answer QtFiles::Ask(const std::string& text, const std::vector<Answer>& answers) {
  QMessageBox box(QMessageBox::Question, Title(), QString::fromStdString(text),
                  QMessageBox::NoButton, window_);
  std::vector<QAbstractButton*> buttons;
  for (const Answer a : answers) {
    const QString label = QString::fromUtf8(docfile::Label(a).data(),
                                            static_cast<qsizetype>(docfile::Label(a).size()));
    buttons.push_back(box.addButton(
        label, a == Answer::Cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
  }
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  const auto cancel = std::find(answers.begin(), answers.end(), Answer::Cancel);
  box.setEscapeButton(cancel != answers.end() ? buttons[cancel - answers.begin()] : buttons.back());
  box.exec();
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  return chosen == buttons.end() ? answers.back() : answers[chosen - buttons.begin()];
}
