// F5 in the real Win32 window under Wine, with a small console program the
// tests build (it prints as yabasic does): output through the pipes, input
// from the line box, the error link, the exit status, Stop, and Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "platform/win32/main_window.h"
#include "platform/win32/text.h"
#include "runner/run_session.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class Win32RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_fixture::ResetModules();
    window = std::make_unique<Win32Window>(GetModuleHandleW(nullptr));
    window->Show(SW_SHOWNORMAL);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    child = fs::path(self).parent_path() / L"yabasic.exe";
    dir =
        fs::temp_directory_path() / ("tidybas-win32-run-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir);
    Form().RunWith = "\"" + child.string() + "\" %f";
  }
  void TearDown() override {
    window.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  frmMain& Form() { return window->Form(); }
  Win32OutputWindow& Output() { return window->Output(); }

  void Run(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    Form().ClearHistory();  // what a test typed is not to be saved
    ASSERT_TRUE(Form().OpenFile((dir / name).string()));
    SendMessageW(window->Canvas(), WM_SETFOCUS, 0, 0);
    SetFocus(window->Canvas());
    int32_t f5 = VK_F5;
    Form().KeyPress(f5);
  }
  // Runs the message loop until done, or for ms at most.
  static bool Pump(const std::function<bool()>& done, DWORD ms = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > ms) return false;
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(5);
    }
    return true;
  }
  std::wstring Row(int i) {
    const LRESULT n = SendMessageW(Output().Lines(), LB_GETTEXTLEN, i, 0);
    if (n < 0) return L"";
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(Output().Lines(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
  }
  int Rows() { return static_cast<int>(SendMessageW(Output().Lines(), LB_GETCOUNT, 0, 0)); }
  std::string Status() { return wintext::ToUtf8(wintext::WindowText(Output().Status())); }

  std::unique_ptr<Win32Window> window;
  fs::path child, dir;
};

TEST_F(Win32RunTest, PrintsReadsTheLineBoxLinksTheErrorAndShowsTheExitStatus) {
  ASSERT_TRUE(fs::exists(child)) << child.string();
  Run("prog.yab", "first\nsecond\nthird\n");
  ASSERT_TRUE(Output().Window());
  EXPECT_TRUE(IsWindowVisible(Output().Window()));
  ASSERT_TRUE(Pump([this] { return Rows() >= 2 && Row(1) == L"name? "; })) << Rows();
  EXPECT_EQ(Row(0), L"hello from first");
  EXPECT_TRUE(Output().Running());

  // Enter in the line box, through the message loop's key handling.
  SetWindowTextW(Output().Input(), L"bob");
  MSG enter{Output().Input(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(Output().TakeKey(enter));
  ASSERT_TRUE(Pump([this] { return !Output().Running(); }));
  Pump([] { return false; }, 100);  // the list follows within 40 ms
  EXPECT_EQ(Status(), "Exit status 3");
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Row(1), L"name? bob");
  EXPECT_EQ(Row(2), L"hi bob");
  EXPECT_EQ(Row(3).substr(0, 12), L"---Error in ");

  // Enter on the error line: the cursor goes to line 1 in the gutter, marked.
  SendMessageW(Output().Window(), WM_VKEYTOITEM, MAKEWPARAM(VK_RETURN, 3),
               reinterpret_cast<LPARAM>(Output().Lines()));
  EXPECT_EQ(Form().CurY, 1);
  EXPECT_EQ(modSTR::Lines[1].Mark, 1);
}

TEST_F(Win32RunTest, StopAndEscapeEndAProgramPrintingWithoutEnd) {
  Run("loop.yab", "loop\n");
  ASSERT_TRUE(Pump([this] { return Form().RunSession->output.End() > 20000; }));
  EXPECT_TRUE(Output().Running());
  // The editor goes on while it prints.
  const DWORD before = GetTickCount();
  PostMessageW(window->Canvas(), WM_CHAR, 'z', 0);
  ASSERT_TRUE(Pump([] { return std::string(modSTR::Lines[0].Text).rfind("z", 0) == 0; }, 5000));
  std::cout << "[ measure  ] key handled " << GetTickCount() - before
            << " ms after it was posted, during endless output\n";
  EXPECT_LE(Form().RunSession->output.End() - Form().RunSession->output.First(),
            run::OutputBuffer::kMaxLines);
  SendMessageW(Output().Window(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED),
               reinterpret_cast<LPARAM>(Output().StopButton()));
  EXPECT_FALSE(Output().Running());
  EXPECT_EQ(Status(), "Ended (stopped or crashed)");

  Run("loop.yab", "loop\n");
  ASSERT_TRUE(Pump([this] { return Form().RunSession->output.End() > 100; }));
  MSG escape{Output().Lines(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(Output().TakeKey(escape));
  EXPECT_FALSE(Output().Running());
  // What the stopped run's reader still posted does not reach the next run.
  Run("prog.yab", "again\n");
  ASSERT_TRUE(Pump([this] { return Rows() >= 1 && Row(0) == L"hello from again"; }));
  Output().Stop();
}

}  // namespace
