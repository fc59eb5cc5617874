/*
 * Runs a program as a child process with its input and output on pipes and shows its text in a
 * window of its own. A reader thread moves output into pending_ under mutex_ and posts messages;
 * the window's thread hands the bytes to the form, whose session buffer Sync then mirrors in the
 * list. Each run has a number, and a message with an older number is ignored. Release joins the
 * reader before closing the handles it uses, so a run must have ended, been stopped or never
 * started before Release is called.
 */
#include "platform/win32/output_window.h"

#include <algorithm>

#include "core/frm_main.h"
#include "platform/win32/text.h"
#include "runner/run_session.h"

namespace {

constexpr wchar_t kOutputClass[] = L"TidyBasOutput";
constexpr UINT kOutputMessage = WM_APP + 1;  // wParam run: output is waiting
// The reader waits once this many bytes (1048576) are pending. The pipe then fills and the program
// blocks in its own writes, so endless output cannot exhaust memory.
constexpr size_t kMaxPending = 1 << 20;
constexpr UINT kEndMessage = WM_APP + 2;  // wParam run, lParam the exit code
constexpr UINT_PTR kSyncTimer = 1;
// The list follows the output at most this often, so that a program printing
// without end leaves the editor time for its keys.
constexpr UINT kSyncInterval = 40;
enum : int { kStopId = 1, kLinesId = 2 };

// One argument as the C runtime's command-line parser reads it back: quoted
// when it holds blanks or quotes, backslashes doubled before a quote. No
// shell reads it.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument is quoted too, since it would otherwise vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two that read back as one, and one that escapes
    // the quote. Before any other character the count stays as it was.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

std::wstring Row(const std::string& text) {
  return wintext::FromUtf8(text);
}

}  // namespace

// Stop does nothing for a run that has already ended, so Release still has to join its reader. The
// font goes last because the controls use it until the window is destroyed.
Win32OutputWindow::~Win32OutputWindow() {
  form_ = nullptr;  // nothing calls into the editor from here on
  Stop();
  Release();
  if (window_) DestroyWindow(window_);
  if (font_) DeleteObject(font_);
}

void Win32OutputWindow::Create() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kOutputClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  window_ = CreateWindowExW(0, kOutputClass, L"Output", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 640, 360, nullptr, nullptr, instance, this);
  lines_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                      0, 0, 0, 0, window_, reinterpret_cast<HMENU>(kLinesId), instance, nullptr);
  input_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                           nullptr, instance, nullptr);
  status_ = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                            nullptr, instance, nullptr);
  stop_ = CreateWindowExW(0, L"BUTTON", L"Stop", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                          window_, reinterpret_cast<HMENU>(kStopId), instance, nullptr);
  font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                      FIXED_PITCH, L"Courier New");
  for (HWND w : {lines_, input_, status_, stop_})
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  Layout();
}

void Win32OutputWindow::Layout() {
  RECT r{};
  GetClientRect(window_, &r);
  const int w = r.right, h = r.bottom;
  // The lower 80 pixels hold the input line and the status row. With a client height of 300 the
  // list takes 8 to 228 and the input starts at 236; the minimum of 16 keeps a small window from
  // giving a negative height.
  MoveWindow(lines_, 8, 8, w - 16, std::max(h - 80, 16), TRUE);
  MoveWindow(input_, 8, h - 64, w - 16, 22, TRUE);
  MoveWindow(status_, 8, h - 32, w - 112, 20, TRUE);
  MoveWindow(stop_, w - 96, h - 34, 88, 26, TRUE);
}

// argv must hold at least the program's path, which is also passed as the application name, so no
// search path is used. On failure error holds the system's message and the window's list keeps its
// old lines.
bool Win32OutputWindow::Start(const std::vector<std::string>& argv, const std::string& dir,
                              std::string& error) {
  // A run in progress is stopped and reported as finished before the new one begins. Release then
  // joins the reader of a run that ended by itself.
  if (Running()) Stop();
  Release();
  if (!window_) Create();

  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE childOut = nullptr, childIn = nullptr;
  if (!CreatePipe(&fromChild_, &childOut, &inherit, 0) ||
      !CreatePipe(&childIn, &toChild_, &inherit, 0)) {
    error = wintext::SystemMessage(GetLastError());
    Release();
    return false;
  }
  // Only the child's ends are inherited.
  SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
  // If the child held a copy of this write end, CloseInput could not give it an end of input.
  SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);

  // CreateProcessW may write into the command line, so it needs a modifiable string.
  std::wstring commandLine;
  for (const std::string& a : argv)
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(wintext::FromUtf8(a));
  const std::wstring program = wintext::FromUtf8(argv[0]);
  const std::wstring folder = wintext::FromUtf8(dir);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = childIn;
  si.hStdOutput = childOut;
  si.hStdError = childOut;
  PROCESS_INFORMATION pi{};
  // Suspended until it is in the job, so that nothing it starts escapes Stop.
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                                      folder.empty() ? nullptr : folder.c_str(), &si, &pi);
  // Read before the handles are closed, as CloseHandle may replace the error code.
  const DWORD startError = GetLastError();
  // The parent's copies must go: while one write end of the output pipe stays open here, ReadFile
  // in the reader would never see the end.
  CloseHandle(childOut);
  CloseHandle(childIn);
  if (!started) {
    error = wintext::SystemMessage(startError);
    Release();
    return false;
  }
  // Closing the last handle to the job, as Release does, ends whatever is still running in it.
  job_ = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  AssignProcessToJobObject(job_, pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  ended_ = false;

  // No reader is alive at this point, so the shared fields can be reset without the lock. The
  // thread gets copies of the number and handles and does not read members that the window's
  // thread changes.
  const uint32_t run = ++run_;
  pending_.clear();
  posted_ = quit_ = false;
  HWND target = window_;
  HANDLE pipe = fromChild_, process = process_;
  reader_ = std::thread([this, target, pipe, process, run] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
      std::unique_lock<std::mutex> lock(mutex_);
      // The size is tested before the append, so pending_ can pass the limit by up to one buffer
      // of 4096 bytes.
      room_.wait(lock, [this] { return pending_.size() < kMaxPending || quit_; });
      if (quit_) return;  // Stop takes it from here
      pending_.append(buffer, got);
      // One message covers all output until TakeOutput clears posted_. If posting fails the flag
      // stays false and the next chunk tries again.
      if (!posted_) posted_ = PostMessageW(target, kOutputMessage, run, 0) != 0;
    }
    // A program can close its output before it exits, so the exit code is read only after the
    // wait.
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    PostMessageW(target, kEndMessage, run, static_cast<LPARAM>(code));
  });

  shownFirst_ = shownCount_ = 0;
  shownPartial_ = false;
  SendMessageW(lines_, LB_RESETCONTENT, 0, 0);
  SetWindowTextW(input_, L"");
  Sync();
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  return true;
}

bool Win32OutputWindow::Running() {
  // A program that has exited still counts as running until its end message is handled or Stop is
  // called.
  return process_ && !ended_;
}

void Win32OutputWindow::Stop() {
  if (!Running()) return;
  TerminateJobObject(job_, 1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Wakes a reader that is waiting for room; without this the join in Release would hang.
    quit_ = true;
  }
  room_.notify_all();
  WaitForSingleObject(process_, 2000);
  DWORD code = 1;
  GetExitCodeProcess(process_, &code);
  // The exit code is read before this closes the process handle, and the reader is joined before
  // the last output is taken, so nothing can be appended afterwards.
  Release();
  TakeOutput();
  ++run_;  // what the reader still posted belongs to this run
  Ended(code, true);
}

void Win32OutputWindow::TakeOutput() {
  std::string bytes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out under the lock, so that the form works on the bytes while the reader goes on
    // filling pending_.
    bytes.swap(pending_);
    posted_ = false;
  }
  room_.notify_all();
  if (!bytes.empty() && form_) form_->RunOutput(bytes);
}

void Win32OutputWindow::Write(const std::string& bytes) {
  DWORD written = 0;
  if (Running() && toChild_)
    WriteFile(toChild_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Win32OutputWindow::CloseInput() {
  // The program reads end of input once the pipe is empty. Later calls to Write then do nothing.
  if (toChild_) CloseHandle(toChild_);
  toChild_ = nullptr;
}

void Win32OutputWindow::Refresh() {
  // Calls made while the timer is pending share its one Sync.
  if (syncPending_ || !window_) return;
  syncPending_ = true;
  SetTimer(window_, kSyncTimer, kSyncInterval, nullptr);
}

bool Win32OutputWindow::AskRestart() {
  return MessageBoxW(window_, L"The program is still running. Stop it and run it again?", L"Run",
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool Win32OutputWindow::TakeKey(const MSG& msg) {
  if (!window_ || msg.message != WM_KEYDOWN || (msg.hwnd != window_ && !IsChild(window_, msg.hwnd)))
    return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Ctrl+Break arrives as VK_CANCEL. These keys are taken even when nothing is running.
  if (msg.wParam == VK_ESCAPE || msg.wParam == VK_CANCEL || (ctrl && msg.wParam == VK_PAUSE)) {
    Stop();
    return true;
  }
  if (msg.wParam == VK_F5) {
    if (form_) form_->RunProgram();
    return true;
  }
  if (msg.wParam == VK_RETURN && msg.hwnd == input_) {
    const std::string line = wintext::ToUtf8(wintext::WindowText(input_));
    SetWindowTextW(input_, L"");
    if (form_) form_->RunInput(line);
    return true;
  }
  return false;
}

void Win32OutputWindow::Release() {
  if (reader_.joinable()) {
    // A stopped program's pipe ends with it; the reader then posts its last.
    reader_.join();
  }
  for (HANDLE* h : {&process_, &job_, &toChild_, &fromChild_}) {
    if (*h) CloseHandle(*h);
    *h = nullptr;
  }
}

void Win32OutputWindow::Ended(DWORD code, bool stopped) {
  ended_ = true;
  if (!form_) return;
  form_->RunFinished(static_cast<int>(code), stopped);
  Sync();
}

void Win32OutputWindow::Sync() {
  syncPending_ = false;
  if (!window_ || !form_ || !form_->RunSession) return;
  const run::Session& s = *form_->RunSession;
  const run::OutputBuffer& out = s.output;
  SendMessageW(lines_, WM_SETREDRAW, FALSE, 0);
  // The unfinished line may have grown or been completed since, so its row is removed and built
  // anew.
  if (shownPartial_) SendMessageW(lines_, LB_DELETESTRING, shownCount_, 0);
  // The oldest go, then what came since.
  while (shownCount_ > 0 && shownFirst_ < out.First()) {
    SendMessageW(lines_, LB_DELETESTRING, 0, 0);
    ++shownFirst_;
    --shownCount_;
  }
  // When all shown lines have been dropped, this skips to the oldest line still kept.
  if (shownCount_ == 0) shownFirst_ = std::max(shownFirst_, out.First());
  for (size_t i = std::max(shownFirst_ + shownCount_, out.First()); i < out.End(); ++i) {
    SendMessageW(lines_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Row(out.Line(i)).c_str()));
    ++shownCount_;
  }
  shownFirst_ = out.End() - shownCount_;
  shownPartial_ = !out.Partial().empty();
  if (shownPartial_)
    SendMessageW(lines_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Row(out.Partial()).c_str()));
  const LRESULT rows = SendMessageW(lines_, LB_GETCOUNT, 0, 0);
  if (rows > 0) SendMessageW(lines_, LB_SETTOPINDEX, rows - 1, 0);
  SendMessageW(lines_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lines_, nullptr, TRUE);
  SetWindowTextW(status_, Row(s.status).c_str());
  EnableWindow(stop_, Running());
  EnableWindow(input_, Running());
}

void Win32OutputWindow::Activate(int row) {
  if (row < 0 || !form_ || !form_->RunSession || static_cast<size_t>(row) >= shownCount_) return;
  form_->RunLink(shownFirst_ + static_cast<size_t>(row));
}

LRESULT CALLBACK Win32OutputWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Win32OutputWindow>(hwnd, msg, lParam);
  // A result of -1 from OnWindow means the message goes on to the default procedure.
  const LRESULT handled = self ? self->OnWindow(msg, wParam, lParam) : -1;
  return handled != -1 ? handled : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Win32OutputWindow::OnWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kOutputMessage:
      if (wParam == run_) TakeOutput();
      return 0;
    case kEndMessage:
      if (wParam == run_) {
        // The reader posts this message as its last act, so the join is short. Output still
        // pending is delivered before the form hears that the run finished.
        Release();
        TakeOutput();
        Ended(static_cast<DWORD>(lParam), false);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kSyncTimer) {
        // A window timer repeats until it is killed; Refresh sets it again when needed.
        KillTimer(window_, kSyncTimer);
        Sync();
      }
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kStopId && HIWORD(wParam) == BN_CLICKED) Stop();
      // A click on a line; Enter comes as WM_VKEYTOITEM.
      if (LOWORD(wParam) == kLinesId && HIWORD(wParam) == LBN_SELCHANGE &&
          GetKeyState(VK_LBUTTON) < 0)
        Activate(static_cast<int>(SendMessageW(lines_, LB_GETCURSEL, 0, 0)));
      return 0;
    case WM_VKEYTOITEM:
      if (LOWORD(wParam) == VK_RETURN) {
        Activate(HIWORD(wParam));
        return -2;  // taken
      }
      return -1;  // the list's own handling
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // the run goes on; F5 shows it again
      return 0;
    default:
      return -1;
  }
}
