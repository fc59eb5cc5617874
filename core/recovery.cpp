/*
 * Names, writes and reads back the recovery copies of documents. Prefix turns a path into the
 * start of a file name; CopyName completes it with the process, and IsCopyOf looks for it in a
 * folder's entry, so both build on the same rule. Encode writes a header of "key value" lines, an
 * empty line and the text. Decode reads those lines in the same order, so a key added or moved in
 * one has to be so in the other.
 */
#include "core/recovery.h"

#include <charconv>

namespace recovery {

namespace {

constexpr std::string_view kSuffix = ".tidybas-recovery";
constexpr std::string_view kMagic = "TidyBas recovery copy 1\n";
// Room for the rest of the name within the 255 bytes a file name may have.
constexpr size_t kMaxBase = 160;

// FNV-1a: the same path gives the same name on every run.
std::string PathDigits(const std::string& path) {
  uint64_t h = 14695981039346656037u;
  for (const char c : path) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  static const char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // The lowest four bits are the last digit, so the string fills from its end and keeps its
  // leading zeros.
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 15];
  return out;
}

// What a copy's name starts with, up to the process.
std::string Prefix(const std::string& path) {
  std::string base = path.empty() ? "untitled" : docfile::BaseName(path);
  if (base.size() > kMaxBase) {
    size_t keep = kMaxBase;
    while (keep > 0 && (base[keep] & 0xC0) == 0x80) --keep;  // never half a character
    base.resize(keep);
  }
  return base + "." + PathDigits(path) + ".";
}

bool ParseNumber(std::string_view s, int64_t& n) {
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The whole string has to be a number that fits: "12x" is refused, though a leading minus is
  // taken.
  return err == std::errc() && end == s.data() + s.size() && !s.empty();
}

// One "key value" line of the header; the value up to the line's end.
bool Field(std::string_view& rest, std::string_view key, std::string_view& value) {
  const size_t end = rest.find('\n');
  if (end == std::string_view::npos || !rest.starts_with(key) || rest.size() <= key.size() ||
      rest[key.size()] != ' ')
    return false;
  // No key holds a line break, so the line's end lies after key and space and the length cannot
  // wrap. "bytes 12" gives "12", a view into the caller's bytes.
  value = rest.substr(key.size() + 1, end - key.size() - 1);
  rest.remove_prefix(end + 1);
  return true;
}

bool Flag(std::string_view& rest, std::string_view key, bool& flag) {
  std::string_view v;
  if (!Field(rest, key, v) || (v != "0" && v != "1")) return false;
  flag = v == "1";
  return true;
}

}  // namespace

std::string CopyName(const std::string& path, int64_t process) {
  return Prefix(path) + std::to_string(process) + std::string(kSuffix);
}

bool IsCopyOf(std::string_view entry, const std::string& path, int64_t& process) {
  const std::string prefix = Prefix(path);
  if (!entry.starts_with(prefix) || !entry.ends_with(kSuffix)) return false;
  // Where prefix and suffix share one dot, the length wraps to npos and substr gives
  // "tidybas-recovery", which the digit test refuses.
  const std::string_view digits =
      entry.substr(prefix.size(), entry.size() - prefix.size() - kSuffix.size());
  // An empty string passes the first test but fails in ParseNumber; a minus sign, which that would
  // take, fails here.
  return digits.find_first_not_of("0123456789") == std::string_view::npos &&
         ParseNumber(digits, process);
}

std::string Encode(const Copy& c) {
  const docfile::Format& f = c.format;
  std::string out(kMagic);
  out += "path " + c.path + "\n";
  out +=
      std::string("encoding ") + (f.encoding == docfile::Encoding::Utf8 ? "utf8" : "cp1252") + "\n";
  out += std::string("bom ") + (f.bom ? "1" : "0") + "\ncrlf " + (f.crlf ? "1" : "0") + "\nfinal " +
         (f.finalBreak ? "1" : "0") + "\n";
  out += "replaced " + std::to_string(c.replaced) + "\nprocess " + std::to_string(c.process) +
         "\nbytes " + std::to_string(c.text.size()) + "\n\n";
  return out + c.text;
}

// Fields go into c as they are read, so after false it may hold some of them.
bool Decode(std::string_view bytes, Copy& c) {
  if (!bytes.starts_with(kMagic)) return false;
  std::string_view rest = bytes.substr(kMagic.size()), v;
  if (!Field(rest, "path", v)) return false;
  c.path = std::string(v);
  if (!Field(rest, "encoding", v) || (v != "utf8" && v != "cp1252")) return false;
  c.format.encoding = v == "utf8" ? docfile::Encoding::Utf8 : docfile::Encoding::Cp1252;
  int64_t size = 0;
  if (!Flag(rest, "bom", c.format.bom) || !Flag(rest, "crlf", c.format.crlf) ||
      !Flag(rest, "final", c.format.finalBreak) || !Field(rest, "replaced", v) ||
      !ParseNumber(v, c.replaced) || !Field(rest, "process", v) || !ParseNumber(v, c.process) ||
      !Field(rest, "bytes", v) || !ParseNumber(v, size) || !rest.starts_with("\n"))
    return false;
  rest.remove_prefix(1);
  // The text's length is written before it: a copy cut short is no copy.
  if (static_cast<int64_t>(rest.size()) != size) return false;
  c.text = std::string(rest);
  return true;
}

}  // namespace recovery
