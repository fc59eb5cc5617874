#pragma once
// What the editor asks of the desktop. One implementation lives in
// platform/qt; the tests bring an in-memory one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Surface;

namespace platform {

// The font of a surface ("Courier New" 9.75 points for the canvas).
class Font {
 public:
  static constexpr double kPoints = 9.75;  // the canvas's size as designed
  virtual ~Font() = default;
  // Glyphs with the first cell's top-left corner at (x, y); no background.
  virtual void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) = 0;
  virtual double TextWidth(std::string_view text) = 0;
  virtual double TextHeight(std::string_view text) = 0;
  // Draws and measures at this size from now on, in points at 96 dots per inch.
  virtual void SetPointSize(double points) = 0;
};

enum class Pointer { Arrow, IBeam };

using HookHandle = intptr_t;
// Keyboard hook callback and window procedure, with the meanings of the
// desktop they were modelled on (hook code, virtual key, key flags; window,
// message, wParam, lParam).
using HookProc = int32_t (*)(int32_t code, int32_t wParam, int32_t lParam);
using WndProc = int32_t (*)(int32_t hwnd, uint32_t msg, int32_t wParam, int32_t lParam);
constexpr uint32_t WM_MOUSEWHEEL = 522;
// The sideways wheel or swipe: wParam as for WM_MOUSEWHEEL, the delta positive to the right.
constexpr uint32_t WM_MOUSEHWHEEL = 526;

// Plain text from the clipboard. The editor's own copies have CR LF between
// lines; with lfBreaks, as another program's text may come, each LF ends a
// line too, a CR before it belonging to the break.
struct Clip {
  std::string text;
  bool lfBreaks = false;
};

// The main window and the system services around it.
class Host {
 public:
  virtual ~Host() = default;

  virtual void SetCaption(const std::string& text) = 0;  // UTF-8: it may name a file
  // Closes the window as its close box does, with the questions that asks.
  virtual void CloseWindow() = 0;
  // Places the canvas in the window's client area; a change of size comes
  // back as the canvas's resize event.
  virtual void MoveCanvas(int x, int y, int w, int h) = 0;
  virtual void RefreshCanvas() = 0;  // show the canvas image at once
  virtual void UpdateCanvas() = 0;   // show it at the next ordinary repaint
  virtual void SetPointer(Pointer shape) = 0;
  virtual void SetTimerInterval(int ms) = 0;  // the blink timer
  // Starts again the one-shot timer whose event is frmMain::RecoveryTimer_Timer;
  // 0 stops it.
  virtual void SetRecoveryTimer(int ms) = 0;
  // While a long open or save runs: the busy pointer over the window, and a
  // chance for the window to repaint what it shows (taking no input).
  virtual void SetBusy(bool busy) = 0;
  virtual void KeepPainting() = 0;

  virtual bool CanvasHasFocus() = 0;
  virtual void FocusCanvas() = 0;

  // The clipboard's plain text; empty when it holds none.
  virtual Clip ClipboardText() = 0;
  virtual void ClearClipboard() = 0;
  // The text is taken: a copy of a whole document is not made twice.
  virtual void SetClipboardText(std::string text) = 0;
  // The X11 primary selection, where the desktop has one; elsewhere nothing.
  virtual void SetPrimarySelection(std::string text) = 0;

  // Negative while the key is down (virtual-key codes).
  virtual int16_t GetKeyState(int vk) = 0;
  // Nonzero when the key is down now or was pressed since the last query.
  virtual int16_t GetAsyncKeyState(int vk) = 0;
  // Seconds on a clock that never goes backwards.
  virtual double Clock() = 0;

  // Every key press, auto-repeat and release of the program reaches the hook
  // before the focused control; releases have bit 31 of lParam set.
  virtual HookHandle SetWindowsHookEx(HookProc proc) = 0;
  virtual int32_t CallNextHookEx(HookHandle hook, int32_t code, int32_t wParam, int32_t lParam) = 0;
  virtual bool UnhookWindowsHookEx(HookHandle hook) = 0;

  // The canvas window: its handle, and the procedure that its messages (the
  // wheel among them) go through. Setting one returns the previous one.
  virtual int32_t CanvasHandle() = 0;
  virtual WndProc SetCanvasWndProc(int32_t hwnd, WndProc proc) = 0;
  virtual int32_t CallWindowProc(WndProc proc, int32_t hwnd, uint32_t msg, int32_t wParam,
                                 int32_t lParam) = 0;

  virtual void Beep() = 0;  // the system's warning sound
  // A modal dialog over the window: a prompt and a one-line box that starts
  // with text (UTF-8, as the message boxes). False when cancelled; text is
  // then left as it was.
  virtual bool AskText(const std::string& caption, const std::string& prompt,
                       std::string& text) = 0;

  // For assistive technology, which reads the document as its lines joined
  // by "\n". TextChanged: from line y on, `removed` lines, whose former texts
  // `before` gives by index, became the `inserted` lines there now; y is -1
  // when the whole document was replaced. CommandDone: a command, undo or redo
  // has ended, and the caret or the selection may have moved. A desktop
  // without such a bridge leaves both empty.
  virtual void TextChanged(int32_t /*y*/, int32_t /*removed*/, int32_t /*inserted*/,
                           const std::function<std::string_view(int32_t)>& /*before*/) {}
  virtual void CommandDone() {}
};

// The completion list List1, a child of the canvas.
class ListBox {
 public:
  virtual ~ListBox() = default;
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& text, int index) = 0;
  virtual void SetItemData(int index, int32_t data) = 0;
  virtual int32_t ItemData(int index) = 0;
  virtual int ListCount() = 0;
  virtual std::string List(int index) = 0;  // an item's text
  virtual int ListIndex() = 0;              // -1 when nothing is selected
  virtual void SetListIndex(int index) = 0;
  virtual void Move(int left, int top) = 0;  // canvas pixels
  virtual bool Visible() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetFocus() = 0;
};

enum class MenuItem {
  None,
  Cut,
  Copy,
  Past,
  SelectAll,
  Duplicate,
  Find,
  FindNext,
  Replace,
  TidyAll,
  Run
};

// The context menu mnuEdit.
class PopupMenu {
 public:
  virtual ~PopupMenu() = default;
  virtual void SetEnabled(MenuItem item, bool enabled) = 0;
  // Shows the menu at the pointer and waits until it closes; the chosen item
  // (None when dismissed).
  virtual MenuItem Popup() = 0;
  // The same with the menu's top-left corner at (x, y) of the canvas, in
  // canvas pixels, as for a menu opened from the keyboard.
  virtual MenuItem PopupAt(int x, int y) = 0;
};

// The find dialog's window. A change of its text, by the user or by
// SetText, comes back as the Change event of Text1; its buttons, and Escape
// as "Close", as Command1_Click.
class FindDialog {
 public:
  virtual ~FindDialog() = default;
  virtual bool Loaded() = 0;
  virtual bool Visible() = 0;
  virtual void Show() = 0;  // loads it first when needed; centred when first shown
  virtual void Hide() = 0;
  virtual void Unload() = 0;
  virtual std::string Text() = 0;
  virtual void SetText(const std::string& text) = 0;
  // A line that tells what the last search found; empty shows nothing.
  virtual void SetMessage(const std::string& text) = 0;
};

// The replace dialog: the find dialog's box, buttons and message line, with
// a box for the replacement and the "Match case" box, whose changes come
// back as Check1_Click. Its close box does what "Close" does.
class ReplaceDialog : public FindDialog {
 public:
  virtual std::string ReplaceText() = 0;
  virtual bool MatchCase() = 0;
};

// How far a long read or write has come: the part done, from 0 to 1.
using Progress = std::function<void(double done)>;

// What tells a file's content on disk apart from what it was: which file the
// name leads to, when it was last written and how long it is.
struct FileStamp {
  bool exists = false;
  uint64_t volume = 0, file = 0;  // the device and inode, or the volume and file index
  int64_t modified = 0;           // nanoseconds, on the file system's own clock
  uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Files on disk and the dialogs around them. Paths, and the texts shown
// (they name paths), are UTF-8.
class Files {
 public:
  virtual ~Files() = default;
  // The whole file and its stamp as it was read; false with the system's
  // reason in error (also for a folder). progress hears of it as it goes.
  virtual bool Read(const std::string& path, std::string& bytes, std::string& error,
                    FileStamp& stamp, const Progress& progress = {}) = 0;
  // Atomic: a temporary file in the same folder, flushed to disk, renamed over
  // the target with the target's permissions; stamp is the written file's.
  // On failure the target is untouched.
  virtual bool Write(const std::string& path, const std::string& bytes, std::string& error,
                     FileStamp& stamp, const Progress& progress = {}) = 0;
  // The file the name leads to now; exists is false when there is none.
  virtual FileStamp Stamp(const std::string& path) = 0;
  // A file that is there and that this user may not write (a mode or an
  // attribute says so, and the user cannot override it).
  virtual bool ReadOnly(const std::string& path) = 0;

  // The user's folder for what the editor keeps between runs (recovery
  // copies), ending in a separator; it may not be there yet.
  virtual std::string StateFolder() = 0;
  // The names of a folder's entries; none when there is no such folder.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
  // Off the caller's thread, one after another in the order asked: a file
  // written whole (a temporary renamed over it, its folder made first, only
  // the user may read it), or removed.
  virtual void WriteInBackground(const std::string& path, std::string bytes) = 0;
  virtual void RemoveInBackground(const std::string& path) = 0;
  // This program's process, and whether another one is running.
  virtual int64_t ProcessId() = 0;
  virtual bool ProcessRunning(int64_t id) = 0;

  // File dialogs with the filters of docfile::kFilters, starting in the
  // folder of the current file (of the suggested name); the chosen path,
  // empty when cancelled.
  virtual std::string AskOpenPath(const std::string& current) = 0;
  virtual std::string AskSavePath(const std::string& suggested) = 0;

  enum class Answer { Save, Discard, Cancel, SaveAs, Overwrite, Reload, KeepMine, Recover, Later };
  // A message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question whose buttons are these answers (two or three), named by
  // docfile::Label; the first is the default, Cancel or else the last one
  // what Escape gives.
  virtual Answer Ask(const std::string& text, const std::vector<Answer>& answers) = 0;
};

// The program F5 runs and its modeless "Output" window. What it prints comes
// back as frmMain::RunOutput, its end as RunFinished.
class Runner {
 public:
  virtual ~Runner() = default;
  // Starts argv in dir, in a process group of its own, and shows the window
  // with the new run; false with the system's reason.
  virtual bool Start(const std::vector<std::string>& argv, const std::string& dir,
                     std::string& error) = 0;
  virtual bool Running() = 0;
  virtual void Stop() = 0;  // ends the whole process group and waits for its end
  virtual void Write(const std::string& bytes) = 0;  // to the program's input
  virtual void CloseInput() = 0;
  virtual void Refresh() = 0;  // the session's output or status changed
  // F5 while it runs: stop it and start again?
  virtual bool AskRestart() = 0;
};

struct Services {
  Host* host = nullptr;
  Font* font = nullptr;
  ListBox* list = nullptr;
  PopupMenu* menu = nullptr;
  FindDialog* find = nullptr;
  Files* files = nullptr;
  ReplaceDialog* replace = nullptr;
  Runner* runner = nullptr;
};

}  // namespace platform
