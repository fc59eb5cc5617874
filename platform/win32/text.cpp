/*
 * Converts text between the editor's byte strings and UTF-16, and builds on that to read window
 * texts, word system errors and decode typed characters. The UTF-8 pair leaves the work to
 * Windows, while the Windows-1252 pair maps one character at a time. TypedChars is the one part
 * with state: it keeps the first half of a surrogate pair between calls, so one object must see
 * the units in order.
 */
#include "platform/win32/text.h"

#include "core/charset.h"

namespace wintext {

std::wstring FromCp1252(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  // Every Windows-1252 character lies in the Basic Multilingual Plane.
  for (const char c : text)
    out.push_back(static_cast<wchar_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

std::string ToCp1252(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t u = static_cast<char16_t>(text[i]);
    // A whole pair gives one byte, not two: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, and ++i skips the second half.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<char16_t>(text[++i]) - 0xDC00);
    out.push_back(UnicodeToCp1252(u));
  }
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  // The conversion call fails on a length of zero, so empty text returns first; otherwise one call
  // measures and a second fills.
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring WindowText(HWND window) {
  // The extra place is for the terminator; the count GetWindowTextW returns leaves it out, so the
  // resize drops it.
  std::wstring w(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  w.resize(static_cast<size_t>(GetWindowTextW(window, w.data(), static_cast<int>(w.size()))));
  return w;
}

std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // The text is copied before the system's buffer is freed. With no message for the code, 5 would
  // read "error 5".
  std::wstring text = n ? std::wstring(buffer, n) : L"error " + std::to_wstring(error);
  LocalFree(buffer);
  // System messages end in a full stop and a line break, which would get in the way inside a
  // longer sentence.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  return ToUtf8(text);
}

int16_t TypedChars::Code(wchar_t unit) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    high_ = unit;
    return -1;
  }
  std::wstring typed(1, unit);
  if (high_ && unit >= 0xDC00 && unit < 0xE000) typed.insert(typed.begin(), high_);
  // Cleared whatever the unit was, so an unpaired first half never joins a later character.
  high_ = 0;
  return static_cast<unsigned char>(ToCp1252(typed)[0]);
}

}  // namespace wintext
