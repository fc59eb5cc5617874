#pragma once
// Files on disk and the dialogs around them, on Qt and POSIX.
#include <QWidget>

#include "platform/platform.h"

class QtFiles : public platform::Files {
 public:
  // window owns the dialogs; reading and writing need none.
  explicit QtFiles(QWidget* window) : window_(window) {}

  bool Read(const std::string& path, std::string& bytes, std::string& error) override;
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;
  std::string AskOpenPath(const std::string& current) override;
  std::string AskSavePath(const std::string& suggested) override;
  void ShowMessage(const std::string& text) override;
  Answer AskSaveChanges(const std::string& text) override;
  Answer AskLossySave(const std::string& text) override;

 private:
  QWidget* window_;
};
