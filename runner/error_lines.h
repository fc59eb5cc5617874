#pragma once
// The program line an interpreter's message names, in the gutter's
// numbering (from 0).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace run {

// Whose messages a line of output is read as, from the program's name.
enum class Dialect { Other, Bwbasic, Yabasic };
Dialect DialectOf(const std::string& program);

// A numbered program's line numbers (10, 20...) and the document lines that
// carry them; bwbasic names a line by its number.
using LineLabels = std::map<int64_t, int32_t>;
// The label a line starts with, or -1.
int64_t LineLabel(std::string_view text);

// -1 when the output line names no line of the program.
int32_t ErrorLine(Dialect dialect, std::string_view output, const LineLabels& labels);

}  // namespace run
