#pragma once
// frmFind's window: a top-level dialog of its own, created on first show.
#include <QDialog>
#include <memory>

#include "platform/platform.h"

class frmMain;
class QLineEdit;

class QtFindDialog : public platform::FindDialog {
 public:
  QtFindDialog() = default;
  ~QtFindDialog() override;
  void Attach(frmMain* form) { form_ = form; }

  bool Loaded() override;
  void Show() override;
  void Hide() override;
  void Unload() override;
  std::string Text() override;
  void SetText(const std::string& text) override;
  QDialog* Window() { return dialog_.get(); }  // nullptr while unloaded

 private:
  void Load();

  frmMain* form_ = nullptr;
  std::unique_ptr<QDialog> dialog_;
  QLineEdit* text1_ = nullptr;
};
