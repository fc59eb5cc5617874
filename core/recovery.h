#pragma once
// Recovery copies: the text of a document with unsaved changes, kept in the
// user's state folder so that a crash loses nothing. A copy says which file
// it belongs to and how that file is written, so that a recovered document
// saves as the original would have.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document_file.h"

namespace recovery {

struct Copy {
  std::string path;  // the document's file, UTF-8; empty for a document without one
  docfile::Format format;
  int64_t replaced = 0;  // characters of the file read as "?"
  int64_t process = 0;   // the editor that wrote it
  std::string text;      // the editor's characters, CR LF between lines
};

// "prog.bas.<16 hex digits>.<process>.tidybas-recovery", the digits standing
// for the whole path; "untitled..." for a document without a file.
std::string CopyName(const std::string& path, int64_t process);
// Whether a state folder's entry is a copy of that path's document; process
// is the one that wrote it.
bool IsCopyOf(std::string_view entry, const std::string& path, int64_t& process);

std::string Encode(const Copy& copy);
// False for bytes that are no whole copy (cut short, or not one at all).
bool Decode(std::string_view bytes, Copy& copy);

}  // namespace recovery
