#pragma once
// Files on disk and the dialogs around them, on the Windows calls; UTF-8
// paths become UTF-16 here.
#include "platform/platform.h"
#include "platform/win32/win.h"

class Win32Files : public platform::Files {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  bool Read(const std::string& path, std::string& bytes, std::string& error) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;
  std::string AskOpenPath(const std::string& current) override;
  std::string AskSavePath(const std::string& suggested) override;
  void ShowMessage(const std::string& text) override;
  Answer AskSaveChanges(const std::string& text) override;
  Answer AskLossySave(const std::string& text) override;

 private:
  HWND owner_ = nullptr;
};
