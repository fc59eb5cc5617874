// The editor program on Windows: one window, the editor inside it.
#include <string>
#include <vector>

#include "platform/win32/main_window.h"

namespace {

// Text for whoever started the program from a console; a program started
// from the desktop has nowhere to print and just ends.
int Print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);
  for (const std::wstring& a : args) {
    if (a == L"--version" || a == L"-v") return Print("tidybas " TIDYBAS_VERSION "\r\n");
    if (a == L"--help" || a == L"-h")
      return Print(
          "Usage: tidybas [options]\r\nAn editor for BASIC programs.\r\n\r\nOptions:\r\n"
          "  -h, --help     Displays help on commandline options.\r\n"
          "  -v, --version  Displays version information.\r\n");
  }
  Win32Window window(instance);
  // Where the file named on the command line will be opened, once the editor opens files.
  window.Show(show);
  return window.Run();
}
