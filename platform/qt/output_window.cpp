#include "platform/qt/output_window.h"

#include <signal.h>
#include <unistd.h>

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/frm_main.h"
#include "runner/run_session.h"

namespace {

// A shown program's output is refreshed this often at most, so that a
// program printing without end leaves the editor time for its keys.
constexpr int kSyncInterval = 40;

// A C program's standard output into a pipe waits in its buffer until that
// fills: bwbasic would show nothing before its INPUT prompts. coreutils'
// stdbuf library, where installed, makes it write at once.
void Unbuffered(QProcess& process) {
  for (const char* lib :
       {"/usr/libexec/coreutils/libstdbuf.so", "/usr/lib/coreutils/libstdbuf.so"}) {
    if (!QFileInfo(QString::fromLatin1(lib)).isFile()) continue;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty()
                                                 ? QString::fromLatin1(lib)
                                                 : QString::fromLatin1(lib) + ' ' + preload);
    env.insert(QStringLiteral("_STDBUF_O"), QStringLiteral("0"));
    process.setProcessEnvironment(env);
    return;
  }
}

QString FromProgram(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// --- the lines ---

void OutputModel::Reload() {
  beginResetModel();
  endResetModel();
}

size_t OutputModel::IndexOf(int row) const {
  return form_->RunSession->output.First() + static_cast<size_t>(row);
}

int OutputModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !form_ || !form_->RunSession) return 0;
  const run::OutputBuffer& out = form_->RunSession->output;
  return static_cast<int>(out.End() - out.First()) + (out.Partial().empty() ? 0 : 1);
}

QVariant OutputModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !form_ || !form_->RunSession) return {};
  const run::Session& s = *form_->RunSession;
  const size_t i = IndexOf(index.row());
  const bool partial = i >= s.output.End();
  const bool link = !partial && s.Target(i) >= 0;
  switch (role) {
    case Qt::DisplayRole:
      return FromProgram(partial ? s.output.Partial() : s.output.Line(i));
    case Qt::ForegroundRole:
      return link ? QVariant(QColor(0, 0, 204)) : QVariant();
    case Qt::FontRole: {
      if (!link) return {};
      QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      font.setUnderline(true);
      return font;
    }
    case Qt::ToolTipRole:
      return link ? QVariant(QStringLiteral("Go to line %1").arg(s.Target(i))) : QVariant();
  }
  return {};
}

// --- the window ---

QtOutputWindow::QtOutputWindow(QWidget* owner) : QWidget(owner, Qt::Window), model_(this) {
  setWindowTitle(QStringLiteral("Output"));
  // The editor keeps the keyboard: the user goes on typing while it runs.
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(640, 360);
  sync_.setSingleShot(true);
  sync_.setInterval(kSyncInterval);
  connect(&sync_, &QTimer::timeout, this, &QtOutputWindow::Sync);
}

// Made when a program first runs: most sessions never run one, and the line
// box alone would load the desktop's font at every start.
QtOutputWindow& QtOutputWindow::Build() {
  if (lines_) return *this;
  lines_ = new QListView(this);
  input_ = new QLineEdit(this);
  status_ = new QLabel(this);
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  lines_->setModel(&model_);
  lines_->setUniformItemSizes(true);
  lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  input_->setPlaceholderText(QStringLiteral("Input for the program; Enter sends the line"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lines_, 1);
  layout->addWidget(input_);
  layout->addLayout(bottom);

  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(input_, &QLineEdit::returnPressed, this, [this] {
    const QString line = input_->text();
    input_->clear();
    if (form_) form_->RunInput(line.toStdString());
  });
  // A click, or Enter on the chosen line.
  connect(lines_, &QListView::clicked, this, &QtOutputWindow::Activate);
  connect(lines_, &QListView::activated, this, &QtOutputWindow::Activate);
  return *this;
}

QtOutputWindow::~QtOutputWindow() {
  if (Running()) {
    // Quietly: the window is going, nothing may call into the form now.
    process_->disconnect();
    Stop();
  }
}

void QtOutputWindow::Attach(frmMain* form) {
  form_ = form;
  model_.Attach(form);
}

bool QtOutputWindow::Start(const std::vector<std::string>& argv, const std::string& dir,
                           std::string& error) {
  if (Running()) Stop();
  delete process_;
  process_ = new QProcess(this);
  // Both streams in the order the program wrote them.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setWorkingDirectory(QString::fromStdString(dir));
  // A group of its own, so that Stop ends whatever the interpreter started.
  process_->setChildProcessModifier([] { ::setpgid(0, 0); });
  Unbuffered(*process_);
  QStringList args;
  for (size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  process_->setProgram(QString::fromStdString(argv[0]));
  process_->setArguments(args);
  connect(process_, &QProcess::readyRead, this, [this] {
    const QByteArray bytes = process_->readAll();
    form_->RunOutput(bytes.toStdString());
  });
  connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    const QByteArray rest = process_->readAll();
    if (!rest.isEmpty()) form_->RunOutput(rest.toStdString());
    form_->RunFinished(code, status == QProcess::CrashExit);
  });
  process_->start();
  if (!process_->waitForStarted()) {
    error = process_->errorString().toStdString();
    delete process_;
    process_ = nullptr;
    return false;
  }
  Build();
  input_->clear();
  Sync();
  show();
  raise();
  return true;
}

bool QtOutputWindow::Running() {
  return process_ && process_->state() != QProcess::NotRunning;
}

void QtOutputWindow::Stop() {
  if (!Running()) return;
  const qint64 pid = process_->processId();
  if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
  process_->waitForFinished(2000);
}

void QtOutputWindow::Write(const std::string& bytes) {
  if (Running()) process_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtOutputWindow::CloseInput() {
  if (Running()) process_->closeWriteChannel();
}

void QtOutputWindow::Refresh() {
  if (!sync_.isActive()) sync_.start();
}

bool QtOutputWindow::AskRestart() {
  return QMessageBox::question(this, QStringLiteral("Run"),
                               QStringLiteral("The program is still running. Stop it and run it "
                                              "again?")) == QMessageBox::Yes;
}

void QtOutputWindow::Sync() {
  Build();
  QScrollBar* bar = lines_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  const QModelIndex current = lines_->currentIndex();
  const size_t currentLine = current.isValid() ? model_.IndexOf(current.row()) : 0;
  model_.Reload();
  // The chosen line stays chosen while lines come and the oldest go.
  if (current.isValid() && form_->RunSession) {
    const run::OutputBuffer& out = form_->RunSession->output;
    if (currentLine >= out.First() && currentLine < out.End())
      lines_->setCurrentIndex(model_.index(static_cast<int>(currentLine - out.First())));
  }
  if (atEnd) lines_->scrollToBottom();
  const bool running = Running();
  status_->setText(form_->RunSession ? FromProgram(form_->RunSession->status) : QString());
  stop_->setEnabled(running);
  input_->setEnabled(running);
}

// Keys the line box and the lines leave to their window.
void QtOutputWindow::keyPressEvent(QKeyEvent* e) {
  const bool ctrlBreak = (e->modifiers() & Qt::ControlModifier) &&
                         (e->key() == Qt::Key_Pause || e->key() == Qt::Key_Cancel);
  if (e->key() == Qt::Key_Escape || ctrlBreak) {
    Stop();
  } else if (e->key() == Qt::Key_F5) {
    if (form_) form_->RunProgram();  // as in the editor: asks, then runs it again
  } else {
    return QWidget::keyPressEvent(e);
  }
  e->accept();
}

void QtOutputWindow::Activate(const QModelIndex& index) {
  if (!index.isValid() || !form_->RunSession) return;
  form_->RunLink(model_.IndexOf(index.row()));
  if (QWidget* main = parentWidget()) main->activateWindow();
}
