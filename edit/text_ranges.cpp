// Reading, deleting and inserting the text between two positions, with CR LF
// between lines as the clipboard has it.
#include "edit/text_ranges.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/frm_main.h"
#include "core/line_store.h"

using edit::Normalised;
using edit::Range;
using modSTR::Lines;

namespace {

constexpr char kCrLf[] = "\r\n";

// Up to count characters from column col; none when col lies beyond the end.
std::string Mid(std::string_view s, int32_t col, size_t count = std::string::npos) {
  const size_t from = static_cast<size_t>(std::max(col, 0));
  return from < s.size() ? std::string(s.substr(from, count)) : std::string();
}

}  // namespace

edit::Range edit::Normalised(const frmMain& f) {
  if (f.SelEndY < f.SelStartY || (f.SelEndY == f.SelStartY && f.SelEndX < f.SelStartX))
    return {f.SelEndX, f.SelEndY, f.SelStartX, f.SelStartY};
  return {f.SelStartX, f.SelStartY, f.SelEndX, f.SelEndY};
}

std::string frmMain::GetText() const {
  Range r = Normalised(*this);
  if (Lines.empty()) return {};
  // With nothing selected, the whole document.
  if (r.X1 == r.X2 && r.Y1 == r.Y2) {
    r = {0, 0, 0, static_cast<int32_t>(Lines.size()) - 1};
    r.X2 = static_cast<int32_t>(Lines[r.Y2].Text.size());
  }
  if (r.Y1 == r.Y2) return Mid(Lines[r.Y1].Text, r.X1, static_cast<size_t>(r.X2 - r.X1));

  const LineText& first = Lines[r.Y1].Text;
  const LineText& last = Lines[r.Y2].Text;
  const size_t from = std::min(static_cast<size_t>(std::max(r.X1, 0)), first.size());
  // An end past the last line's text counts that line's break as selected.
  const bool lastBreak = static_cast<size_t>(r.X2) > last.size();
  const size_t to = lastBreak ? last.size() : static_cast<size_t>(r.X2);
  // Sized first: the text of a whole document is built without a copy.
  size_t size = first.size() - from + 2 + to + (lastBreak ? 2 : 0);
  for (int32_t i = r.Y1 + 1; i < r.Y2; ++i) size += Lines[i].Text.size() + 2;
  std::string out(size + LineText::kCopySlack, '\0');
  char* o = out.data();
  const auto put = [&o](std::string_view s) { o = std::copy(s.begin(), s.end(), o); };
  put(std::string_view(first).substr(from));
  put(kCrLf);
  for (int32_t i = r.Y1 + 1; i < r.Y2; ++i) {
    o = Lines[i].Text.CopyTo(o);
    std::memcpy(o, kCrLf, 2);  // a fixed size: no call
    o += 2;
  }
  put(std::string_view(last).substr(0, to));
  if (lastBreak) put(kCrLf);
  out.resize(size);
  return out;
}

void frmMain::DeleteSelected() {
  const Range r = Normalised(*this);
  LineRec& first = Lines[r.Y1];
  // A range may start beyond its line's end (the line was tidied after the
  // selection was made): only what is there is kept of that line.
  first.Text =
      Mid(first.Text, 0, static_cast<size_t>(std::max(r.X1, 0))) + Mid(Lines[r.Y2].Text, r.X2);
  first.Parsed = 0;
  // After the join the start is a column of the joined line, unless it lies
  // beyond even that line's end.
  const int32_t x1 = std::clamp(r.X1, 0, static_cast<int32_t>(first.Text.size()));
  CurX = x1;
  CurY = r.Y1;
  if (r.Y2 > r.Y1) {
    // Whole records move up, so the later lines keep their marks.
    Lines.erase(Lines.begin() + r.Y1 + 1, Lines.begin() + r.Y2 + 1);
    for (size_t i = r.Y1 + 1; i < Lines.size(); ++i) Lines[i].Parsed = 0;
  }
  SelStartX = SelEndX = x1;
  SelStartY = SelEndY = r.Y1;
}

void frmMain::PastText(const std::string& txt, scan::Break brk) {
  if (GetSelect()) DeleteSelected();

  // Only a CR LF pair breaks a line, unless the text came with another
  // program's LFs; a lone CR or LF is a character. The first piece joins the
  // cursor's line, the rest come in as new lines.
  const std::string_view text(txt), sep = scan::BreakText(brk);
  const size_t cut = text.find(sep);
  const size_t before = Lines.size();
  if (cut != std::string_view::npos)
    Lines.InsertLines(Lines.begin() + CurY + 1, text.substr(cut + sep.size()), false, {}, brk);
  const auto n = static_cast<int32_t>(Lines.size() - before);

  const int32_t y0 = CurY;
  LineText& line = Lines[y0].Text;
  const std::string rest = Mid(line, CurX);
  line.resize(std::min(line.size(), static_cast<size_t>(std::max(CurX, 0))));
  line.append(cut == std::string_view::npos ? text
                                            : text.substr(0, scan::LineEnd(text, 0, cut, brk)));
  CurY = y0 + n;
  CurX = static_cast<int32_t>(Lines[CurY].Text.size());
  Lines[CurY].Text += rest;
  // The lines between came in new and unparsed.
  Lines[y0].Parsed = 0;
  Lines[CurY].Parsed = 0;
}
