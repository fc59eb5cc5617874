#pragma once
// frmFind's and frmReplace's windows: top-level dialogs of their own, created
// on first show, each with a search box, a message line and a row of buttons.
#include <QDialog>
#include <memory>

#include "platform/platform.h"

class frmMain;
class QCheckBox;
class QLabel;
class QLineEdit;

// What both dialogs share. Interface is the platform's FindDialog or
// ReplaceDialog.
template <class Interface>
class QtSearchDialog : public Interface {
 public:
  ~QtSearchDialog() override;
  void Attach(frmMain* form) { form_ = form; }

  bool Loaded() override;
  bool Visible() override;
  void Show() override;
  void Hide() override;
  void Unload() override;
  std::string Text() override;
  void SetText(const std::string& text) override;
  void SetMessage(const std::string& text) override;
  QDialog* Window() { return dialog_.get(); }  // nullptr while unloaded

 protected:
  // The dialog's own controls on a new window: sets text1_ and message_.
  virtual void Build(QDialog& window) = 0;
  // The close box: what the dialog does about it.
  virtual void Closed() = 0;
  void Load();

  frmMain* form_ = nullptr;
  std::unique_ptr<QDialog> dialog_;
  QLineEdit* text1_ = nullptr;
  QLabel* message_ = nullptr;
};

// "Search String", "Find", "Next" (the default button), "Close"; the close
// box unloads it.
class QtFindDialog : public QtSearchDialog<platform::FindDialog> {
 protected:
  void Build(QDialog& window) override;
  void Closed() override;
};

// "Search String", "Replace With", "Match case", then "Find" (the default
// button), "Replace", "Replace All", "Close"; the close box is "Close".
class QtReplaceDialog : public QtSearchDialog<platform::ReplaceDialog> {
 public:
  std::string ReplaceText() override;
  bool MatchCase() override;

 protected:
  void Build(QDialog& window) override;
  void Closed() override;

 private:
  QLineEdit* text2_ = nullptr;
  QCheckBox* check1_ = nullptr;
};
