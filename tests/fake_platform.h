#pragma once
// In-memory stand-ins for the desktop, so the editor runs without a display.
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/surface.h"
#include "platform/platform.h"

// Every glyph is an 8 x 16 cell; a character other than a space fills the
// box (2, 3)-(5, 12) of its cell, so tests can see where text went. At
// another size the cell grows and shrinks with the points, the box stays.
class FakeFont : public platform::Font {
 public:
  static constexpr int kWidth = 8, kHeight = 16;
  int width = kWidth, height = kHeight;
  std::vector<double> sizes;  // every SetPointSize
  struct Call {
    int x, y;
    std::string text;
    uint32_t colour;
  };
  std::vector<Call> calls;

  void TextOut(Surface& s, int x, int y, std::string_view text, uint32_t colour) override {
    calls.push_back({x, y, std::string(text), colour});
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != ' ')
        s.FillBox(x + static_cast<int>(i) * width + 2, y + 3, x + static_cast<int>(i) * width + 5,
                  y + 12, colour);
  }
  double TextWidth(std::string_view text) override { return double(width) * text.size(); }
  double TextHeight(std::string_view) override { return height; }
  void SetPointSize(double points) override {
    sizes.push_back(points);
    width = static_cast<int>(std::lrint(kWidth * points / kPoints));
    height = static_cast<int>(std::lrint(kHeight * points / kPoints));
  }
};

enum class FakeFocus { Canvas, List, Find, Other };

class FakeHost : public platform::Host {
 public:
  std::string caption;
  int closeRequests = 0;
  std::string primary;
  std::function<void(int, int, int, int)> onMoveCanvas;
  std::function<void()> onListLostFocus;
  int refreshes = 0, updates = 0;
  platform::Pointer pointer = platform::Pointer::Arrow;
  int timerInterval = 500;
  int recoveryTimer = 0;                   // as last set: 0 stopped
  std::vector<bool> busy;                  // every change of the busy pointer
  std::vector<std::string> captionsShown;  // the caption at each chance to repaint
  FakeFocus focus = FakeFocus::Canvas;
  std::string clipboard;
  bool clipboardLfBreaks = false;  // the clipboard holds another program's text
  int clipboardClears = 0;
  std::set<int> keysDown;
  double now = 100.0;
  platform::HookProc hook = nullptr;
  bool hookFails = false;
  int nextHookCalls = 0;
  int unhookCalls = 0;
  static constexpr int32_t kCanvas = 42;
  platform::WndProc canvasProc = &DefaultProc;
  static inline int defaultProcCalls = 0;

  static int32_t DefaultProc(int32_t, uint32_t, int32_t, int32_t) {
    ++defaultProcCalls;
    return 7;  // something other than 0, so a pass-through is visible
  }
  // A message sent to the canvas window, through whatever procedure it has.
  int32_t SendToCanvas(uint32_t msg, int32_t wParam, int32_t lParam = 0) {
    return canvasProc(kCanvas, msg, wParam, lParam);
  }

  void SetCaption(const std::string& text) override { caption = text; }
  void CloseWindow() override { ++closeRequests; }
  void MoveCanvas(int x, int y, int w, int h) override {
    if (onMoveCanvas) onMoveCanvas(x, y, w, h);
  }
  void RefreshCanvas() override { ++refreshes; }
  void UpdateCanvas() override { ++updates; }
  void SetPointer(platform::Pointer shape) override { pointer = shape; }
  void SetTimerInterval(int ms) override { timerInterval = ms; }
  void SetRecoveryTimer(int ms) override { recoveryTimer = ms; }
  void SetBusy(bool on) override { busy.push_back(on); }
  void KeepPainting() override { captionsShown.push_back(caption); }
  bool CanvasHasFocus() override { return focus == FakeFocus::Canvas; }
  void FocusCanvas() override {
    const bool fromList = focus == FakeFocus::List;
    focus = FakeFocus::Canvas;
    if (fromList && onListLostFocus) onListLostFocus();
  }
  platform::Clip ClipboardText() override { return {clipboard, clipboardLfBreaks}; }
  void ClearClipboard() override {
    ++clipboardClears;
    clipboard.clear();
  }
  void SetClipboardText(std::string text) override { clipboard = std::move(text); }
  void SetPrimarySelection(std::string text) override { primary = std::move(text); }
  int16_t GetKeyState(int vk) override { return keysDown.count(vk) ? int16_t(-128) : 0; }
  int16_t GetAsyncKeyState(int vk) override {
    return keysDown.count(vk) ? int16_t(0x8000) : int16_t(0);
  }
  double Clock() override { return now; }
  platform::HookHandle SetWindowsHookEx(platform::HookProc proc) override {
    if (hookFails) return 0;
    hook = proc;
    return 1;
  }
  int32_t CallNextHookEx(platform::HookHandle, int32_t, int32_t, int32_t) override {
    ++nextHookCalls;
    return 0;
  }
  bool UnhookWindowsHookEx(platform::HookHandle h) override {
    ++unhookCalls;
    if (h != 1 || !hook) return false;
    hook = nullptr;
    return true;
  }
  int32_t CanvasHandle() override { return kCanvas; }
  platform::WndProc SetCanvasWndProc(int32_t, platform::WndProc proc) override {
    const platform::WndProc old = canvasProc;
    canvasProc = proc;
    return old;
  }
  int32_t CallWindowProc(platform::WndProc proc, int32_t hwnd, uint32_t msg, int32_t wParam,
                         int32_t lParam) override {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
  }

  int beeps = 0;
  void Beep() override { ++beeps; }
  // What the user types into each AskText, given beforehand; none: cancelled.
  std::deque<std::string> typed;
  std::vector<std::string> prompts;  // every prompt shown, and the text it started with
  bool AskText(const std::string& caption, const std::string& prompt, std::string& text) override {
    prompts.push_back(caption + "|" + prompt + "|" + text);
    if (typed.empty()) return false;
    text = typed.front();
    typed.pop_front();
    return true;
  }
};

class FakeListBox : public platform::ListBox {
 public:
  explicit FakeListBox(FakeHost& host) : host_(host) {}
  std::vector<std::string> items;
  std::vector<int32_t> data;
  int index = -1;
  int left = 8, top = 296;
  bool visible = false;

  void Clear() override {
    items.clear();
    data.clear();
    index = -1;
  }
  void AddItem(const std::string& text, int at) override {
    items.insert(items.begin() + at, text);
    data.insert(data.begin() + at, 0);
  }
  void SetItemData(int i, int32_t d) override { data.at(i) = d; }
  int32_t ItemData(int i) override { return data.at(i); }
  int ListCount() override { return static_cast<int>(items.size()); }
  std::string List(int i) override { return i >= 0 && i < ListCount() ? items[i] : ""; }
  int ListIndex() override { return index; }
  void SetListIndex(int i) override { index = i; }
  void Move(int l, int t) override {
    left = l;
    top = t;
  }
  bool Visible() override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  void SetFocus() override { host_.focus = FakeFocus::List; }

 private:
  FakeHost& host_;
};

class FakeMenu : public platform::PopupMenu {
 public:
  std::map<platform::MenuItem, bool> enabled;
  platform::MenuItem choice = platform::MenuItem::None;  // what the "user" picks
  int popups = 0;
  std::map<platform::MenuItem, bool> enabledAtPopup;
  // Where PopupAt showed the menu last; Popup, at the pointer, leaves it.
  int atX = -1, atY = -1;
  std::function<void()> whileOpen;  // runs while the menu is up

  void SetEnabled(platform::MenuItem item, bool on) override { enabled[item] = on; }
  platform::MenuItem Popup() override {
    ++popups;
    enabledAtPopup = enabled;
    if (whileOpen) whileOpen();
    return choice;
  }
  platform::MenuItem PopupAt(int x, int y) override {
    atX = x;
    atY = y;
    return Popup();
  }
};

template <class Interface>
class FakeSearchDialog : public Interface {
 public:
  explicit FakeSearchDialog(FakeHost& host) : host_(host) {}
  std::function<void()> onChange;
  bool loaded = false, visible = false;
  std::string text, message;
  int shows = 0;

  bool Loaded() override { return loaded; }
  bool Visible() override { return visible; }
  void SetMessage(const std::string& m) override { message = m; }
  void Show() override {
    if (!loaded) {
      loaded = true;
      text.clear();
    }
    visible = true;
    ++shows;
    host_.focus = FakeFocus::Find;
  }
  void Hide() override { visible = false; }
  void Unload() override {
    loaded = visible = false;
    text.clear();
  }
  std::string Text() override { return text; }
  void SetText(const std::string& t) override {
    if (t == text) return;
    text = t;
    if (onChange) onChange();
  }

 private:
  FakeHost& host_;
};

using FakeFindDialog = FakeSearchDialog<platform::FindDialog>;

class FakeReplaceDialog : public FakeSearchDialog<platform::ReplaceDialog> {
 public:
  using FakeSearchDialog::FakeSearchDialog;
  std::string replaceText;
  bool matchCase = false;
  std::string ReplaceText() override { return replaceText; }
  bool MatchCase() override { return matchCase; }
};

// A disk in memory, and the user's answers to the dialogs, given beforehand.
// A file's stamp follows its bytes: any change of them is a new modification.
class FakeFiles : public platform::Files {
 public:
  std::map<std::string, std::string> disk;
  std::map<std::string, uint64_t> ids;            // by path: which file it is, 0 unless set
  std::map<std::string, int64_t> times;           // by path: its write time, when set
  std::map<std::string, std::string> readErrors;  // by path: the reason a read fails
  std::string writeError;                         // when set, every write fails with it
  std::set<std::string> readOnly;                 // paths this user may not write
  static constexpr const char* kState = "/state/tidybas/";
  static constexpr int64_t kProcess = 4242;  // this editor's process
  std::set<int64_t> running;                 // other editors' processes still running
  int backgroundWrites = 0;
  int writes = 0;
  std::deque<std::string> openPaths, savePaths;  // what the dialogs give; none: cancelled
  int openDialogs = 0, saveDialogs = 0;
  std::string current;                           // the file the open dialog started from
  std::string suggested;                         // the last name the save dialog showed
  std::deque<Answer> answers;                    // to the questions, in order; none: Cancel
  std::vector<std::string> messages, questions;  // every text shown, in order
  std::vector<std::vector<Answer>> offered;      // the buttons of each question

  bool Read(const std::string& path, std::string& bytes, std::string& error,
            platform::FileStamp& stamp, const platform::Progress& progress = {}) override {
    if (const auto e = readErrors.find(path); e != readErrors.end()) {
      error = e->second;
      return false;
    }
    const auto f = disk.find(path);
    if (f == disk.end()) {
      error = "No such file or directory";
      return false;
    }
    bytes = f->second;
    stamp = Stamp(path);
    Pass(progress);
    return true;
  }
  bool Write(const std::string& path, const std::string& bytes, std::string& error,
             platform::FileStamp& stamp, const platform::Progress& progress = {}) override {
    if (!writeError.empty()) {
      error = writeError;
      return false;
    }
    ++writes;
    disk[path] = bytes;
    stamp = Stamp(path);
    Pass(progress);
    return true;
  }
  platform::FileStamp Stamp(const std::string& path) override {
    const auto f = disk.find(path);
    if (f == disk.end()) return {};
    const auto id = ids.find(path);
    const auto time = times.find(path);
    return {true, 7, id == ids.end() ? 0 : id->second,
            time != times.end() ? time->second
                                : static_cast<int64_t>(std::hash<std::string>{}(f->second)),
            f->second.size()};
  }
  bool ReadOnly(const std::string& path) override {
    return disk.count(path) && readOnly.count(path);
  }
  std::string StateFolder() override { return kState; }
  std::vector<std::string> List(const std::string& folder) override {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : disk)
      if (path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos)
        names.push_back(path.substr(folder.size()));
    return names;
  }
  // Done at once: the in-memory disk has no thread to wait for.
  void WriteInBackground(const std::string& path, std::string bytes) override {
    ++backgroundWrites;
    disk[path] = std::move(bytes);
  }
  void RemoveInBackground(const std::string& path) override { disk.erase(path); }
  int64_t ProcessId() override { return kProcess; }
  bool ProcessRunning(int64_t id) override { return id == kProcess || running.count(id); }
  std::string AskOpenPath(const std::string& from) override {
    ++openDialogs;
    current = from;
    return Take(openPaths);
  }
  std::string AskSavePath(const std::string& name) override {
    ++saveDialogs;
    suggested = name;
    return Take(savePaths);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string& text, const std::vector<Answer>& buttons) override {
    questions.push_back(text);
    offered.push_back(buttons);
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  // Each read or write takes this long on the test's clock (0: no time), told
  // in ten steps.
  double ioSeconds = 0;
  FakeHost* clock = nullptr;

 private:
  void Pass(const platform::Progress& progress) {
    for (int step = 1; step <= 10; ++step) {
      if (clock) clock->now += ioSeconds / 10;
      if (progress) progress(step / 10.0);
    }
  }
  static std::string Take(std::deque<std::string>& q) {
    if (q.empty()) return "";
    std::string s = q.front();
    q.pop_front();
    return s;
  }
};

// A program runner that starts nothing: it records what it was asked.
class FakeRunner : public platform::Runner {
 public:
  struct Run {
    std::vector<std::string> argv;
    std::string dir;
  };
  std::vector<Run> starts;
  std::string startError;  // when set, Start fails with it
  bool running = false, restart = false;
  int stops = 0, inputCloses = 0, refreshes = 0, restartQuestions = 0;
  std::string written;

  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             std::string& error) override {
    starts.push_back({argv, dir});
    error = startError;
    running = startError.empty();
    return running;
  }
  bool Running() override { return running; }
  void Stop() override {
    ++stops;
    running = false;
  }
  void Write(const std::string& bytes) override { written += bytes; }
  void CloseInput() override { ++inputCloses; }
  void Refresh() override { ++refreshes; }
  bool AskRestart() override {
    ++restartQuestions;
    return restart;
  }
};
