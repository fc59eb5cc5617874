#include "runner/error_lines.h"

namespace run {

namespace {

// The digits at text's start as a number (at most 9 of them), or -1.
int64_t Number(std::string_view text, size_t& used) {
  used = 0;
  int64_t n = 0;
  while (used < text.size() && used < 9 && text[used] >= '0' && text[used] <= '9')
    n = n * 10 + (text[used++] - '0');
  return used == 0 ? -1 : n;
}

// bwbasic: "ERROR in line 20: Divide by 0." names the program line numbered
// 20; an unnumbered program's errors name no line.
int32_t Bwbasic(std::string_view output, const LineLabels& labels) {
  constexpr std::string_view kStart = "ERROR in line ";
  if (output.substr(0, kStart.size()) != kStart) return -1;
  size_t used = 0;
  const int64_t label = Number(output.substr(kStart.size()), used);
  if (label < 0 || output.substr(kStart.size() + used, 1) != ":") return -1;
  const auto it = labels.find(label);
  return it == labels.end() ? -1 : it->second;
}

// yabasic: "---Error in prog.yab, line 5:" (and "---Warning in ..."), and
// the calls behind an error, "---Dump: sub f() called in prog.yab,4";
// counting lines from 1.
int32_t Yabasic(std::string_view output) {
  if (output.substr(0, 9) == "---Dump: ") {
    const size_t comma = output.rfind(',');
    size_t used = 0;
    const int64_t line =
        comma == std::string_view::npos ? -1 : Number(output.substr(comma + 1), used);
    if (line < 1 || comma + 1 + used != output.size() ||
        output.find(" called in ") == std::string_view::npos)
      return -1;
    return static_cast<int32_t>(line - 1);
  }
  if (output.substr(0, 12) != "---Error in " && output.substr(0, 14) != "---Warning in ") return -1;
  const size_t at = output.rfind(", line ");
  if (at == std::string_view::npos) return -1;
  size_t used = 0;
  const int64_t line = Number(output.substr(at + 7), used);
  if (line < 1 || output.substr(at + 7 + used, 1) != ":") return -1;
  return static_cast<int32_t>(line - 1);
}

}  // namespace

Dialect DialectOf(const std::string& program) {
  const size_t slash = program.find_last_of("/\\");
  std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  if (name == "bwbasic") return Dialect::Bwbasic;
  if (name == "yabasic") return Dialect::Yabasic;
  return Dialect::Other;
}

int64_t LineLabel(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return -1;
  size_t used = 0;
  const int64_t n = Number(text.substr(start), used);
  const size_t after = start + used;
  if (after < text.size() && text[after] != ' ' && text[after] != '\t') return -1;
  return n;
}

int32_t ErrorLine(Dialect dialect, std::string_view output, const LineLabels& labels) {
  switch (dialect) {
    case Dialect::Bwbasic:
      return Bwbasic(output, labels);
    case Dialect::Yabasic:
      return Yabasic(output);
    case Dialect::Other:
      break;
  }
  return -1;
}

}  // namespace run
