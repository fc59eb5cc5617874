// The real Win32 window under Wine: the messages the layer turns into the
// editor's events, and the windows it makes. Keys and the pop-up menu come
// from real input in the smoke test (tests/win32/smoke.py).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "input/keyboard_hook.h"
#include "platform/win32/main_window.h"
#include "settings/settings.h"
#include "window_fixture.h"
// DROPFILES, after <windows.h>.
#include <shlobj.h>

namespace {

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_fixture::ResetModules();
    window = std::make_unique<Win32Window>(GetModuleHandleW(nullptr));
    window->Show(SW_SHOWNORMAL);
    canvas = window->Canvas();
  }
  void TearDown() override { window.reset(); }

  frmMain& Form() { return window->Form(); }
  std::string Text(int y) { return modSTR::Lines.at(y).Text; }

  void Load(const std::vector<std::string>& lines) { window_fixture::Load(Form(), lines); }
  // The middle of column c's cell on line y, as a mouse message's lParam.
  LPARAM Cell(int c, int y) {
    return MAKELPARAM(44 + c * Form().CharWidth + Form().CharWidth / 2,
                      (y - Form().TopLine) * Form().LineHeight + Form().LineHeight / 2);
  }
  static RECT ChildRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  static std::wstring TextOf(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
  }

  std::unique_ptr<Win32Window> window;
  HWND canvas = nullptr;
};

TEST_F(Win32WindowTest, StartsAsDesignedWithTheHookAndTheSubclassInPlace) {
  EXPECT_EQ(TextOf(window->Window()), L"Form1");
  RECT client{};
  GetClientRect(window->Window(), &client);
  EXPECT_EQ(client.right, 817);
  EXPECT_EQ(client.bottom, 432);
  const RECT pc = ChildRect(canvas);
  EXPECT_EQ(pc.left, 8);
  EXPECT_EQ(pc.top, 8);
  EXPECT_EQ(pc.right - pc.left, 801);
  EXPECT_EQ(pc.bottom - pc.top, 416);
  EXPECT_EQ(Form().BoxWidth, 801);
  EXPECT_EQ(Form().BoxHeight, 416);
  EXPECT_GT(Form().LineHeight, 0);
  EXPECT_GT(Form().CharWidth, 0);
  EXPECT_EQ(GetFocus(), canvas);

  // List1: a hidden list box inside the canvas at its design place and size.
  HWND list = window->List().Handle();
  EXPECT_EQ(GetParent(list), canvas);
  EXPECT_FALSE(IsWindowVisible(list));
  const RECT lr = ChildRect(list);
  EXPECT_EQ(lr.left, 8);
  EXPECT_EQ(lr.top, 296);
  EXPECT_EQ(lr.right - lr.left, 113);
  EXPECT_EQ(lr.bottom - lr.top, 114);

  EXPECT_NE(modKeybHook::HookHandle, 0);
  EXPECT_NE(GetWindowLongPtrW(canvas, GWLP_WNDPROC), GetClassLongPtrW(canvas, GCLP_WNDPROC))
      << "the canvas is not subclassed";
}

TEST_F(Win32WindowTest, WheelMessagesScrollThroughTheEditorsProcedure) {
  Load(std::vector<std::string>(100, "x"));
  const auto wheel = [&](int delta, WORD keys) {
    return SendMessageW(canvas, 0x020A, MAKEWPARAM(keys, static_cast<WORD>(delta)), 0);
  };
  EXPECT_EQ(wheel(-120, 0), 0);
  EXPECT_EQ(Form().TopLine, 3);
  wheel(-240, 0);  // two notches in one message are still three lines
  EXPECT_EQ(Form().TopLine, 6);
  wheel(-120, MK_CONTROL | MK_SHIFT);  // with keys held: the last plain direction
  EXPECT_EQ(Form().TopLine, 9);
  wheel(30, 0);  // a fine-grained delta: the last plain direction too
  EXPECT_EQ(Form().TopLine, 12);
  wheel(120, 0);
  EXPECT_EQ(Form().TopLine, 9);
  // Ctrl alone zooms: a notch away from the user a size larger, toward it smaller.
  const int32_t height = Form().LineHeight;
  wheel(120, MK_CONTROL);
  EXPECT_GT(Form().LineHeight, height);
  wheel(-120, MK_CONTROL);
  EXPECT_EQ(Form().LineHeight, height);
  EXPECT_EQ(Form().TopLine, 9);
}

TEST_F(Win32WindowTest, OtherMessagesReachTheCanvasWithTheirFullWidthValues) {
  // A buffer above 4 GB: a pointer cut to the editor's 32-bit copy would miss it.
  auto* high = static_cast<wchar_t*>(
      VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
  ASSERT_NE(high, nullptr);
  ASSERT_GT(reinterpret_cast<uintptr_t>(high), 0xFFFFFFFFu);
  wcscpy(high, L"canvas text");
  EXPECT_EQ(SendMessageW(canvas, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(high)), TRUE);
  wchar_t* back = high + 100;
  EXPECT_EQ(SendMessageW(canvas, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(back)), 11);
  EXPECT_STREQ(back, L"canvas text");
  VirtualFree(high, 0, MEM_RELEASE);
}

TEST_F(Win32WindowTest, ClosingUnloadsTheFindDialogAndReleasesTheHookAndTheSubclass) {
  Form().mnuFind_Click();
  HWND find = window->Find().Window();
  ASSERT_TRUE(IsWindow(find));
  PostMessageW(window->Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(window->Run(), 0);  // nonzero when the hook or the subclass stayed
  EXPECT_FALSE(IsWindow(find));
  EXPECT_EQ(window->Window(), nullptr);
}

TEST_F(Win32WindowTest, TheCanvasFollowsTheWindowUnlessItGetsTooSmall) {
  const auto resize = [&](int w, int h) {
    RECT outer{0, 0, w, h};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window->Window(), GWL_STYLE)),
                       FALSE, 0);
    SetWindowPos(window->Window(), nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  };
  resize(1000, 600);
  RECT pc = ChildRect(canvas);
  EXPECT_EQ(pc.right - pc.left, 984);
  EXPECT_EQ(pc.bottom - pc.top, 584);
  EXPECT_EQ(Form().BoxWidth, 984);
  EXPECT_EQ(Form().pc.Width(), 984);
  EXPECT_EQ(Form().pc.Height(), 584);
  resize(300, 56);  // 40 pixels high after the margins: the canvas stays
  pc = ChildRect(canvas);
  EXPECT_EQ(pc.right - pc.left, 984);
  EXPECT_EQ(Form().BoxHeight, 584);
}

TEST_F(Win32WindowTest, TypedCharactersReachTheEditorAsWindows1252Codes) {
  Load({""});
  for (const wchar_t unit : {L'a', L'\x20AC', L'\xD83D', L'\xDE00'})
    SendMessageW(canvas, WM_CHAR, unit, 0);
  EXPECT_EQ(Text(0), "a\x80?");
  SendMessageW(canvas, WM_CHAR, 1, 0);  // Ctrl+A selects everything
  EXPECT_EQ(Form().GetSelect(), -1);
}

// The canvas as the screen shows it, as colour values.
std::vector<uint32_t> ScreenOf(HWND canvas, int w, int h) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(canvas), memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(memory, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const auto* px = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < out.size(); ++i) out[i] = Surface::FromPixel(px[i]);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(canvas, screen);
  return out;
}

TEST_F(Win32WindowTest, ARepaintInvalidatesWhatItDrewAndTheScreenShowsAWholeRepaint) {
  Load(std::vector<std::string>(40, "    dim a = \"text\" ' note"));
  frmMain& f = Form();
  f.CurX = 4;
  f.CurY = 10;
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  SendMessageW(canvas, WM_CHAR, L'x', 0);
  EXPECT_EQ(Text(10).substr(0, 6), "    xD");
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(canvas, &pending, FALSE));  // shown at once
  // The blink hides the caret at once, and draws it again at the next paint:
  // only the bar is left to paint.
  f.CaretPhase = 1;
  f.Timer1_Timer();
  f.Timer1_Timer();
  ASSERT_TRUE(GetUpdateRect(canvas, &pending, FALSE));
  EXPECT_EQ(pending.left, f.CaretPxX);
  EXPECT_EQ(pending.right, f.CaretPxX + 1);
  EXPECT_EQ(pending.top, f.CaretPxY);
  EXPECT_EQ(pending.bottom, f.CaretPxY + f.LineHeight - 1);
  UpdateWindow(canvas);
  f.scOYP = -1;
  f.DrawBOX();  // the caret as a repaint draws it
  const std::vector<uint32_t> shown = ScreenOf(canvas, f.pc.Width(), f.pc.Height());
  f.Shown.Forget();
  f.scOYP = -1;
  f.DrawBOX();
  for (int y = 0; y < f.pc.Height(); ++y)
    for (int x = 0; x < f.pc.Width(); ++x)
      ASSERT_EQ(shown[static_cast<size_t>(y) * f.pc.Width() + x], f.pc.Pixel(x, y))
          << x << "," << y;
}

TEST_F(Win32WindowTest, MouseMessagesPlaceTheCursorAndSelectAWord) {
  Load({"Dim abc As String"});
  SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, Cell(5, 0));
  SendMessageW(canvas, WM_LBUTTONUP, 0, Cell(5, 0));
  EXPECT_EQ(Form().CurX, 6);  // the right half of column 5's cell snaps to the gap after it
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, Cell(5, 0));
  SendMessageW(canvas, WM_LBUTTONUP, 0, Cell(5, 0));
  EXPECT_EQ(Form().SelStartX, 4);
  EXPECT_EQ(Form().SelEndX, 7);
  // Shift+click: the selection runs from the cursor to the click.
  SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, Cell(0, 0));
  SendMessageW(canvas, WM_LBUTTONUP, 0, Cell(0, 0));
  SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Cell(9, 0));
  SendMessageW(canvas, WM_LBUTTONUP, MK_SHIFT, Cell(9, 0));
  EXPECT_EQ(Form().CurX, 1);
  EXPECT_EQ(Form().SelStartX, 1);
  EXPECT_EQ(Form().SelEndX, 10);
}

TEST_F(Win32WindowTest, TheMiddleButtonPansWhileTheCanvasHoldsTheMouse) {
  Load(std::vector<std::string>(100, "x"));
  const int y = 50, below = y + Form().LineHeight * 3 / 2;
  SendMessageW(canvas, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, y));
  EXPECT_EQ(GetCapture(), canvas);
  // One and a half lines below the press point: six lines a move.
  SendMessageW(canvas, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(100, below));
  EXPECT_EQ(Form().TopLine, 6);
  SendMessageW(canvas, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(100, below));
  EXPECT_EQ(Form().TopLine, 12);
  SendMessageW(canvas, WM_MBUTTONUP, 0, MAKELPARAM(100, below));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(100, below));
  EXPECT_EQ(Form().TopLine, 12);
}

TEST_F(Win32WindowTest, ThePointerIsTheIBeamOverTheTextOnly) {
  const HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM), arrow = LoadCursorW(nullptr, IDC_ARROW);
  SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
  EXPECT_EQ(window->Host().Cursor(), ibeam);
  EXPECT_EQ(SendMessageW(canvas, WM_SETCURSOR, reinterpret_cast<WPARAM>(canvas),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(GetCursor(), ibeam);
  SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(41, 50));  // the I-beam starts at 42
  EXPECT_EQ(window->Host().Cursor(), arrow);
  SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(Form().BoxWidth - 16, 50));  // the scrollbar
  EXPECT_EQ(window->Host().Cursor(), arrow);
}

TEST_F(Win32WindowTest, TheCompletionListTakesTypedCharactersAndRefills) {
  Load({"pr"});
  Form().CurX = Form().WantX = 2;
  Form().UnSelect();
  Form().CompleteWord();  // what Ctrl+Space runs
  HWND list = window->List().Handle();
  ASSERT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetFocus(), list);
  ASSERT_EQ(window->List().ListCount(), 3);
  EXPECT_EQ(window->List().List(1), "private");
  EXPECT_EQ(modSettings::Keywords.at(window->List().ItemData(1)), "private");
  EXPECT_EQ(window->List().ListIndex(), 0);
  SendMessageW(list, WM_CHAR, 'i', 0);  // to the editor, not to the list's own search
  EXPECT_EQ(Text(0), "pri");
  EXPECT_EQ(window->List().ListCount(), 2);
  SendMessageW(list, WM_CHAR, 'n', 0);  // one match left: replaced at once
  EXPECT_EQ(Text(0), "Print");          // recased by the repaint
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetFocus(), canvas);
}

// Escape and Enter reach the list as characters and let it go; Enter then
// breaks the line in the canvas.
TEST_F(Win32WindowTest, EscapeAndEnterCloseTheCompletionList) {
  for (const wchar_t key : {L'\x1b', L'\r'}) {
    SCOPED_TRACE(static_cast<int>(key));
    Load({"pr"});
    Form().CurX = Form().WantX = 2;
    Form().UnSelect();
    Form().CompleteWord();
    HWND list = window->List().Handle();
    ASSERT_TRUE(IsWindowVisible(list));
    SendMessageW(list, WM_CHAR, key, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), canvas);
    EXPECT_EQ(Text(0), "pr");
    EXPECT_EQ(modSTR::LineCount(), key == L'\r' ? 2 : 1);
    SendMessageW(canvas, WM_CHAR, 'a', 0);  // typing again, in the canvas
    SendMessageW(canvas, WM_CHAR, ' ', 0);
    EXPECT_EQ(Text(key == L'\r' ? 1 : 0), key == L'\r' ? "a " : "pra ");
  }
}

// Windows types Shift+Tab as the character 9 with Shift down.
TEST_F(Win32WindowTest, ShiftTabOutdents) {
  Load({"      x", "    y", "z"});
  Form().CurX = Form().WantX = 7;
  Form().UnSelect();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(canvas, WM_CHAR, '\t', 0);
  EXPECT_EQ(Text(0), "  x");
  EXPECT_EQ(Form().CurX, 3);
  Form().SelStartY = 0;
  Form().SelEndX = 1;
  Form().SelEndY = 2;
  SendMessageW(canvas, WM_CHAR, '\t', 0);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Text(0), "  x");  // less than a step: a block leaves it
  EXPECT_EQ(Text(1), "y");
  SendMessageW(canvas, WM_CHAR, '\t', 0);  // without Shift: Tab indents the block
  EXPECT_EQ(Text(1), "    y");
}

TEST_F(Win32WindowTest, TheFindDialogIsAWindowOfItsOwnWithALiveText) {
  Load({"Print a", "print b"});
  Form().mnuFind_Click();
  HWND find = window->Find().Window();
  ASSERT_TRUE(IsWindowVisible(find));
  EXPECT_EQ(GetWindow(find, GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(find), nullptr);
  EXPECT_EQ(TextOf(find), L"Find");
  RECT client{};
  GetClientRect(find, &client);
  EXPECT_EQ(client.right, 304);
  EXPECT_EQ(client.bottom, 89);
  EXPECT_EQ(Form().SearchLine, "Print");  // the word at the cursor

  // Typing in the box (a change of its text) is the live highlight's text.
  HWND text1 = GetDlgItem(find, 10);
  SetWindowTextW(text1, L"b");
  EXPECT_EQ(Form().SearchLine, "b");
  // "Close" hides; the close box unloads.
  SendMessageW(GetDlgItem(find, 102), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(find));
  EXPECT_TRUE(window->Find().Loaded());
  EXPECT_EQ(Form().SearchLine, "b");
  SendMessageW(find, WM_CLOSE, 0, 0);
  EXPECT_FALSE(window->Find().Loaded());
  EXPECT_FALSE(IsWindow(find));
}

TEST_F(Win32WindowTest, TheFindDialogsButtonsSearchAndEscapeHidesIt) {
  Load({"abc x abc", "zz"});
  Form().mnuFind_Click();
  HWND find = window->Find().Window();
  SetWindowTextW(GetDlgItem(find, 10), L"abc");
  EXPECT_EQ(SendMessageW(find, DM_GETDEFID, 0, 0), MAKELRESULT(101, DC_HASDEFID));  // Enter: "Next"
  SendMessageW(GetDlgItem(find, 101), BM_CLICK, 0, 0);
  EXPECT_EQ(Form().SelStartX, 0);
  SendMessageW(GetDlgItem(find, 101), BM_CLICK, 0, 0);
  EXPECT_EQ(Form().SelStartX, 6);
  EXPECT_EQ(Form().SelEndX, 9);
  SetWindowTextW(GetDlgItem(find, 10), L"q");
  SendMessageW(GetDlgItem(find, 100), BM_CLICK, 0, 0);  // "Find"
  HWND message = GetDlgItem(find, 13);
  EXPECT_EQ(TextOf(message), L"\"q\" was not found.");
  RECT r = ChildRect(message);
  EXPECT_EQ(r.left, 24);
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(Form().SelStartX, 6);               // nothing moved
  SendMessageW(find, WM_COMMAND, IDCANCEL, 0);  // what the dialog manager makes of Escape
  EXPECT_FALSE(IsWindowVisible(find));
  EXPECT_TRUE(window->Find().Loaded());
}

TEST_F(Win32WindowTest, TheReplaceDialogReplacesAndItsCloseBoxOnlyHidesIt) {
  Load({"Abc abc", "abc"});
  SendMessageW(canvas, WM_CHAR, 8, 0);  // Backspace: no Ctrl held, so not Ctrl+H
  EXPECT_FALSE(window->Replace().Loaded());
  Form().mnuReplace_Click();
  HWND replace = window->Replace().Window();
  ASSERT_TRUE(IsWindowVisible(replace));
  EXPECT_EQ(GetWindow(replace, GW_OWNER), nullptr);
  EXPECT_EQ(TextOf(replace), L"Replace");
  RECT client{};
  GetClientRect(replace, &client);
  EXPECT_EQ(client.right, 392);
  EXPECT_EQ(client.bottom, 145);
  const std::pair<int, const wchar_t*> captions[] = {{12, L"Match case"},
                                                     {100, L"Find"},
                                                     {101, L"Replace"},
                                                     {102, L"Replace All"},
                                                     {103, L"Close"}};
  for (const auto& [id, caption] : captions) EXPECT_EQ(TextOf(GetDlgItem(replace, id)), caption);
  EXPECT_EQ(Form().SearchLine, "Abc");  // the word at the cursor

  SetWindowTextW(GetDlgItem(replace, 11), L"x");
  SendMessageW(GetDlgItem(replace, 12), BM_CLICK, 0, 0);  // "Match case" on
  EXPECT_TRUE(Form().SearchMatchCase);
  SendMessageW(GetDlgItem(replace, 102), BM_CLICK, 0, 0);
  EXPECT_EQ(Text(0), "x abc");
  EXPECT_EQ(Text(1), "abc");
  EXPECT_EQ(TextOf(GetDlgItem(replace, 13)), L"Replaced 1 match.");

  SendMessageW(replace, WM_CLOSE, 0, 0);
  EXPECT_TRUE(window->Replace().Loaded());
  EXPECT_FALSE(IsWindowVisible(replace));
  EXPECT_FALSE(Form().SearchMatchCase);
  Form().Undo();
  EXPECT_EQ(Text(0), "Abc abc");
}

// The modal dialog of Ctrl+G, answered from a timer that its message loop runs.
TEST_F(Win32WindowTest, CtrlGAsksForTheLineInADialogOfItsOwn) {
  Load({"a", "b", "c", "d"});
  static std::wstring prompt;
  const auto answer = [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(nullptr, L"Go to Line");
    if (!dialog) return;
    KillTimer(nullptr, id);
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, 0xFFFF, text, 64);
    prompt = text;
    SetDlgItemTextW(dialog, 10, L"2");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  };
  SetTimer(nullptr, 0, 50, answer);
  SendMessageW(canvas, WM_CHAR, 7, 0);
  EXPECT_EQ(prompt, L"Line number (0 to 3):");
  EXPECT_EQ(Form().CurY, 2);
  EXPECT_EQ(Form().CurX, 0);
}

// A folder of its own for the files one test makes.
class Win32WindowFileTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir = std::wstring(temp) + L"tidybas-window-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::wstring& f : made) DeleteFileW(f.c_str());
    RemoveDirectoryW(dir.c_str());
    Win32WindowTest::TearDown();
  }
  std::wstring Make(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = dir + L"\\" + name;
    std::string error;
    platform::FileStamp stamp;
    EXPECT_TRUE(window->Files().Write(wintext::ToUtf8(path), bytes, error, stamp)) << error;
    made.push_back(path);
    return path;
  }

  std::wstring dir;
  std::vector<std::wstring> made;
};

TEST_F(Win32WindowFileTest, TheCommandLinesFileOpensOrBecomesANewOne) {
  const std::wstring path = Make(L"prog \x20AC.bas", "a = 1\r\nb = 2\r\n");
  // A relative name is taken in the current folder.
  SetCurrentDirectoryW(dir.c_str());
  window->OpenArgument(L"prog \x20AC.bas");
  EXPECT_EQ(Text(0), "a = 1");
  EXPECT_EQ(Text(1), "b = 2");
  EXPECT_EQ(TextOf(window->Window()), L"prog \x20AC.bas - Form1");

  window->OpenArgument(dir + L"\\new.bas");  // no such file yet: an empty document bound to it
  EXPECT_EQ(modSTR::LineCount(), 1);
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(TextOf(window->Window()), L"new.bas - Form1");
  made.push_back(dir + L"\\new.bas");
  EXPECT_TRUE(Form().SaveFile());
  EXPECT_NE(GetFileAttributesW((dir + L"\\new.bas").c_str()), INVALID_FILE_ATTRIBUTES);
  SetCurrentDirectoryW(L"C:\\");
}

TEST_F(Win32WindowFileTest, AFileDroppedOnTheWindowOpens) {
  const std::wstring path = Make(L"dropped.bas", "Print 3\n");
  // What the shell hands over: a DROPFILES block with the wide names, ended by two NULs.
  const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(),
              path.size() * sizeof(wchar_t));
  GlobalUnlock(drop);
  SendMessageW(window->Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_EQ(Text(0), "Print 3");
  EXPECT_EQ(TextOf(window->Window()), L"dropped.bas - Form1");
  EXPECT_TRUE(GetWindowLongPtrW(window->Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(Win32WindowTest, TheClipboardHoldsWindows1252TextAsUnicode) {
  Win32Host& host = window->Host();
  host.ClearClipboard();
  EXPECT_EQ(host.ClipboardText().text, "");
  host.SetClipboardText("caf\xE9\r\n\x80 1");
  EXPECT_EQ(host.ClipboardText().text, "caf\xE9\r\n\x80 1");
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* chars = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_NE(chars, nullptr);
  EXPECT_STREQ(chars, L"caf\xE9\r\n\x20AC 1");
  GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
}

}  // namespace
