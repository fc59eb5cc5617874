// The editor program on Windows: one window, the editor inside it.
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "platform/win32/main_window.h"

namespace {

constexpr char kUsage[] =
    "Usage: tidybas [options] [FILE]\r\nAn editor for BASIC programs.\r\n\r\nOptions:\r\n"
    "  -h, --help     Displays help on commandline options.\r\n"
    "  -v, --version  Displays version information.\r\n\r\nArguments:\r\n"
    "  FILE           The BASIC program to edit; a new one when there is no such file yet.\r\n";

// Text for whoever started the program from a console (standard output, or
// standard error with a nonzero code); a program started from the desktop has
// nowhere to print and just ends.
int Print(const std::string& text, int code = 0) {
  DWORD written = 0;
  WriteFile(GetStdHandle(code ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text.data(),
            static_cast<DWORD>(text.size()), &written, nullptr);
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);
  std::vector<std::wstring> files;
  for (const std::wstring& a : args) {
    if (a == L"--version" || a == L"-v") return Print("tidybas " TIDYBAS_VERSION "\r\n");
    if (a == L"--help" || a == L"-h") return Print(kUsage);
    files.push_back(a);
  }
  if (files.size() > 1)
    return Print(std::string("tidybas: edits one FILE at a time\r\n\r\n") + kUsage, 1);
  Win32Window window(instance);
  window.Show(show);
  if (!files.empty())
    window.OpenArgument(files[0]);
  else
    window.Form().OfferRecovery();  // what an editor without a file left, if anything
  return window.Run();
}
