#include <string>
#include <utility>
#include <vector>

#include "core/line_store.h"
#include "syntax/syntax.h"

namespace {

// Every occurrence, left to right, without rescanning what was put in.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(s, start, at - start);
    out.append(to);
  }
  if (start == 0) return;
  out.append(s, start);
  s.swap(out);
}

}  // namespace

std::string LevelledText(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> kRules[] = {
      {"=", " = "}, {"-", " - "}, {"+", " + "},   {"*", " * "}, {"/", " / "},
      {"^", " ^ "}, {"&", " & "}, {"\\", " \\ "}, {",", ", "},  {":", ": "},
      {";", "; "},  {"  ", " "},  {"   ", " "},
  };
  // A comment is prose: it is kept byte for byte, and only the code before it is tidied.
  const size_t comment = CommentStart(text);
  size_t n = text.find_first_not_of(' ');
  if (n == std::string::npos) n = text.size();
  const std::string t(text.substr(n, comment - n));

  // Pieces between double quotes; the odd ones are inside string literals.
  std::string u;
  if (!t.empty()) {
    size_t start = 0;
    for (int piece = 0;; ++piece) {
      const size_t q = t.find('"', start);
      std::string part = t.substr(start, q == std::string::npos ? std::string::npos : q - start);
      if (piece % 2 == 0)
        for (const auto& [from, to] : kRules) ReplaceAll(part, from, to);
      u += part;
      if (q == std::string::npos) break;
      u += '"';
      start = q + 1;
    }
  }
  // Spaces at the line's end go; those before a comment part it from the code.
  if (comment == text.size()) {
    size_t keep = u.size();
    while (keep > 1 && u[keep - 1] == ' ') --keep;
    u.resize(keep);
  }
  // The space put before a leading operator joins the indentation; kept, it
  // would widen the indentation each time the line is tidied again.
  if (n > 0 && !u.empty() && u[0] == ' ') u.erase(0, 1);
  std::string tidied = std::string(n, ' ') + u;
  tidied.append(text.substr(comment));
  return tidied;
}

void LevelLine(int32_t Y) {
  // A line still as its file has it keeps its spacing.
  if (!modSTR::Lines[Y].Text.AsRead()) PutTidied(Y, LevelledText(modSTR::Lines[Y].Text));
}

std::string TidiedText(std::string_view s, bool inComment) {
  if (inComment) return LevelledText(s);
  return RecasedText(LevelledText(RecasedText(s)));
}
