#pragma once
// Files on disk and the dialogs around them, on the Windows calls; UTF-8
// paths become UTF-16 here.
#include "platform/platform.h"
#include "platform/win32/win.h"

class Win32Files : public platform::Files {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  bool Read(const std::string& path, std::string& bytes, std::string& error,
            platform::FileStamp& stamp) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error,
             platform::FileStamp& stamp) override;
  platform::FileStamp Stamp(const std::string& path) override;
  bool ReadOnly(const std::string& path) override;
  std::string AskOpenPath(const std::string& current) override;
  std::string AskSavePath(const std::string& suggested) override;
  void ShowMessage(const std::string& text) override;
  Answer Ask(const std::string& text, const std::vector<Answer>& answers) override;

 private:
  HWND owner_ = nullptr;
};
