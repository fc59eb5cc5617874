/*
 * Turns a file's bytes into Windows-1252 text plus a Format that records how they were written,
 * and turns lines back into bytes by that same Format. Decode yields the text, SplitLines cuts it
 * into a line store at the break Decode found, and Encode joins the lines again and puts back the
 * mark and the last break. NextCodePoint is the one strict reader of UTF-8, shared by the validity
 * check, Decode and FromUtf8. The remaining functions build the wording of messages and buttons,
 * and no state is kept between calls.
 */
#include "core/document_file.h"

#include <algorithm>
#include <cstring>

#include "core/charset.h"
#include "core/line_store.h"
#include "core/text_scan.h"

namespace docfile {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Empty or pure ASCII input never enters the loop and counts as valid.
bool ValidUtf8(std::string_view s) {
  char32_t cp;
  for (size_t i = scan::SkipAscii(s, 0); i < s.size(); i = scan::SkipAscii(s, i))
    if (!NextCodePoint(s, i, cp)) return false;
  return true;
}

void AppendUtf8(std::string& out, unsigned char c) {
  char utf8[3];
  out.append(utf8, Cp1252ToUtf8(c, utf8));
}

// "1 character", "3 characters".
std::string Characters(int64_t n) {
  return std::to_string(n) + (n == 1 ? " character" : " characters");
}

}  // namespace

// The caller must make sure that i is below s.size(). On failure cp may already hold part of a
// value, so only the result tells whether to use it. Example: E2 82 AC starts with cp = 2 and n =
// 2, becomes 0x82 after the second byte and 0x20AC after the third.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  }
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only spell values below 0x80, which take one byte.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 2;
    cp = b & 0x0F;
    // After E0 a second byte below A0 would spell a value under 0x800, which is overlong; after ED
    // one above 9F would spell a surrogate.
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 3;
    cp = b & 0x07;
    // Likewise F0 needs at least 90 to reach U+10000, and F4 with more than 8F would pass
    // U+10FFFF.
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  if (s.size() - i <= n) return false;  // cut short by the end
  for (size_t k = 1; k <= n; ++k) {
    const unsigned char c = byte(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
    cp = cp << 6 | (c & 0x3F);
  }
  i += n + 1;
  return true;
}

Decoded Decode(std::string_view bytes, const platform::Progress& progress) {
  Decoded d;
  const bool ascii = scan::SkipAscii(bytes, 0) == bytes.size();
  const bool utf8 = ascii || ValidUtf8(bytes);
  d.format.encoding = utf8 ? Encoding::Utf8 : Encoding::Cp1252;
  // Only UTF-8 loses its mark here; in a file taken as Windows-1252 the same three bytes would
  // stay as text.
  if (utf8 && bytes.starts_with(kBom)) {
    d.format.bom = true;
    bytes.remove_prefix(kBom.size());
  }
  // The first LF decides for the whole file. In "a\r\nb\nc" the break is CR LF, so the lone LF
  // stays inside the second line.
  const size_t firstLf = bytes.find('\n');
  d.format.crlf = firstLf != std::string_view::npos && firstLf > 0 && bytes[firstLf - 1] == '\r';
  const std::string_view lineBreak = d.format.crlf ? "\r\n" : "\n";
  // Just one break is taken off: "a\n\n" leaves "a\n", whose empty last line survives. An empty
  // file has no final break and so is saved empty again.
  d.format.finalBreak = bytes.ends_with(lineBreak);
  if (d.format.finalBreak) bytes.remove_suffix(lineBreak.size());

  // Bytes that need no change are taken as they are; otherwise written
  // straight into room sized beforehand: a string's append costs more than
  // the bytes of a short line.
  std::string& out = d.text;
  if (!utf8 || ascii) {
    out.assign(bytes);
    return d;
  }
  // Each character becomes one byte and took at least one in UTF-8, so the input's length is
  // always room enough; the surplus is cut off at the end.
  out.resize(bytes.size());
  char* const first = out.data();
  char* o = first;
  size_t told = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (progress && i - told >= kProgressStep) {
      told = i;
      progress(static_cast<double>(i) / static_cast<double>(bytes.size()));
    }
    // A run that goes over as it is: up to the next character that UTF-8
    // spells with more than one byte.
    const size_t end = scan::SkipAscii(bytes, i);
    std::memcpy(o, bytes.data() + i, end - i);
    o += end - i;
    i = end;
    if (i == bytes.size()) break;
    char32_t cp;
    // The result can be ignored: ValidUtf8 has already accepted these bytes, and the mark and
    // break were removed at character boundaries.
    NextCodePoint(bytes, i, cp);
    const char ch = UnicodeToCp1252(cp);
    // A genuine question mark is ASCII and was copied with the run above, so here it can only mean
    // a character that did not fit.
    if (ch == '?') ++d.replaced;
    *o++ = ch;
  }
  out.resize(static_cast<size_t>(o - first));
  return d;
}

std::string Encode(const LineStore& lines, const Format& format,
                   const platform::Progress& progress) {
  const std::string_view lineBreak = format.crlf ? "\r\n" : "\n";
  size_t size = format.bom ? kBom.size() : 0;
  // Counts a break for every line, one more than the joins need, which leaves room for the final
  // one.
  for (const LineRec& line : lines) size += line.Text.size() + lineBreak.size();
  std::string out;
  // The extra eighth is a guess at how many characters need two or three bytes; if it falls short,
  // the string grows.
  out.reserve(format.encoding == Encoding::Utf8 ? size + size / 8 : size);
  if (format.bom) out += kBom;
  size_t told = 0;
  for (size_t y = 0; y < lines.size(); ++y) {
    if (progress && out.size() - told >= kProgressStep) {
      told = out.size();
      progress(static_cast<double>(y) / static_cast<double>(lines.size()));
    }
    // Breaks go between lines, so three lines get two here and a third only from finalBreak.
    if (y > 0) out += lineBreak;
    const LineText& text = lines[y].Text;
    if (format.encoding == Encoding::Cp1252) {
      out += text;
    } else {
      for (const char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
    }
  }
  if (format.finalBreak) out += lineBreak;
  return out;
}

void SplitLines(std::string_view text, LineStore& into, const platform::Progress& progress,
                bool asRead, scan::Break brk) {
  // Straight from the text: a large file is not held a second time as a list
  // of pieces.
  into.clear();
  into.InsertLines(into.begin(), text, asRead, progress, brk);
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    if (NextCodePoint(utf8, i, cp)) {
      out.push_back(UnicodeToCp1252(cp));
    } else {
      out.push_back('?');
      ++i;
    }
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string BaseName(const std::string& path) {
  // Both separators, so that every desktop's paths work here.
  const size_t slash = path.find_last_of("/\\");
  // A path that ends in a separator gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SizeError(uint64_t bytes) {
  // A file of exactly kMaxBytes still fits.
  if (bytes <= kMaxBytes) return "";
  return "it is " + std::to_string(bytes) + " bytes long, more than the " +
         std::to_string(kMaxBytes) + " this editor can hold";
}

std::string OpenFailed(const std::string& path, const std::string& reason) {
  return "Cannot open \u201C" + path + "\u201D: " + reason + ".\nThe document was not changed.";
}

std::string OpenedLossy(const std::string& path, int64_t replaced) {
  return "\u201C" + path + "\u201D holds " + Characters(replaced) +
         " that this editor cannot show; each is shown as \u201C?\u201D.";
}

std::string SaveFailed(const std::string& path, const std::string& reason) {
  return "Cannot save \u201C" + path + "\u201D: " + reason +
         ".\nThe file on disk was not changed, and the document is still unsaved.";
}

std::string SaveLossy(const std::string& path, int64_t replaced) {
  return "Saving over \u201C" + path + "\u201D writes \u201C?\u201D in place of " +
         Characters(replaced) +
         " that this editor could not show, so the file would change.\n"
         "Save anyway, or save under a new name?";
}

std::string UnsavedChanges(const std::string& path) {
  const std::string what = path.empty() ? "The document" : "\u201C" + BaseName(path) + "\u201D";
  return what + " has unsaved changes. Save them?";
}

std::string ChangedBeforeSave(const std::string& path, const platform::FileStamp& was,
                              const platform::FileStamp& now) {
  const std::string name = "\u201C" + path + "\u201D";
  // The order matters: a missing file is ruled out before its identity is compared, and what
  // remains is the same file with a different stamp.
  if (!now.exists)
    return name +
           " was deleted or moved by another program since it was opened or last saved.\n"
           "Save this document there again, or under a new name?";
  // A file that has appeared where there was none counts as another file too.
  if (!was.exists || now.volume != was.volume || now.file != was.file)
    return name +
           " is now another file than the one opened or last saved: another program put it "
           "there.\nOverwrite it with this document, or save this document under a new name?";
  return name +
         " was changed by another program since it was opened or last saved.\n"
         "Overwrite it with this document, or save this document under a new name?";
}

std::string ChangedWhileModified(const std::string& path) {
  return "\u201C" + BaseName(path) +
         "\u201D was changed by another program, and this document has unsaved changes.\n"
         "Reload the file and lose them, or keep this document as it is?";
}

std::string SaveReadOnly(const std::string& path) {
  return "\u201C" + path +
         "\u201D is read-only: this editor does not write over it.\n"
         "Save this document under a new name?";
}

std::string RecoveryOffer(const std::string& path, bool fileIsNewer) {
  const std::string what = path.empty() ? "a document without a file" : "\u201C" + path + "\u201D";
  return "A recovery copy of " + what +
         " holds changes that were never saved: the editor that made it ended first." +
         (fileIsNewer ? " (The file was saved again after the copy was made.)" : "") +
         "\nRecover them, discard the copy, or decide later and keep it?";
}

std::string_view Label(platform::Files::Answer answer) {
  using Answer = platform::Files::Answer;
  // Without a default case a compiler can warn when an answer has no label; the empty text below
  // serves values outside the list.
  switch (answer) {
    case Answer::Save:
      return "Save";
    case Answer::Discard:
      return "Discard";
    case Answer::Cancel:
      return "Cancel";
    case Answer::SaveAs:
      return "Save As\u2026";
    case Answer::Overwrite:
      return "Overwrite";
    case Answer::Reload:
      return "Reload";
    case Answer::KeepMine:
      return "Keep Mine";
    case Answer::Recover:
      return "Recover";
    case Answer::Later:
      return "Decide Later";
  }
  return "";
}

}  // namespace docfile
