#pragma once
// The "Output" window on Win32: the program F5 runs, through CreateProcess
// with pipes, in a job object that Stop ends as a whole, and what it prints.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/win32/win.h"

class frmMain;

class Win32OutputWindow : public platform::Runner {
 public:
  Win32OutputWindow() = default;
  ~Win32OutputWindow() override;
  Win32OutputWindow(const Win32OutputWindow&) = delete;
  Win32OutputWindow& operator=(const Win32OutputWindow&) = delete;
  void Attach(frmMain* form) { form_ = form; }

  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             std::string& error) override;
  bool Running() override;
  void Stop() override;
  void Write(const std::string& bytes) override;
  void CloseInput() override;
  void Refresh() override;
  bool AskRestart() override;

  // The message loop's keys for this window: Enter in the line box, Escape
  // and Ctrl+Break; true when taken.
  bool TakeKey(const MSG& msg);

  // For the tests: the window and its controls (nullptr before the first run).
  HWND Window() const { return window_; }
  HWND Lines() const { return lines_; }
  HWND Input() const { return input_; }
  HWND Status() const { return status_; }
  HWND StopButton() const { return stop_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnWindow(UINT msg, WPARAM wParam, LPARAM lParam);
  void Create();
  void Layout();
  void Sync();  // the list follows the session's output
  void Ended(DWORD code, bool stopped);
  void Activate(int row);
  void Release();     // the process, the pipes, the job and the reader
  void TakeOutput();  // what the reader read since the last time, to the editor

  frmMain* form_ = nullptr;
  HWND window_ = nullptr, lines_ = nullptr, input_ = nullptr, status_ = nullptr, stop_ = nullptr;
  HFONT font_ = nullptr;
  HANDLE process_ = nullptr, job_ = nullptr, toChild_ = nullptr, fromChild_ = nullptr;
  std::thread reader_;
  // What the reader has read and the window not yet taken. One message at a
  // time tells the window, so the program's output never floods the queue
  // ahead of the user's keys, and a full store holds the reader (and with
  // the pipe, the program) back.
  std::mutex mutex_;
  std::condition_variable room_;
  std::string pending_;
  bool posted_ = false, quit_ = false;
  // Each run has its number: messages a stopped run's reader still posted
  // are told from the new run's.
  uint32_t run_ = 0;
  bool ended_ = true;
  // The output lines the list shows: from shownFirst_, shownCount_ of them,
  // then one row for the text still waiting for its line break, if any.
  size_t shownFirst_ = 0, shownCount_ = 0;
  bool shownPartial_ = false;
  bool syncPending_ = false;
};
