#include "platform/win32/files.h"

#include <algorithm>
#include <random>

#include "core/document_file.h"
#include "core/save_temp.h"
#include "platform/win32/text.h"

namespace {

constexpr wchar_t kTitle[] = L"tidybas";

// "Name (*.a;*.b)", NUL, "*.a;*.b", NUL for each filter, and a NUL at the end;
// everything is "*.*" to the Windows dialogs.
const std::wstring& Filter() {
  static const std::wstring filter = [] {
    std::wstring all;
    for (const docfile::FileFilter& f : docfile::kFilters) {
      std::string patterns = f.patterns == "*" ? "*.*" : std::string(f.patterns);
      std::replace(patterns.begin(), patterns.end(), ' ', ';');
      const std::wstring w = wintext::FromUtf8(patterns);
      all += wintext::FromUtf8(std::string(f.name)) + L" (" + w + L")" + L'\0' + w + L'\0';
    }
    return all + L'\0';
  }();
  return filter;
}

bool Fail(std::string& error, DWORD code) {
  error = wintext::SystemMessage(code);
  return false;
}

// A long read or write is done in steps this long, each told to its progress.
constexpr size_t kStep = size_t{8} << 20;

// Writes all of the bytes.
bool WriteAll(HANDLE file, const std::string& bytes, const platform::Progress& progress) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - done, kStep));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
    if (progress) progress(static_cast<double>(done) / static_cast<double>(bytes.size()));
  }
  return true;
}

// Removes what saves of this target left when they were killed half-way: the
// plain files named as its temporaries, never a link, a folder or another name.
void RemoveStaleTemps(const std::wstring& folder, const std::string& name) {
  std::wstring pattern = wintext::FromUtf8(savetemp::Pattern(name));
  pattern.replace(pattern.size() - savetemp::kRandomLength, savetemp::kRandomLength, L"*");
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + pattern).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        savetemp::IsTempOf(wintext::ToUtf8(found.cFileName), name))
      DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

// Creates a new temporary for the target, never one that is there already.
HANDLE CreateTemp(const std::wstring& folder, const std::string& name, std::wstring& temp) {
  std::random_device random;
  std::string pattern = savetemp::Pattern(name);
  for (int tries = 0; tries < 100; ++tries) {
    for (size_t i = pattern.size() - savetemp::kRandomLength; i < pattern.size(); ++i)
      pattern[i] = savetemp::kRandomChars[random() % savetemp::kRandomChars.size()];
    temp = folder + wintext::FromUtf8(pattern);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Puts the written temporary in the target's place. ReplaceFile keeps what the
// target had besides its bytes (its ACL, attributes, creation time and other
// streams); only a new file takes the temporary as it is.
bool Replace(const std::wstring& target, const std::wstring& temp) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
    return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  // A folder of that name stays (Wine's ReplaceFile would move it aside).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) != FALSE;
}

// The folder part of a path, empty when it has none.
std::wstring FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::wstring() : wintext::FromUtf8(path.substr(0, cut + 1));
}

platform::FileStamp StampOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return {};
  const auto join = [](DWORD high, DWORD low) { return uint64_t{high} << 32 | low; };
  // FILETIME counts 100 ns steps.
  return {true, info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
          static_cast<int64_t>(
              join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100),
          join(info.nFileSizeHigh, info.nFileSizeLow)};
}

// The file dialogs share everything but the call and the flags; they start
// in the folder of the current file.
std::string AskPath(HWND owner, const std::string& current, const std::wstring& start, bool save) {
  std::wstring buffer(32768, L'\0');
  buffer.replace(0, std::min(start.size(), buffer.size() - 1), start);
  const std::wstring folder = FolderOf(current);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = Filter().c_str();
  if (!folder.empty()) ofn.lpstrInitialDir = folder.c_str();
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

bool Win32Files::Read(const std::string& path, std::string& bytes, std::string& error,
                      platform::FileStamp& stamp, const platform::Progress& progress) {
  const std::wstring wpath = wintext::FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wpath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "It is a folder, not a file";  // the system would only say "Access is denied"
    return false;
  }
  HANDLE file = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(error, GetLastError());
  const platform::FileStamp before = StampOf(file);  // a change while reading shows later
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
      const DWORD chunk = static_cast<DWORD>(std::min(data.size() - done, kStep));
      DWORD got = 0;
      ok = ReadFile(file, data.data() + done, chunk, &got, nullptr) != FALSE;
      if (!ok) code = GetLastError();
      if (ok && got == 0) data.resize(done);  // the file shrank while being read
      done += got;
      if (progress && !data.empty())
        progress(static_cast<double>(done) / static_cast<double>(data.size()));
    }
  }
  CloseHandle(file);
  if (!ok) return Fail(error, code);
  bytes = std::move(data);
  stamp = before;
  return true;
}

// The temporary file sits beside the target, so that the rename stays on one
// volume: at every moment the name holds the old text or the new. 0 or the
// system's error code.
DWORD Win32Files::WriteWhole(const std::string& path, const std::string& bytes,
                             platform::FileStamp& stamp, const platform::Progress& progress) {
  const std::wstring target = wintext::FromUtf8(path);
  const size_t cut = path.find_last_of("\\/:");  // C:prog.bas is in drive C's current folder
  const size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::wstring folder = wintext::FromUtf8(path.substr(0, start));
  const std::string name = path.substr(start);
  RemoveStaleTemps(folder, name);
  std::wstring temp;
  HANDLE file = CreateTemp(folder, name, temp);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  bool ok = WriteAll(file, bytes, progress) && FlushFileBuffers(file);
  DWORD code = ok ? 0 : GetLastError();
  const platform::FileStamp written = StampOf(file);  // the temporary is the file once renamed
  CloseHandle(file);
  if (ok && !Replace(target, temp)) {
    ok = false;
    code = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    return code;
  }
  stamp = written;
  return 0;
}

namespace {

// How many names the file has; 0 when it cannot be told.
DWORD LinksOf(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD links = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
  CloseHandle(file);
  return links;
}

// All of from, from its start, written over to from its start, cut there.
bool CopyAll(HANDLE from, HANDLE to) {
  if (SetFilePointer(from, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      SetFilePointer(to, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    return false;
  std::string buffer(1 << 16, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return false;
    if (got == 0) return SetEndOfFile(to) != FALSE;
    if (!WriteAll(to, buffer.substr(0, got), {})) return false;
  }
}

// Over the file itself, so that its other names stay: the old text goes to
// the backup first and is safe on disk before the file is touched; the backup
// goes once the new text is. A crash between leaves the old text in the
// backup, which the next save will not write over. Empty, or the reason.
std::string WriteInPlace(const std::string& path, const std::string& bytes,
                         platform::FileStamp& stamp, const platform::Progress& progress) {
  const size_t cut = path.find_last_of("\\/:");
  const size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string backup = path.substr(0, start) + savetemp::BackupName(path.substr(start));
  std::string error;
  HANDLE file =
      CreateFileW(wintext::FromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(error, GetLastError());
    return error;
  }
  HANDLE old = CreateFileW(wintext::FromUtf8(backup).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (old == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (code == ERROR_FILE_EXISTS)
      return "a save cut short earlier left the file's old text in \u201C" + backup +
             "\u201D; look at it, then move it away";
    Fail(error, code);
    return error;
  }
  DWORD code = CopyAll(file, old) && FlushFileBuffers(old) ? 0 : GetLastError();
  bool restore = false;
  if (code == 0) {
    const bool ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                    WriteAll(file, bytes, progress) && SetEndOfFile(file) && FlushFileBuffers(file);
    if (ok) stamp = StampOf(file);
    code = ok ? 0 : GetLastError();
    restore = !ok;
  }
  // A write that failed half-way gets the old text back from the backup.
  const bool restored = restore && CopyAll(old, file) && FlushFileBuffers(file);
  CloseHandle(file);
  CloseHandle(old);
  if (!restore || restored) DeleteFileW(wintext::FromUtf8(backup).c_str());
  if (code == 0) return "";
  Fail(error, code);
  if (restore && !restored) error += "; the old text is in \u201C" + backup + "\u201D";
  return error;
}

}  // namespace

bool Win32Files::Write(const std::string& path, const std::string& bytes, std::string& error,
                       platform::FileStamp& stamp, const platform::Progress& progress) {
  // A rename would leave the file's other names with the old text.
  if (LinksOf(wintext::FromUtf8(path)) > 1) {
    error = WriteInPlace(path, bytes, stamp, progress);
    return error.empty();
  }
  const DWORD code = WriteWhole(path, bytes, stamp, progress);
  return code == 0 || Fail(error, code);
}

bool Win32Files::ReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wintext::FromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

platform::FileStamp Win32Files::Stamp(const std::string& path) {
  // No access asked: the stamp of a file another program holds open is read too.
  HANDLE file = CreateFileW(wintext::FromUtf8(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const platform::FileStamp stamp = StampOf(file);
  CloseHandle(file);
  return stamp;
}

Win32Files::Win32Files()
    : background_(
          [](const std::string& path, const std::string& bytes) {
            // The state folder first: %LOCALAPPDATA% is there, tidybas in it may not be.
            CreateDirectoryW(FolderOf(path).c_str(), nullptr);
            platform::FileStamp stamp;
            WriteWhole(path, bytes, stamp);
          },
          [](const std::string& path) { DeleteFileW(wintext::FromUtf8(path).c_str()); }) {}

std::string Win32Files::StateFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  const std::wstring base = n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring(L".");
  return wintext::ToUtf8(base) + "\\tidybas\\";
}

std::vector<std::string> Win32Files::List(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((wintext::FromUtf8(folder) + L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(wintext::ToUtf8(found.cFileName));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

void Win32Files::WriteInBackground(const std::string& path, std::string bytes) {
  background_.Write(path, std::move(bytes));
}

void Win32Files::RemoveInBackground(const std::string& path) {
  background_.Remove(path);
}

int64_t Win32Files::ProcessId() {
  return GetCurrentProcessId();
}

bool Win32Files::ProcessRunning(int64_t id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

std::string Win32Files::AskOpenPath(const std::string& current) {
  return AskPath(owner_, current, {}, false);
}

std::string Win32Files::AskSavePath(const std::string& suggested) {
  return AskPath(owner_, suggested, wintext::FromUtf8(suggested), true);
}

void Win32Files::ShowMessage(const std::string& text) {
  MessageBoxW(owner_, wintext::FromUtf8(text).c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

platform::Files::Answer Win32Files::Ask(const std::string& text,
                                        const std::vector<Answer>& answers) {
  // A message box has no buttons of its own naming: unless they are Save,
  // Discard and Cancel, which Yes, No and Cancel say well enough, the text
  // tells what each of them does.
  static const char* const kButtons[] = {"Yes", "No", "Cancel"};
  const bool plain = answers == std::vector<Answer>{Answer::Save, Answer::Discard, Answer::Cancel};
  std::string body = text;
  for (size_t i = 0; !plain && i < answers.size() && i < 3; ++i)
    body.append(i == 0 ? "\n\n" : ".  ")
        .append(kButtons[i])
        .append(": ")
        .append(docfile::Label(answers[i]));
  const UINT buttons = answers.size() == 2 ? MB_YESNO : MB_YESNOCANCEL;
  switch (MessageBoxW(owner_, wintext::FromUtf8(body).c_str(), kTitle, buttons | MB_ICONQUESTION)) {
    case IDYES:
      return answers[0];
    case IDNO:
      return answers[1];
    default:
      return answers.back();
  }
}
