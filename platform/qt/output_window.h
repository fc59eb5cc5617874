#pragma once
// The "Output" window on Qt: the program F5 runs, under QProcess, and what
// it prints, with a line box for its input.
#include <QAbstractListModel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "platform/platform.h"

class frmMain;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The session's kept lines, then the text still waiting for its line break.
class OutputModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  void Attach(frmMain* form) { form_ = form; }
  void Reload();                  // the session's output changed
  size_t IndexOf(int row) const;  // the output line a row shows
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  frmMain* form_ = nullptr;
};

class QtOutputWindow : public QWidget, public platform::Runner {
 public:
  explicit QtOutputWindow(QWidget* owner);
  ~QtOutputWindow() override;
  void Attach(frmMain* form);

  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             std::string& error) override;
  bool Running() override;
  void Stop() override;
  void Write(const std::string& bytes) override;
  void CloseInput() override;
  void Refresh() override;
  bool AskRestart() override;

  // For the tests: the widgets a user works with.
  QListView& Lines() { return *Build().lines_; }
  QLineEdit& Input() { return *Build().input_; }
  QLabel& Status() { return *Build().status_; }
  QPushButton& StopButton() { return *Build().stop_; }
  OutputModel& Model() { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QtOutputWindow& Build();  // the widgets inside, made when first needed
  void Sync();              // shows what changed since the last time, at most every few ms
  void Activate(const QModelIndex& index);

  frmMain* form_ = nullptr;
  QProcess* process_ = nullptr;
  OutputModel model_;
  QListView* lines_ = nullptr;
  QLineEdit* input_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTimer sync_;
};
