#include "platform/qt/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "core/frm_main.h"
#include "platform/qt/accessible.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/list_box.h"
#include "platform/qt/window_icon.h"

namespace {

// Canvas windows by handle, so that the default procedure finds its widget.
std::map<int32_t, CanvasWidget*>& Canvases() {
  static std::map<int32_t, CanvasWidget*> canvases;
  return canvases;
}

int16_t ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int16_t HeldButtons(Qt::MouseButtons b) {
  return static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                              (b & Qt::MiddleButton ? 4 : 0));
}

int16_t ShiftCode(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

// The left and right keys behind Shift, Ctrl and Alt, and the Qt modifier
// that reports them.
struct ModifierKeys {
  int vk, left, right;
  Qt::KeyboardModifier flag;
};
constexpr ModifierKeys kModifiers[] = {
    {16, 160, 161, Qt::ShiftModifier},
    {17, 162, 163, Qt::ControlModifier},
    {18, 164, 165, Qt::AltModifier},
};

// X11 key symbols of the right-hand modifiers and of AltGr.
constexpr quint32 kShiftR = 0xFFE2, kControlR = 0xFFE4, kAltR = 0xFFEA, kLevel3 = 0xFE03;

// Which side's virtual key a modifier key event is; 0 for other keys.
int SideKey(const QKeyEvent& e) {
  const quint32 sym = e.nativeVirtualKey();
  switch (e.key()) {
    case Qt::Key_Shift:
      return sym == kShiftR ? 161 : 160;
    case Qt::Key_Control:
      return sym == kControlR ? 163 : 162;
    case Qt::Key_Alt:
      return sym == kAltR || sym == kLevel3 ? 165 : 164;
    case Qt::Key_AltGr:
      return 165;
    default:
      return 0;
  }
}

bool IsWindowOf(QObject* window, QObject* widget) {
  return window->isWindowType() && widget->isWidgetType() &&
         static_cast<QWidget*>(widget)->window()->windowHandle() == window;
}

bool IsParentOf(QObject* parent, QObject* child) {
  return child->isWidgetType() && static_cast<QWidget*>(child)->parentWidget() == parent;
}

// The first local file of a drag; empty when it carries none.
QString DroppedFile(const QMimeData* data) {
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return QString();
}

}  // namespace

// --- the canvas ---

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
  static int32_t nextHandle = 0x1000;
  handle_ = nextHandle++;
  Canvases()[handle_] = this;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // the pointer shape follows every move
  // Every pixel is the canvas image's: Qt need not paint the window beneath
  // first, which at 4K costs as much as showing the image itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Qt composes dead keys only for widgets that take input-method text.
  setAttribute(Qt::WA_InputMethodEnabled);
  accessible::Install();
}

CanvasWidget::~CanvasWidget() {
  Canvases().erase(handle_);
}

platform::WndProc CanvasWidget::SetWndProc(platform::WndProc proc) {
  std::swap(proc_, proc);
  return proc;
}

int32_t CanvasWidget::DefaultProc(int32_t hwnd, uint32_t msg, int32_t, int32_t) {
  const auto at = Canvases().find(hwnd);
  if (at == Canvases().end()) return 0;
  CanvasWidget* c = at->second;
  // The wheel passed on goes on to the widget's parent, once for both directions.
  if ((msg == platform::WM_MOUSEWHEEL || msg == platform::WM_MOUSEHWHEEL) && c->wheel_) {
    c->QWidget::wheelEvent(c->wheel_);
    c->wheel_ = nullptr;
  }
  return 0;
}

bool CanvasWidget::event(QEvent* e) {
  // Every key is the editor's: no shortcut of any menu may take it first.
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (!form_) return;
  Surface& pc = form_->pc;
  if (pc.Width() == 0 || pc.Height() == 0) return;
  // The canvas's own pixels, shown without a copy, only as far as asked for.
  const QImage image(reinterpret_cast<const uchar*>(pc.Bits()), pc.Width(), pc.Height(),
                     pc.Width() * 4, QImage::Format_RGB32);
  QPainter painter(this);
  for (const QRect& r : e->region()) {
    const QRect part = r & image.rect();
    painter.drawImage(part.topLeft(), image, part);
  }
}

QRegion CanvasWidget::TakeDamage() {
  if (!form_) return QRegion(rect());
  QRegion damage;
  for (const Surface::Box& b : form_->pc.TakeDamage())
    damage += QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
  return damage;
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  if (!form_) return;
  if (held_) {
    resized_ = true;
    return;
  }
  form_->pc.Resize(width(), height());
  form_->pc_Resize();
}

void CanvasWidget::Hold(bool held) {
  held_ = held;
  if (!held && std::exchange(resized_, false)) resizeEvent(nullptr);
}

void CanvasWidget::keyPressEvent(QKeyEvent* e) {
  int16_t code = qtkeys::CharacterCode(*e);
  if (form_ && code >= 0) form_->pc_KeyPress(code);
}

void CanvasWidget::inputMethodEvent(QInputMethodEvent* e) {
  // Only finished text counts; the canvas shows no text still being composed.
  e->accept();
  for (int16_t code : qtkeys::TextCodes(e->commitString()))
    if (form_) form_->pc_KeyPress(code);
}

QVariant CanvasWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // A compose window belongs next to the caret.
  if (query == Qt::ImCursorRectangle && form_)
    return QRect(form_->CaretPxX, form_->CaretPxY, 1, form_->LineHeight);
  return QWidget::inputMethodQuery(query);
}

void CanvasWidget::SendMouse(void (frmMain::*handler)(int16_t, int16_t, float, float),
                             int16_t button, const QMouseEvent& e) {
  if (!form_) return;
  const QPointF p = e.position();
  (form_->*handler)(button, ShiftCode(e.modifiers()), static_cast<float>(p.x()),
                    static_cast<float>(p.y()));
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
  if (const int16_t button = ButtonCode(e->button())) SendMouse(&frmMain::pc_MouseDown, button, *e);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a left double-click is the double-click itself.
  if (e->button() != Qt::LeftButton) return mousePressEvent(e);
  if (form_) form_->pc_DblClick();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
  // Moves without a button count too: the pointer shape follows them.
  SendMouse(&frmMain::pc_MouseMove, HeldButtons(e->buttons()), *e);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (const int16_t button = ButtonCode(e->button())) SendMouse(&frmMain::pc_MouseUp, button, *e);
}

void CanvasWidget::wheelEvent(QWheelEvent* e) {
  // Qt turns Alt+wheel into a horizontal turn; for the canvas it is the wheel.
  const bool alt = e->modifiers() & Qt::AltModifier;
  int delta = e->angleDelta().y();
  if (delta == 0 && alt) delta = e->angleDelta().x();
  // A tilt or sideways swipe is the sideways wheel, whose delta counts to the
  // right where Qt's counts to the left.
  const int sideways = alt ? 0 : -e->angleDelta().x();
  if (delta == 0 && sideways == 0) return QWidget::wheelEvent(e);  // a touchpad phase
  e->accept();
  wheel_ = e;
  if (delta != 0) SendWheel(platform::WM_MOUSEWHEEL, delta, *e);
  if (sideways != 0) SendWheel(platform::WM_MOUSEHWHEEL, sideways, *e);
  wheel_ = nullptr;
}

// A wheel message with this delta and the event's keys and position.
void CanvasWidget::SendWheel(uint32_t msg, int delta, const QWheelEvent& e) {
  const Qt::MouseButtons b = e.buttons();
  const Qt::KeyboardModifiers m = e.modifiers();
  const uint32_t keys = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                        (m & Qt::ShiftModifier ? 4 : 0) | (m & Qt::ControlModifier ? 8 : 0) |
                        (b & Qt::MiddleButton ? 16 : 0) | (b & Qt::XButton1 ? 32 : 0) |
                        (b & Qt::XButton2 ? 64 : 0);
  const auto high = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(delta, -32768, 32767)));
  const auto wParam = static_cast<int32_t>(uint32_t{high} << 16 | keys);
  const QPoint g = e.globalPosition().toPoint();
  const auto lParam = static_cast<int32_t>(static_cast<uint32_t>(g.y() & 0xFFFF) << 16 |
                                           static_cast<uint32_t>(g.x() & 0xFFFF));
  proc_(handle_, msg, wParam, lParam);
}

// --- the services ---

QtHost::QtHost(QWidget& window, CanvasWidget& canvas, QTimer& timer, const QtPopupMenu& menu)
    : window_(window), canvas_(canvas), timer_(timer), menu_(menu) {
  clock_.start();
  recovery_.setSingleShot(true);
}

void QtHost::SetCaption(const std::string& text) {
  window_.setWindowTitle(QString::fromStdString(text));
}

void QtHost::CloseWindow() {
  window_.close();
}

void QtHost::MoveCanvas(int x, int y, int w, int h) {
  // The canvas paints every pixel of itself, so Qt paints nothing behind it;
  // what it gives up when it shrinks or moves the window must paint again.
  const QRegion before(canvas_.geometry());
  canvas_.setGeometry(x, y, w, h);
  window_.update(before - QRegion(canvas_.geometry()));
}

void QtHost::RefreshCanvas() {
  if (const QRegion part = canvas_.TakeDamage(); !part.isEmpty()) canvas_.repaint(part);
}

void QtHost::UpdateCanvas() {
  if (const QRegion part = canvas_.TakeDamage(); !part.isEmpty()) canvas_.update(part);
}

void QtHost::SetPointer(platform::Pointer shape) {
  const Qt::CursorShape want =
      shape == platform::Pointer::IBeam ? Qt::IBeamCursor : Qt::ArrowCursor;
  if (canvas_.cursor().shape() != want) canvas_.setCursor(want);
}

void QtHost::SetTimerInterval(int ms) {
  // setInterval restarts a running timer, which would postpone every blink.
  if (timer_.interval() != ms) timer_.setInterval(ms);
}

void QtHost::SetRecoveryTimer(int ms) {
  if (ms > 0)
    recovery_.start(ms);
  else
    recovery_.stop();
}

void QtHost::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  canvas_.Hold(busy);
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtHost::KeepPainting() {
  // Paints, the caption and the pointer go out; keys and clicks wait, and
  // what a close or a drop asks for is refused while the work goes on.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtHost::CanvasHasFocus() {
  // The context menu takes Qt's focus once a key moves through its items;
  // the widget it opened from keeps the focus while it runs, so every key
  // pressed in the menu reaches the navigation keys alike.
  const QWidget* focus = menu_.Running() ? menu_.OpenedFrom() : QApplication::focusWidget();
  return focus == &canvas_;
}

void QtHost::FocusCanvas() {
  canvas_.setFocus(Qt::OtherFocusReason);
}

namespace {

// Marks the editor's own copies: their plain text is the UTF-8 of the
// editor's characters, read back from the bytes rather than through the
// UTF-16 that Qt would decode them to.
const QString kOwnCopy = QStringLiteral("application/x-tidybas-copy");
const QString kPlainText = QStringLiteral("text/plain");

// A copy made here keeps the editor's own text (CR LF between lines,
// Windows-1252), which a paste here takes as it is while the clipboard is
// still this one; the UTF-8 plain text is made only when it is asked for
// (by another program, or by Qt for one), and then once.
class OwnCopy final : public QMimeData {
 public:
  explicit OwnCopy(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  QStringList formats() const override { return {kPlainText, kOwnCopy}; }

 protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    if (format == kOwnCopy) return QByteArray();
    if (format != kPlainText) return {};
    if (!utf8_) utf8_ = cp1252::ToClipboard(text_);
    return *utf8_;
  }

 private:
  std::string text_;
  mutable std::optional<QByteArray> utf8_;
};

}  // namespace

platform::Clip QtHost::ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  // While the clipboard is still ours, Qt hands back the object it was
  // given; it deletes it once the clipboard changes, so nothing of it is kept.
  if (const auto* own = dynamic_cast<const OwnCopy*>(data)) return {own->Text()};
  // Another editor's copy, and any other text, end their lines with LF (or
  // CR LF): cut as they stand.
  if (data && data->hasFormat(kOwnCopy)) {
    const QByteArray utf8 = data->data(kPlainText);
    return {cp1252::FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))),
            true};
  }
  return {cp1252::FromUnicode(clipboard->text()), true};
}

void QtHost::ClearClipboard() {
  QGuiApplication::clipboard()->clear();
}

void QtHost::SetClipboardText(std::string text) {
  // Plain text as UTF-8 bytes when asked for: Qt hands other programs UTF-8
  // anyway, and this saves building the UTF-16 of it.
  QGuiApplication::clipboard()->setMimeData(new OwnCopy(std::move(text)));
}

void QtHost::SetPrimarySelection(std::string text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  clipboard->setMimeData(new OwnCopy(std::move(text)), QClipboard::Selection);
}

int16_t QtHost::GetKeyState(int vk) {
  return vk >= 0 && vk < 256 && down_[vk] ? int16_t(-128) : int16_t(0);
}

int16_t QtHost::GetAsyncKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  const int state = (down_[vk] ? 0x8000 : 0) | (pressed_[vk] ? 1 : 0);
  pressed_[vk] = false;
  return static_cast<int16_t>(state);
}

double QtHost::Clock() {
  // Seconds of the monotonic clock itself, not of this program's life.
  return static_cast<double>(clock_.msecsSinceReference()) / 1e3 +
         static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

platform::HookHandle QtHost::SetWindowsHookEx(platform::HookProc proc) {
  if (!proc || hook_) return 0;
  hook_ = proc;
  qApp->installEventFilter(this);
  return 1;
}

int32_t QtHost::CallNextHookEx(platform::HookHandle, int32_t, int32_t, int32_t) {
  return 0;  // there is no other hook
}

bool QtHost::UnhookWindowsHookEx(platform::HookHandle hook) {
  if (hook != 1 || !hook_) return false;
  qApp->removeEventFilter(this);
  hook_ = nullptr;
  return true;
}

int32_t QtHost::CanvasHandle() {
  return canvas_.Handle();
}

platform::WndProc QtHost::SetCanvasWndProc(int32_t hwnd, platform::WndProc proc) {
  if (hwnd != canvas_.Handle() || !proc) return nullptr;
  return canvas_.SetWndProc(proc);
}

int32_t QtHost::CallWindowProc(platform::WndProc proc, int32_t hwnd, uint32_t msg, int32_t wParam,
                               int32_t lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

void QtHost::Beep() {
  QApplication::beep();
}

bool QtHost::AskText(const std::string& caption, const std::string& prompt, std::string& text) {
  QInputDialog dialog(&window_);
  dialog.setWindowTitle(QString::fromUtf8(caption));
  dialog.setLabelText(QString::fromUtf8(prompt));
  dialog.setTextValue(QString::fromUtf8(text));
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue().toStdString();
  return true;
}

void QtHost::TextChanged(int32_t y, int32_t removed, int32_t inserted,
                         const std::function<std::string_view(int32_t)>& before) {
  accessible::TextChanged(canvas_, y, removed, inserted, before);
}

void QtHost::CommandDone() {
  accessible::CommandDone(canvas_);
}

bool QtHost::eventFilter(QObject* receiver, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      OnKey(receiver, static_cast<const QKeyEvent&>(*e));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      SyncModifiers(static_cast<const QInputEvent*>(e)->modifiers());
      break;
    default:
      break;
  }
  return false;  // the hook never takes an event away
}

void QtHost::OnKey(QObject* receiver, const QKeyEvent& e) {
  const bool again = &e == lastKey_ && lastReceiver_ &&
                     (IsWindowOf(lastReceiver_, receiver) || IsParentOf(receiver, lastReceiver_));
  lastKey_ = &e;
  lastReceiver_ = receiver;
  // Auto-repeat is a run of presses; the releases Qt puts between them are not real.
  if (again || (e.type() == QEvent::KeyRelease && e.isAutoRepeat())) return;

  const bool press = e.type() == QEvent::KeyPress;
  const int vk = qtkeys::VirtualKey(e);
  const int side = SideKey(e);
  if (side) {
    SetKey(side, press);
    for (const ModifierKeys& m : kModifiers)
      if (m.vk == vk) SetKey(vk, down_[m.left] || down_[m.right]);
  } else {
    // A modifier key's own event may not report it yet; any other key does.
    SyncModifiers(e.modifiers());
    SetKey(vk, press);
  }
  // lParam as the desktop has it: a repeat count of 1, bit 30 for a key that
  // was already down, bit 31 for a release.
  const uint32_t flags = press ? (e.isAutoRepeat() ? 0x40000001u : 1u) : 0xC0000001u;
  if (hook_) hook_(0, vk, static_cast<int32_t>(flags));
  // A menu or a dialog the key opened has seen other keys meanwhile; this
  // event's delivery to the widget that follows must still count as seen.
  lastKey_ = &e;
  lastReceiver_ = receiver;
}

void QtHost::SyncModifiers(Qt::KeyboardModifiers mods) {
  for (const ModifierKeys& m : kModifiers) {
    if (!(mods & m.flag)) {
      SetKey(m.vk, false);
      SetKey(m.left, false);
      SetKey(m.right, false);
    } else if (!down_[m.vk]) {
      SetKey(m.vk, true);
      SetKey(m.left, true);
    }
  }
}

void QtHost::SetKey(int vk, bool down) {
  if (vk <= 0 || vk >= 256) return;
  down_[vk] = down;
  if (down) pressed_[vk] = true;
}

// --- the window ---

MainWindow::MainWindow()
    : canvas_(new CanvasWidget(this)),
      list_(new QtListBox(canvas_)),
      menu_(this, canvas_),
      files_(this),
      output_(new QtOutputWindow(this)),
      host_(*this, *canvas_, timer_, menu_) {
  setWindowTitle(QStringLiteral("Form1"));
  // Application-wide, so the find dialog carries the program's icon as well.
  QApplication::setWindowIcon(WindowIcon());
  resize(817, 432);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);
  setAutoFillBackground(true);
  canvas_->setGeometry(8, 8, 801, 416);
  canvas_->setFocus();
  setAcceptDrops(true);

  form_ = std::make_unique<frmMain>(
      platform::Services{&host_, &font_, list_, &menu_, &find_, &files_, &replace_, output_});
  canvas_->Attach(form_.get());
  list_->Attach(form_.get());
  find_.Attach(form_.get());
  replace_.Attach(form_.get());
  output_->Attach(form_.get());
  timer_.setInterval(500);
  connect(&timer_, &QTimer::timeout, this, [this] { form_->Timer1_Timer(); });
  connect(&host_.RecoveryTimer(), &QTimer::timeout, this, [this] { form_->RecoveryTimer_Timer(); });

  form_->Form_Initialize();
  timer_.start();
}

MainWindow::~MainWindow() {
  timer_.stop();
  host_.RecoveryTimer().stop();
  delete output_;  // ends a program still running, before the form goes
  // The canvas and the list inside it call into the form while they go.
  delete canvas_;
}

void MainWindow::resizeEvent(QResizeEvent*) {
  form_->Form_Resize(width(), height());
}

void MainWindow::OpenArgument(const QString& path) {
  const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
  if (QFileInfo::exists(path)) {
    form_->OpenFile(absolute);
  } else {
    form_->NewFile(absolute);
  }
}

void MainWindow::changeEvent(QEvent* e) {
  // After the activation itself: what the editor then asks is a dialog of its own.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    QTimer::singleShot(0, this, [this] { form_->Form_Activate(); });
  QWidget::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (host_.Busy() || !form_->SaveChanges()) return e->ignore();
  form_->Form_Unload();
  e->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  if (!DroppedFile(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
  const QString path = DroppedFile(e->mimeData());
  if (path.isEmpty() || host_.Busy()) return;
  e->acceptProposedAction();
  // The drag ends first: a question asked inside the drop would hold up
  // the program the file came from.
  QTimer::singleShot(0, this, [this, path] {
    if (!host_.Busy()) form_->OpenFile(path.toStdString());  // not inside a long open or save
  });
}
