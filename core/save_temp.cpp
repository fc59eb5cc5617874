#include "core/save_temp.h"

#include <algorithm>

namespace savetemp {

namespace {

constexpr std::string_view kLead = ".";
constexpr std::string_view kTag = ".tidybas-";
// The longest name that both desktops' file systems take.
constexpr size_t kMaxName = 255;

}  // namespace

std::string Pattern(std::string_view targetName) {
  size_t keep = std::min(targetName.size(), kMaxName - kLead.size() - kTag.size() - kRandomLength);
  // Never half a UTF-8 character: the name has to stay valid on Windows too.
  while (keep < targetName.size() && keep > 0 && (targetName[keep] & 0xC0) == 0x80) --keep;
  return std::string(kLead) + std::string(targetName.substr(0, keep)) + std::string(kTag) +
         std::string(kRandomLength, 'X');
}

bool IsTempOf(std::string_view entry, std::string_view targetName) {
  if (targetName.empty()) return false;  // no target's name is empty
  const std::string pattern = Pattern(targetName);
  const size_t fixed = pattern.size() - kRandomLength;
  return entry.size() == pattern.size() && entry.substr(0, fixed) == pattern.substr(0, fixed) &&
         std::all_of(entry.begin() + fixed, entry.end(),
                     [](char c) { return kRandomChars.find(c) != std::string_view::npos; });
}

std::string BackupName(std::string_view targetName) {
  std::string name = Pattern(targetName);
  return name.replace(name.size() - kRandomLength, kRandomLength, "old");
}

}  // namespace savetemp
