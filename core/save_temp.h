#pragma once
// The temporary file a save writes beside its target and renames over it. It
// is named after its target, so that one left by a save killed half-way can
// be told from every other file and removed at the next save of that target.
#include <cstddef>
#include <string>
#include <string_view>

namespace savetemp {

// A temporary's name ends in this many random characters, drawn from these
// (those mkstemp draws from).
constexpr size_t kRandomLength = 6;
constexpr std::string_view kRandomChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ".prog.bas.tidybas-XXXXXX" for the target named prog.bas (UTF-8), the X's
// standing for the random characters. A long name is cut, at a character,
// so that the temporary's name still fits in 255 bytes.
std::string Pattern(std::string_view targetName);

// Whether a folder's entry is named as a temporary of a save of the target.
bool IsTempOf(std::string_view entry, std::string_view targetName);

// ".prog.bas.tidybas-old": where a save that writes over the file itself
// keeps the old text until the new text is safe on disk. No temporary is
// ever named so, so that the removal of stale temporaries leaves it alone.
std::string BackupName(std::string_view targetName);

}  // namespace savetemp
