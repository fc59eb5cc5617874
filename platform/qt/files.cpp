#include "platform/qt/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Retries what a signal interrupted.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // no progress and no reason: give up rather than spin
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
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

bool QtFiles::Read(const std::string& path, std::string& bytes, std::string& error,
                   platform::FileStamp& stamp) {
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
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        error = Reason(errno);
        break;
      }
      if (n == 0) break;  // the file shrank while it was read
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool QtFiles::Write(const std::string& path, const std::string& bytes, std::string& error,
                    platform::FileStamp& stamp) {
  // Through a symbolic link the file it names is replaced; the link stays.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = Reason(EISDIR);
      return false;
    }
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);  // a new file gets what any new file gets
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const size_t slash = target.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = start == 0 ? "./" : target.substr(0, start);
  const std::string name = target.substr(start);
  RemoveStaleTemps(folder, name);
  std::string temp = folder + savetemp::Pattern(name);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  struct stat written {};
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0 &&
            ::fstat(fd, &written) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = Reason(err);
    return false;
  }
  stamp = StampOf(written);  // the temporary is the file now
  // The rename itself reaches the disk with the folder; the file is saved
  // whether or not this succeeds.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

platform::FileStamp QtFiles::Stamp(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? StampOf(st) : platform::FileStamp{};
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
