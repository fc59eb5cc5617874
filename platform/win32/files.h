#pragma once
// Files on disk and the dialogs around them, on the Windows calls; UTF-8
// paths become UTF-16 here.
#include "core/background_files.h"
#include "platform/platform.h"
#include "platform/win32/win.h"

class Win32Files : public platform::Files {
 public:
  Win32Files();
  void SetOwner(HWND owner) { owner_ = owner; }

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
  // A file written whole (what a save and a background write do); 0 or the
  // system's error code.
  static DWORD WriteWhole(const std::string& path, const std::string& bytes,
                          platform::FileStamp& stamp, const platform::Progress& progress = {});
  void WaitForBackground() { background_.Wait(); }
  std::string AskOpenPath(const std::string& current) override;
  std::string AskSavePath(const std::string& suggested) override;
  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, const std::vector<Answer>& answers) override;

 private:
  HWND owner_ = nullptr;
  BackgroundFiles background_;
};
