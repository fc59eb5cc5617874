// The editor program on Windows: one window, the editor inside it.
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "platform/win32/main_window.h"
#include "platform/win32/text.h"

namespace {

constexpr char kUsage[] =
    "Usage: tidybas [options] [FILE]\r\nAn editor for BASIC programs.\r\n\r\nOptions:\r\n"
    "  -h, --help     Displays help on commandline options.\r\n"
    "  -v, --version  Displays version information.\r\n"
    "  --run-with <CMD>  F5 runs the program with CMD, %f standing for its file.\r\n"
    "\r\nArguments:\r\n"
    "  FILE           The BASIC program to edit; a new one when there is no such file yet.\r\n";

// Text for whoever started the program (standard output, or standard error with
// a nonzero code). A GUI program typed in cmd.exe gets no standard handles: it
// writes to the console of the program that started it. One started from the
// desktop has nowhere to print and just ends.
int Print(const std::string& text, int code = 0) {
  const DWORD which = code ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = GetStdHandle(which);
  if ((!out || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    out = GetStdHandle(which);
    if (!out || out == INVALID_HANDLE_VALUE)
      out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                        nullptr);
  }
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);
  std::vector<std::wstring> files;
  std::wstring runWith;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    if (a == L"--run-with" && i + 1 < args.size()) {
      runWith = args[++i];
      continue;
    }
    if (a == L"--version" || a == L"-v") return Print("tidybas " TIDYBAS_VERSION "\r\n");
    if (a == L"--help" || a == L"-h") return Print(kUsage);
    files.push_back(a);
  }
  if (files.size() > 1)
    return Print(std::string("tidybas: edits one FILE at a time\r\n\r\n") + kUsage, 1);
  Win32Window window(instance);
  window.Form().RunWith = wintext::ToUtf8(runWith);
  window.Show(show);
  if (!files.empty())
    window.OpenArgument(files[0]);
  else
    window.Form().OfferRecovery();  // what an editor without a file left, if anything
  return window.Run();
}
