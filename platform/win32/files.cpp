#include "platform/win32/files.h"

#include <algorithm>

#include "core/document_file.h"
#include "platform/win32/text.h"

namespace {

constexpr wchar_t kTitle[] = L"tidybas";
constexpr wchar_t kFilter[] = L"BASIC sources (*.bas)\0*.bas\0All files (*.*)\0*.*\0";

bool Fail(std::string& error, DWORD code) {
  error = wintext::SystemMessage(code);
  return false;
}

// Writes all of the bytes; WriteFile takes at most 4 GB a call.
bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// The file dialogs share everything but the call and the flags.
std::string AskPath(HWND owner, const std::wstring& start, bool save) {
  std::wstring buffer(32768, L'\0');
  buffer.replace(0, std::min(start.size(), buffer.size() - 1), start);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = L"bas";
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
              (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return {};
  buffer.resize(buffer.find(L'\0'));
  return wintext::ToUtf8(buffer);
}

}  // namespace

bool Win32Files::Read(const std::string& path, std::string& bytes, std::string& error) {
  const std::wstring wpath = wintext::FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wpath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "It is a folder, not a file";  // the system would only say "Access is denied"
    return false;
  }
  HANDLE file = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(error, GetLastError());
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != FALSE;
  DWORD code = ok ? 0 : GetLastError();
  // A file larger than the editor can hold is refused before it is read.
  if (ok) {
    error = docfile::SizeError(static_cast<uint64_t>(size.QuadPart));
    if (!error.empty()) {
      CloseHandle(file);
      return false;
    }
  }
  std::string data;
  if (ok) {
    data.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < data.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
      DWORD got = 0;
      ok = ReadFile(file, data.data() + done, chunk, &got, nullptr) != FALSE;
      if (!ok) code = GetLastError();
      if (ok && got == 0) data.resize(done);  // the file shrank while being read
      done += got;
    }
  }
  CloseHandle(file);
  if (!ok) return Fail(error, code);
  bytes = std::move(data);
  return true;
}

bool Win32Files::Write(const std::string& path, const std::string& bytes, std::string& error) {
  // The temporary file sits beside the target, so that the rename stays on one volume.
  const std::wstring target = wintext::FromUtf8(path);
  const std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(error, GetLastError());
  bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
  DWORD code = ok ? 0 : GetLastError();
  CloseHandle(file);
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    code = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    return Fail(error, code);
  }
  return true;
}

std::string Win32Files::AskOpenPath() {
  return AskPath(owner_, {}, false);
}

std::string Win32Files::AskSavePath(const std::string& suggested) {
  return AskPath(owner_, wintext::FromUtf8(suggested), true);
}

void Win32Files::ShowMessage(const std::string& text) {
  MessageBoxW(owner_, wintext::FromUtf8(text).c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

platform::Files::Answer Win32Files::AskSaveChanges(const std::string& text) {
  switch (MessageBoxW(owner_, wintext::FromUtf8(text).c_str(), kTitle,
                      MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Answer::Save;
    case IDNO:
      return Answer::Discard;
    default:
      return Answer::Cancel;
  }
}

platform::Files::Answer Win32Files::AskLossySave(const std::string& text) {
  // A message box has no button named "Save As": its buttons are explained below the text.
  const std::wstring body =
      wintext::FromUtf8(text) +
      L"\n\nYes: save anyway.  No: save under another name.  Cancel: do not save.";
  switch (MessageBoxW(owner_, body.c_str(), kTitle, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
      return Answer::Save;
    case IDNO:
      return Answer::SaveAs;
    default:
      return Answer::Cancel;
  }
}
