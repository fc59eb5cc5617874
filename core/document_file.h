#pragma once
// A document as a file holds it: how its bytes become the editor's text and
// how the lines go back to bytes, kept as they were found.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/line_store.h"
#include "platform/platform.h"

namespace docfile {

enum class Encoding { Utf8, Cp1252 };

// How a file wrote its text, so that a save writes it the same way. The
// defaults are those of a new file.
struct Format {
  Encoding encoding = Encoding::Utf8;
  bool bom = false;        // UTF-8 that began with a byte-order mark
  bool crlf = false;       // lines end with CR LF, else with LF
  bool finalBreak = true;  // the last line ends with a line break too
};

// A file's text in the editor's characters, lines joined with the file's
// own break: an LF file's lines are cut at its LFs without a CR LF copy.
struct Decoded {
  std::string text;
  Format format;
  int64_t replaced = 0;  // characters that Windows-1252 cannot hold, now "?"
  scan::Break LineBreak() const { return format.crlf ? scan::Break::CrLf : scan::Break::Lf; }
};

// UTF-8 when the bytes are valid UTF-8, else Windows-1252. Only the file's
// own line break separates lines; any other CR or LF stays in its line, so
// that a save gives back every byte.
Decoded Decode(std::string_view bytes, const platform::Progress& progress = {});
std::string Encode(const LineStore& lines, const Format& format,
                   const platform::Progress& progress = {});

// Fills the store with the lines of a text that has brk between them, as a
// file is loaded: only that break ends a line. With asRead each line is
// marked as its file has it (LineText::AsRead).
void SplitLines(std::string_view text, LineStore& into, const platform::Progress& progress = {},
                bool asRead = false, scan::Break brk = scan::Break::CrLf);

// The code point that starts at s[i], strictly as UTF-8 allows it (no
// overlong forms, no surrogates, nothing above U+10FFFF); i moves past it.
// False, with i unchanged, where the bytes are not UTF-8.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp);
// Windows-1252 text of UTF-8; "?" for what it cannot hold, and for bytes
// that are not UTF-8.
std::string FromUtf8(std::string_view utf8);
// UTF-8 of the editor's text (a search text for a message box, a caption).
std::string ToUtf8(std::string_view text);
// The last part of a path.
std::string BaseName(const std::string& path);

// The file dialogs' filters, in the order offered: a name and its patterns,
// separated by spaces. The BASIC extensions are those of the dialects that
// Debian's BASIC packages and the common compilers use.
struct FileFilter {
  std::string_view name, patterns;
};
inline constexpr FileFilter kFilters[] = {
    {"BASIC sources", "*.bas *.bi *.bm *.kbs *.sdlbas *.bbc *.yab *.brandy"},
    {"Text files", "*.txt"},
    {"All files", "*"},
};

// Lines and columns are 32-bit: no file larger than this fits.
constexpr uint64_t kMaxBytes = 0x7FFFFFFF;
// Empty when a file of this size fits, else the reason it does not.
std::string SizeError(uint64_t bytes);

// What the user is told and asked (UTF-8: they name paths).
std::string OpenFailed(const std::string& path, const std::string& reason);
std::string OpenedLossy(const std::string& path, int64_t replaced);
std::string SaveFailed(const std::string& path, const std::string& reason);
std::string SaveLossy(const std::string& path, int64_t replaced);
std::string UnsavedChanges(const std::string& path);
// The file on disk is no longer the one last read or written (was).
std::string ChangedBeforeSave(const std::string& path, const platform::FileStamp& was,
                              const platform::FileStamp& now);
std::string ChangedWhileModified(const std::string& path);
std::string SaveReadOnly(const std::string& path);
std::string RecoveryOffer(const std::string& path, bool fileIsNewer);
// The text of an answer's button.
std::string_view Label(platform::Files::Answer answer);

}  // namespace docfile
