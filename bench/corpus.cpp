/*
 * Walks the source folder into a list of lines, cycles that list to a wanted length, and joins
 * lines into one text. Nothing is cached, so each call reads the folder again. No folder set or no
 * matching file gives an empty list.
 */
#include "corpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

std::vector<std::string> SourceLines() {
  std::vector<std::string> lines;
  const char* dir = std::getenv("BASIC_SOURCES");
  if (!dir) return lines;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = e.path().extension().string();
    if (e.is_regular_file() &&
        (ext == ".bas" || ext == ".BAS" || ext == ".kbs" || ext == ".sdlbas"))
      files.push_back(e.path());
  }
  // The directory iterator promises no order; sorting gives every run the same document.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // Binary mode keeps the CR of a CR LF file.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> RepeatedLines(size_t count) {
  const auto source = SourceLines();
  std::vector<std::string> lines;
  // The modulo below would divide by zero.
  if (source.empty()) return lines;
  lines.reserve(count);
  while (lines.size() < count) lines.push_back(source[lines.size() % source.size()]);
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Goes between lines only: "a", "b" give "a\r\nb", with no break at the end.
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}
