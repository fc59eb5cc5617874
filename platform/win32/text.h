#pragma once
// Text at the layer's edges: the editor's Windows-1252 and UTF-8 paths
// against the UTF-16 of the Windows calls.
#include <cstdint>
#include <string>

#include "platform/win32/win.h"

namespace wintext {

std::wstring FromCp1252(const std::string& text);
// A character that Windows-1252 cannot hold (a surrogate pair included) becomes "?".
std::string ToCp1252(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
std::string ToUtf8(const std::wstring& text);
// A window's text (a control's contents).
std::wstring WindowText(HWND window);
// The system's own words for an error code, in UTF-8.
std::string SystemMessage(DWORD error);

// WM_CHAR's UTF-16 units as the editor's character codes.
class TypedChars {
 public:
  // The Windows-1252 code of the character this unit ends ("?" for one outside
  // it); -1 for the first half of a surrogate pair.
  int16_t Code(wchar_t unit);

 private:
  wchar_t high_ = 0;
};

}  // namespace wintext
