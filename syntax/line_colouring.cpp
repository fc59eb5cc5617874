#include <string>

#include "core/charset.h"
#include "core/line_store.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::AddPart;
using modSTR::Lines;

int16_t IsTechSymb(std::string_view S) {
  if (S.size() != 1) return 0;
  switch (S[0]) {
    case ' ':
    case '\t':
    case ',':
    case '.':
    case '(':
    case ')':
    case '@':
    case '#':
    case ';':
      return -1;
    default:
      return 0;
  }
}

namespace {

bool IsSep(char c) {
  return IsTechSymb(std::string_view(&c, 1)) != 0;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The lower-cased characters of s from p equal the lower-case word w.
bool LowerMatches(std::string_view s, size_t p, std::string_view w) {
  if (s.size() - p < w.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (LCaseChar(s[p + i]) != w[i]) return false;
  return true;
}

// Length of the first keyword that stands at p between separators, or 0.
size_t KeywordAt(std::string_view s, size_t p) {
  if (p > 0 && !IsSep(s[p - 1])) return 0;  // no keyword can pass the left bound
  const auto& k = modSettings::Keywords;
  const unsigned char first = static_cast<unsigned char>(LCaseChar(s[p]));
  for (uint8_t i : modSettings::KeywordsByFirst[first]) {
    const size_t L = k[i].size();
    if (!LowerMatches(s, p, k[i])) continue;
    if (p + L == s.size() || IsSep(s[p + L])) return L;
  }
  return 0;
}

// Tells OnTidied, once the line is done, what it held before its first recasing.
struct RecaseReport {
  int32_t Y;
  std::string before;
  bool recased = false;
  ~RecaseReport() {
    if (recased && OnTidied) OnTidied(Y, before);
  }
};

}  // namespace

std::function<void(int32_t Y, const std::string& before)> OnTidied;

namespace {

// A comment starts at p: an apostrophe, or "rem" in any case before a space or a tab.
bool CommentAt(std::string_view s, size_t p) {
  return s[p] == '\'' ||
         ((s[p] | 0x20) == 'r' && (LowerMatches(s, p, "rem ") || LowerMatches(s, p, "rem\t")));
}

}  // namespace

size_t CommentStart(std::string_view s) {
  for (size_t p = 0; p < s.size(); ++p) {
    if (CommentAt(s, p)) return p;
    // A closed string is passed over whole; an unmatched quote is ordinary text.
    if (s[p] == '"')
      if (const size_t q = s.find('"', p + 1); q != std::string::npos) p = q;
  }
  return s.size();
}

void FormateLine(int32_t Y) {
  RecaseReport report{Y, {}};
  modSTR::ClearParts(Y);
  Lines[Y].Parsed = -1;
  // Recasing only touches keyword characters the scan has already passed and
  // keeps the length, so the stored line can be scanned in place.
  // Runs are handed over as views of the line, not copies.
  const std::string_view s = Lines[Y].Text;
  const size_t N = s.size();
  // Where the comment starts, found by the scan itself as CommentStart would.
  size_t comment = N;
  size_t runStart = 0;
  // Set at a quote with no partner: the rest of the line is a string still
  // being typed, coloured as code but never recased.
  bool openString = false;
  auto flush = [&](size_t p) {
    if (runStart < p) AddPart(Y, s.substr(runStart, p - runStart), modSettings::clrText);
  };

  for (size_t p = 0; p < N; ++p) {
    const char c = s[p];
    if (IsSep(c)) continue;
    if (CommentAt(s, p)) {
      comment = p;
      break;
    }
    if (c == '"') {
      const size_t q = s.find('"', p + 1);
      if (q != std::string::npos) {
        flush(p);
        AddPart(Y, s.substr(p, q - p + 1), modSettings::clrString);
        runStart = q + 1;
        p = q;
        continue;
      }
      openString = true;
    }
    if (modSettings::ColorNumbers == -1 && IsDigit(c)) {
      flush(p);
      size_t e = p + 1;
      while (e < N && IsDigit(s[e])) ++e;
      AddPart(Y, s.substr(p, e - p), modSettings::clrNumber);
      if (e == N) return;
      runStart = e;
      p = e - 1;
      continue;
    }
    if (const size_t L = KeywordAt(s, p)) {
      flush(p);
      std::string word(s.substr(p, L));
      word[0] = UCaseChar(word[0]);
      for (size_t i = 1; i < L; ++i) word[i] = LCaseChar(word[i]);
      if (!openString && s.substr(p, L) != word) {
        if (!report.recased) {
          report.before = std::string(s);
          report.recased = true;
        }
        // Tidying tells of its changes itself. The same length keeps the
        // text where it lies, so s still views it.
        const LineStore::Unwatched tidying;
        Lines[Y].Text.replace(p, L, word);
      }
      AddPart(Y, s.substr(p, L), modSettings::clrKeyword);
      runStart = p + L;
      p += L - 1;
    }
  }
  flush(comment);
  if (comment == N) return;
  AddPart(Y, s.substr(comment), modSettings::clrComment);
  // A comment ending in " _" carries on over the whole next line.
  if (N >= 2 && s.compare(N - 2, 2, " _") == 0 && Y < modSTR::LineCount() - 1) {
    modSTR::ClearParts(Y + 1);
    AddPart(Y + 1, Lines[Y + 1].Text, modSettings::clrComment);
    Lines[Y + 1].Parsed = -1;
  }
}
