#pragma once
// The main window frmMain on Qt: the window, the canvas widget that shows
// pc's pixels, and the system services the editor asks for.
#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "platform/platform.h"
#include "platform/qt/files.h"
#include "platform/qt/find_dialog.h"
#include "platform/qt/glyph_font.h"
#include "platform/qt/output_window.h"
#include "platform/qt/popup_menu.h"

class frmMain;
class QtListBox;

// pc: shows the canvas image and hands the mouse, the typed characters and
// the wheel to the editor.
class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(QWidget* parent);
  ~CanvasWidget() override;
  void Attach(frmMain* form) { form_ = form; }
  frmMain* Form() const { return form_; }
  // While held, a change of size waits: the document may be half loaded.
  void Hold(bool held);
  // What the editor drew on the canvas image since the last call: the part to show.
  QRegion TakeDamage();

  // The canvas window: its handle and the procedure its wheel messages go
  // through; the first procedure is the widget's own default handling.
  int32_t Handle() const { return handle_; }
  platform::WndProc SetWndProc(platform::WndProc proc);
  static int32_t DefaultProc(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam);

 protected:
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a key here
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // One of the editor's mouse handlers, with Button, Shift and the position.
  void SendMouse(void (frmMain::*handler)(int16_t, int16_t, float, float), int16_t button,
                 const QMouseEvent& e);
  // The wheel message msg to the canvas's procedure, with the event's keys and position.
  void SendWheel(uint32_t msg, int delta, const QWheelEvent& e);

  frmMain* form_ = nullptr;
  bool held_ = false, resized_ = false;
  int32_t handle_;
  platform::WndProc proc_ = &DefaultProc;
  QWheelEvent* wheel_ = nullptr;  // the wheel event being dispatched
};

// The desktop services: caption, canvas placement and refresh, pointer,
// blink timer, focus, clipboard, key state, clock, keyboard hook and the
// canvas window procedure.
class QtHost : public QObject, public platform::Host {
 public:
  QtHost(QWidget& window, CanvasWidget& canvas, QTimer& timer, const QtPopupMenu& menu);

  void SetCaption(const std::string& text) override;
  void CloseWindow() override;
  void MoveCanvas(int x, int y, int w, int h) override;
  void RefreshCanvas() override;
  void UpdateCanvas() override;
  void SetPointer(platform::Pointer shape) override;
  void SetTimerInterval(int ms) override;
  void SetRecoveryTimer(int ms) override;
  void SetBusy(bool busy) override;
  void KeepPainting() override;
  bool Busy() const { return busy_; }
  bool CanvasHasFocus() override;
  void FocusCanvas() override;
  platform::Clip ClipboardText() override;
  void ClearClipboard() override;
  void SetClipboardText(std::string text) override;
  void SetPrimarySelection(std::string text) override;
  int16_t GetKeyState(int vk) override;
  int16_t GetAsyncKeyState(int vk) override;
  double Clock() override;
  platform::HookHandle SetWindowsHookEx(platform::HookProc proc) override;
  int32_t CallNextHookEx(platform::HookHandle hook, int32_t code, int32_t wParam,
                         int32_t lParam) override;
  bool UnhookWindowsHookEx(platform::HookHandle hook) override;
  int32_t CanvasHandle() override;
  platform::WndProc SetCanvasWndProc(int32_t hwnd, platform::WndProc proc) override;
  int32_t CallWindowProc(platform::WndProc proc, int32_t hwnd, uint32_t msg, int32_t wParam,
                         int32_t lParam) override;
  void Beep() override;
  bool AskText(const std::string& caption, const std::string& prompt, std::string& text) override;
  void TextChanged(int32_t y, int32_t removed, int32_t inserted,
                   const std::function<std::string_view(int32_t)>& before) override;
  void CommandDone() override;

  QTimer& RecoveryTimer() { return recovery_; }

 protected:
  // The keyboard hook: sees every input event of the program first.
  bool eventFilter(QObject* receiver, QEvent* e) override;

 private:
  void OnKey(QObject* receiver, const QKeyEvent& e);
  void SyncModifiers(Qt::KeyboardModifiers mods);
  void SetKey(int vk, bool down);

  QWidget& window_;
  CanvasWidget& canvas_;
  QTimer& timer_;
  QTimer recovery_;
  bool busy_ = false;
  const QtPopupMenu& menu_;
  QElapsedTimer clock_;
  platform::HookProc hook_ = nullptr;
  std::array<bool, 256> down_{};     // by virtual-key code
  std::array<bool, 256> pressed_{};  // pressed since GetAsyncKeyState last asked
  // A key event is filtered at its window and again at each widget it
  // propagates through; these tell the first sight from the others.
  const QEvent* lastKey_ = nullptr;
  QPointer<QObject> lastReceiver_;
};

// frmMain's window: caption "Form1", client 817 x 432, the canvas at (8, 8).
class MainWindow : public QWidget {
 public:
  MainWindow();
  ~MainWindow() override;

  frmMain& Form() { return *form_; }
  CanvasWidget& Canvas() { return *canvas_; }
  QtHost& Host() { return host_; }
  GlyphFont& Font() { return font_; }
  QtListBox& List() { return *list_; }
  QtPopupMenu& Menu() { return menu_; }
  QtFindDialog& Find() { return find_; }
  QtReplaceDialog& Replace() { return replace_; }
  QTimer& BlinkTimer() { return timer_; }
  QtOutputWindow& Output() { return *output_; }

  // The FILE of the command line: opened, or a new document bound to it
  // when there is no such file yet.
  void OpenArgument(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  std::unique_ptr<frmMain> form_;  // first in, last out: every widget below calls into it
  GlyphFont font_;
  CanvasWidget* canvas_;
  QtListBox* list_;
  QtPopupMenu menu_;
  QtFindDialog find_;
  QtReplaceDialog replace_;
  QtFiles files_;
  QtOutputWindow* output_;  // a window of its own, deleted with this one
  QTimer timer_;
  QtHost host_;
};
