#pragma once
// Files on disk and the dialogs around them, on Qt and POSIX.
#include <QWidget>

#include "core/background_files.h"
#include "platform/platform.h"

class QtFiles : public platform::Files {
 public:
  // window owns the dialogs; reading and writing need none.
  explicit QtFiles(QWidget* window);

  bool Read(const std::string& path, std::string& bytes, std::string& error,
            platform::FileStamp& stamp, const platform::Progress& progress = {}) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error,
             platform::FileStamp& stamp, const platform::Progress& progress = {}) override;
  platform::FileStamp Stamp(const std::string& path) override;
  bool ReadOnly(const std::string& path) override;
  std::string StateFolder() override;
  std::vector<std::string> List(const std::string& folder) override;
  void WriteInBackground(const std::string& path, std::string bytes) override;
  void RemoveInBackground(const std::string& path) override;
  int64_t ProcessId() override;
  bool ProcessRunning(int64_t id) override;
  // What the background writes do: the file written whole, only the user may
  // read it; 0 or the system's error number.
  static int WriteWhole(const std::string& path, const std::string& bytes);
  // Until every write and removal asked for has been done.
  void WaitForBackground() { background_.Wait(); }
  std::string AskOpenPath(const std::string& current) override;
  std::string AskSavePath(const std::string& suggested) override;
  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, const std::vector<Answer>& answers) override;

 private:
  QWidget* window_;
  BackgroundFiles background_;
};
