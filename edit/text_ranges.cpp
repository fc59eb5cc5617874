// Reading, deleting and inserting the text between two positions, with CR LF
// between lines as the clipboard has it.
#include <algorithm>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"

using modSTR::Lines;

namespace {

constexpr char kCrLf[] = "\r\n";

// Up to count characters from column col; none when col lies beyond the end.
std::string Mid(const std::string& s, int32_t col, size_t count = std::string::npos) {
  const size_t from = static_cast<size_t>(std::max(col, 0));
  return from < s.size() ? s.substr(from, count) : std::string();
}

struct Range {
  int32_t X1, Y1, X2, Y2;
};

// The selection ordered from its start to its end, whichever end is the anchor.
Range Normalised(const frmMain& f) {
  if (f.SelEndY < f.SelStartY || (f.SelEndY == f.SelStartY && f.SelEndX < f.SelStartX))
    return {f.SelEndX, f.SelEndY, f.SelStartX, f.SelStartY};
  return {f.SelStartX, f.SelStartY, f.SelEndX, f.SelEndY};
}

}  // namespace

std::string frmMain::GetText() const {
  const Range r = Normalised(*this);
  std::string out;
  if (r.X1 == r.X2 && r.Y1 == r.Y2) {
    for (size_t i = 0; i < Lines.size(); ++i) {
      if (i > 0) out += kCrLf;
      out += Lines[i].Text;
    }
    return out;
  }
  if (r.Y1 == r.Y2) return Mid(Lines[r.Y1].Text, r.X1, static_cast<size_t>(r.X2 - r.X1));

  out = Mid(Lines[r.Y1].Text, r.X1) + kCrLf;
  for (int32_t i = r.Y1 + 1; i < r.Y2; ++i) out += Lines[i].Text + kCrLf;
  const std::string& last = Lines[r.Y2].Text;
  // An end past the last line's text counts that line's break as selected.
  if (static_cast<size_t>(r.X2) <= last.size())
    out += last.substr(0, static_cast<size_t>(r.X2));
  else
    out += last + kCrLf;
  return out;
}

void frmMain::DeleteSelected() {
  const Range r = Normalised(*this);
  History.Touch(r.Y1, r.Y2);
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

void frmMain::PastText(const std::string& txt) {
  if (GetSelect()) DeleteSelected();

  // Only a CR LF pair breaks a line; a lone CR or LF is a character.
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t at = txt.find(kCrLf, start);
    pieces.push_back(txt.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  const int32_t n = static_cast<int32_t>(pieces.size()) - 1;
  Lines.insert(Lines.begin() + CurY + 1, static_cast<size_t>(n), LineRec{});

  const int32_t y0 = CurY;
  std::string& line = Lines[y0].Text;
  const std::string rest = Mid(line, CurX);
  line = line.substr(0, static_cast<size_t>(std::max(CurX, 0))) + pieces[0];
  for (int32_t k = 1; k <= n; ++k) Lines[y0 + k].Text = std::move(pieces[k]);
  CurY = y0 + n;
  CurX = static_cast<int32_t>(Lines[CurY].Text.size());
  Lines[CurY].Text += rest;
  for (int32_t y = y0; y <= CurY; ++y) Lines[y].Parsed = 0;
}
