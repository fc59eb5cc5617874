#pragma once
// Files on disk and the dialogs around them, on Qt and POSIX.
#include <QWidget>

#include "platform/platform.h"

class QtFiles : public platform::Files {
 public:
  // window owns the dialogs; reading and writing need none.
  explicit QtFiles(QWidget* window) : window_(window) {}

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
  QWidget* window_;
};
