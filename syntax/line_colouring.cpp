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

// A comment starts at p: an apostrophe, or "rem" in any case before a space or a tab.
bool CommentAt(std::string_view s, size_t p) {
  return s[p] == '\'' ||
         ((s[p] | 0x20) == 'r' && (LowerMatches(s, p, "rem ") || LowerMatches(s, p, "rem\t")));
}

// A keyword after a quote with no partner stands in a string still being
// typed: coloured as a keyword, but text that recasing leaves alone.
enum class Kind { Text, Comment, String, Number, Keyword, KeywordInString };

// Calls run(start, length, kind) for each run of s from left to right, as
// colouring cuts the line; true when s ends in a comment that carries on
// over the next line (" _").
template <class Run>
bool Cut(std::string_view s, Run&& run) {
  const size_t N = s.size();
  size_t runStart = 0;
  bool openString = false;
  auto flush = [&](size_t p) {
    if (runStart < p) run(runStart, p - runStart, Kind::Text);
  };
  for (size_t p = 0; p < N; ++p) {
    const char c = s[p];
    if (IsSep(c)) continue;
    if (CommentAt(s, p)) {
      flush(p);
      run(p, N - p, Kind::Comment);
      return N >= 2 && s.compare(N - 2, 2, " _") == 0;
    }
    if (c == '"') {
      const size_t q = s.find('"', p + 1);
      if (q != std::string::npos) {
        flush(p);
        run(p, q - p + 1, Kind::String);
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
      run(p, e - p, Kind::Number);
      if (e == N) return false;
      runStart = e;
      p = e - 1;
      continue;
    }
    if (const size_t L = KeywordAt(s, p)) {
      flush(p);
      run(p, L, openString ? Kind::KeywordInString : Kind::Keyword);
      runStart = p + L;
      p += L - 1;
    }
  }
  flush(N);
  return false;
}

// A keyword as recasing leaves it: its first letter upper case, the rest lower.
bool IsRecased(std::string_view w) {
  if (w[0] != UCaseChar(w[0])) return false;
  for (size_t i = 1; i < w.size(); ++i)
    if (w[i] != LCaseChar(w[i])) return false;
  return true;
}

uint32_t ColourOf(Kind k) {
  switch (k) {
    case Kind::Comment:
      return modSettings::clrComment;
    case Kind::String:
      return modSettings::clrString;
    case Kind::Number:
      return modSettings::clrNumber;
    case Kind::Keyword:
    case Kind::KeywordInString:
      return modSettings::clrKeyword;
    case Kind::Text:
      break;
  }
  return modSettings::clrText;
}

// Rebuilds the runs of line Y (and of the next line, when a comment carries
// on over it); true when a keyword in it is not recased yet.
bool Colour(int32_t Y) {
  modSTR::ClearParts(Y);
  Lines[Y].Parsed = -1;
  // Runs are handed over as views of the line, not copies.
  const std::string_view s = Lines[Y].Text;
  bool unrecased = false;
  const bool carries = Cut(s, [&](size_t p, size_t n, Kind k) {
    AddPart(Y, s.substr(p, n), ColourOf(k));
    if (k == Kind::Keyword && !unrecased) unrecased = !IsRecased(s.substr(p, n));
  });
  // The whole next line then takes the comment's colour.
  if (carries && Y < modSTR::LineCount() - 1) {
    modSTR::ClearParts(Y + 1);
    AddPart(Y + 1, Lines[Y + 1].Text, modSettings::clrComment);
    Lines[Y + 1].Parsed = -1;
  }
  return unrecased;
}

}  // namespace

std::function<void(int32_t Y, const std::string& before)> OnTidied;

size_t CommentStart(std::string_view s) {
  for (size_t p = 0; p < s.size(); ++p) {
    if (CommentAt(s, p)) return p;
    // A closed string is passed over whole; an unmatched quote is ordinary text.
    if (s[p] == '"')
      if (const size_t q = s.find('"', p + 1); q != std::string::npos) p = q;
  }
  return s.size();
}

void PutTidied(int32_t Y, std::string_view tidied) {
  LineText& text = Lines[Y].Text;
  if (text == tidied) return;
  const std::string before(text);
  {
    const LineStore::Unwatched tidying;  // told below, as tidying
    text = tidied;
  }
  if (OnTidied) OnTidied(Y, before);
}

std::string RecasedText(std::string_view s) {
  std::string out(s);
  Cut(s, [&](size_t p, size_t n, Kind k) {
    if (k != Kind::Keyword) return;
    out[p] = UCaseChar(out[p]);
    for (size_t i = p + 1; i < p + n; ++i) out[i] = LCaseChar(out[i]);
  });
  return out;
}

bool CarriesComment(std::string_view s) {
  return Cut(s, [](size_t, size_t, Kind) {});
}

void FormateLine(int32_t Y) {
  // A line still as its file has it is coloured but keeps its case.
  if (Colour(Y) && !Lines[Y].Text.AsRead()) {
    PutTidied(Y, RecasedText(Lines[Y].Text));
    Colour(Y);
  }
}
