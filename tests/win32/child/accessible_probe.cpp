// A screen reader's first question, from a process of its own: the smoke test
// runs this beside the editor. It finds the editor's canvas, asks for its
// client object and prints what that says of itself, one "key=value" line
// each, in UTF-8; exit code 1 when there is no editor, 2 when no object answers.
#include <windows.h>
// After <windows.h>.
#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(BSTR text) {
  if (!text) return "<null>";
  const int wide = static_cast<int>(SysStringLen(text));
  std::string out(static_cast<size_t>(
                      WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, wide, out.data(), static_cast<int>(out.size()), nullptr,
                      nullptr);
  SysFreeString(text);
  return out;
}

}  // namespace

int main() {
  HWND window = FindWindowW(L"tidybas.frmMain", nullptr);
  HWND canvas = window ? FindWindowExW(window, nullptr, L"tidybas.pc", nullptr) : nullptr;
  if (!canvas) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  const HRESULT hr =
      AccessibleObjectFromWindow(canvas, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(hr)) {
    std::printf("error=%08lx\n", static_cast<unsigned long>(hr));
    return 2;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (FAILED(object->get_accName(self, &text))) text = nullptr;
  std::printf("name=%s\n", Utf8(text).c_str());
  text = nullptr;
  if (FAILED(object->get_accValue(self, &text))) text = nullptr;
  std::printf("value=%s\n", Utf8(text).c_str());
  VARIANT v;
  VariantInit(&v);
  object->get_accRole(self, &v);
  std::printf("role=%ld\n", v.vt == VT_I4 ? v.lVal : -1L);
  VariantInit(&v);
  object->get_accState(self, &v);
  std::printf("state=%ld\n", v.vt == VT_I4 ? v.lVal : -1L);
  object->Release();
  CoUninitialize();
  return 0;
}
