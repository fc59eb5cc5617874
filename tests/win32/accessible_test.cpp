// The canvas through Active Accessibility, asked as a screen reader asks: the
// object AccessibleObjectFromWindow finds for the canvas's client area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win32/main_window.h"
#include "window_fixture.h"
// After <windows.h>.
#include <ole2.h>
#include <oleacc.h>

namespace {

const VARIANT kSelf = [] {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}();

class CanvasAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client's own COM, as any screen reader has it.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    window_fixture::ResetModules();
    window = std::make_unique<Win32Window>(GetModuleHandleW(nullptr));
    window->Show(SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (object) object->Release();
    window.reset();
    CoUninitialize();
  }

  // The client object of the canvas, kept in `object`.
  IAccessible* Client() {
    if (!object) {
      EXPECT_EQ(AccessibleObjectFromWindow(window->Canvas(), OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object)),
                S_OK);
    }
    return object;
  }
  // A text property of the object itself.
  std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    EXPECT_EQ((Client()->*get)(kSelf, &text), S_OK);
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : L"<null>";
    SysFreeString(text);
    return s;
  }
  std::wstring Name() { return Text(&IAccessible::get_accName); }
  std::wstring Value() { return Text(&IAccessible::get_accValue); }
  LONG State() {
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(Client()->get_accState(kSelf, &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    return state.lVal;
  }
  static std::wstring Caption(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
  }

  std::unique_ptr<Win32Window> window;
  IAccessible* object = nullptr;
};

TEST_F(CanvasAccessibleTest, TheCanvasIsATextNamedAsTheWindowsCaption) {
  ASSERT_NE(Client(), nullptr);
  EXPECT_EQ(Name(), L"Form1");
  VARIANT role;
  VariantInit(&role);
  EXPECT_EQ(Client()->get_accRole(kSelf, &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);

  // The name follows the caption: read when asked, not when the object was made.
  window->OpenArgument(L"C:\\nowhere\\new.bas");  // no such file: a new document bound to it
  EXPECT_EQ(Caption(window->Window()), L"new.bas - Form1");
  EXPECT_EQ(Name(), L"new.bas - Form1");
}

TEST_F(CanvasAccessibleTest, ItIsFocusableAndFocusedWhileTheCanvasHasTheFocus) {
  ASSERT_EQ(GetFocus(), window->Canvas());
  EXPECT_EQ(State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
            STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
  SetFocus(nullptr);
  EXPECT_EQ(State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), STATE_SYSTEM_FOCUSABLE);
}

TEST_F(CanvasAccessibleTest, ItsValueIsTheCaretsLine) {
  window_fixture::Load(window->Form(), {"10 Print \"caf\xE9\"", "20 Goto 10"});
  EXPECT_EQ(Value(), L"10 Print \"caf\xE9\"");  // Windows-1252, as the editor keeps it
  window->Form().CurY = 1;
  EXPECT_EQ(Value(), L"20 Goto 10");
}

TEST_F(CanvasAccessibleTest, TheRestIsTheWindowSystemsOwnAnswer) {
  HWND canvas = window->Canvas();
  // Where the canvas is on the screen.
  RECT r{};
  GetWindowRect(canvas, &r);
  LONG x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(Client()->accLocation(&x, &y, &w, &h, kSelf), S_OK);
  EXPECT_EQ(x, r.left);
  EXPECT_EQ(y, r.top);
  EXPECT_EQ(w, 801);
  EXPECT_EQ(h, 416);
  // The object leads back to its window, and so does its parent, the canvas's window object.
  const auto windowOf = [](IUnknown* object) {
    IAccessible* a = nullptr;
    HWND found = nullptr;
    if (SUCCEEDED(object->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&a)))) {
      EXPECT_EQ(WindowFromAccessibleObject(a, &found), S_OK);
      a->Release();
    }
    return found;
  };
  EXPECT_EQ(windowOf(Client()), canvas);
  IDispatch* parent = nullptr;
  ASSERT_EQ(Client()->get_accParent(&parent), S_OK);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(windowOf(parent), canvas);
  parent->Release();

  // Other objects of the canvas are the default ones, not the text.
  IAccessible* frame = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(canvas, OBJID_WINDOW, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&frame)),
            S_OK);
  VARIANT role;
  VariantInit(&role);
  frame->get_accRole(kSelf, &role);
  EXPECT_FALSE(role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_TEXT);
  frame->Release();
}

TEST_F(CanvasAccessibleTest, AnObjectStillHeldAfterTheWindowHasGoneAnswersDisconnected) {
  ASSERT_NE(Client(), nullptr);
  window.reset();
  BSTR text = nullptr;
  EXPECT_EQ(object->get_accName(kSelf, &text), RPC_E_DISCONNECTED);
  EXPECT_EQ(object->get_accValue(kSelf, &text), RPC_E_DISCONNECTED);
  EXPECT_EQ(text, nullptr);
}

}  // namespace
