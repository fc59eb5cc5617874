#include "render/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "render/scrollbar.h"
#include "settings/settings.h"

namespace view {

namespace {

// The first tab in text from `from` up to `to` (or the text's end); npos when none.
size_t TabIn(std::string_view text, size_t from, size_t to) {
  to = std::min(to, text.size());
  if (from >= to) return std::string_view::npos;
  const void* tab = std::memchr(text.data() + from, '\t', to - from);
  return tab ? static_cast<size_t>(static_cast<const char*>(tab) - text.data())
             : std::string_view::npos;
}

}  // namespace

int64_t NextColumn(char c, int64_t d) {
  if (c != '\t') return d + 1;
  const int64_t step = std::max<int64_t>(modSettings::TabSize, 1);
  return (d / step + 1) * step;
}

int64_t Columns::At(int64_t x) {
  // Between tabs every character takes one column.
  for (size_t tab; (tab = TabIn(text_, static_cast<size_t>(x_), static_cast<size_t>(x))) !=
                   std::string_view::npos;) {
    column_ = NextColumn('\t', column_ + static_cast<int64_t>(tab) - x_);
    x_ = static_cast<int64_t>(tab) + 1;
  }
  column_ += x - x_;
  x_ = x;
  return column_;
}

int64_t DrawnColumn(std::string_view text, int64_t x) {
  return x <= 0 ? x : Columns(text).At(x);
}

int64_t NearestColumn(std::string_view text, double at) {
  if (!(at > 0)) return 0;  // left of the text, or no position at all
  const auto size = static_cast<int64_t>(text.size());
  int64_t x = 0, column = 0;  // a character column and where it is drawn
  for (;;) {
    // Up to the next tab the columns are the characters'.
    const size_t tab = TabIn(text, static_cast<size_t>(x), text.size());
    const int64_t end = tab == std::string_view::npos ? size : static_cast<int64_t>(tab);
    const int64_t endColumn = column + end - x;
    if (end == size || at < (endColumn + NextColumn('\t', endColumn)) / 2.0) {
      const double nearest = std::floor(at - static_cast<double>(column) + 0.5);
      return x + static_cast<int64_t>(std::clamp(nearest, 0.0, static_cast<double>(end - x)));
    }
    x = end + 1;  // past the tab, which is nearer its right end
    column = NextColumn('\t', endColumn);
  }
}

int GutterLine(int32_t lineCount, int charWidth) {
  // The last digit ends one cell left of the line, as it does in 40 pixels
  // for numbers of up to four digits.
  int digits = 1;
  for (int32_t n = std::max(lineCount - 1, 0); n >= 10; n /= 10) ++digits;
  return std::max(40, charWidth * (digits + 1));
}

int64_t Across::Beyond() const {
  // A glyph may ink a little outside its cell: one cell more is room enough.
  return left + (width - TextLeft()) / std::max(charWidth, 1) + 2;
}

int64_t Across::Room() const {
  // The caret is two pixels wide; the scrollbar takes the right-hand 16.
  return std::max((width - 16 - 2 - TextLeft()) / std::max(charWidth, 1), 0);
}

Across AcrossOf(const frmMain& f) {
  return {GutterLine(modSTR::LineCount(), f.CharWidth), f.CharWidth, f.BoxWidth, f.LeftCol};
}

int64_t Follow(const Across& a, int64_t column, int64_t width) {
  const int64_t room = a.Room(), margin = std::min(kFollowMargin, room / 2);
  if (width <= room) return 0;
  if (column < a.left) return std::max<int64_t>(column - margin, 0);
  if (column > a.left + room) return column - room + margin;
  return a.left;
}

double ZoomedPoints(double points, int steps) {
  const auto n = static_cast<int64_t>(std::size(kZoomPoints));
  const int64_t at = std::lower_bound(kZoomPoints, kZoomPoints + n, points) - kZoomPoints;
  return kZoomPoints[std::clamp<int64_t>(at + steps, 0, n - 1)];
}

}  // namespace view

int32_t frmMain::DrawnX(int32_t X, int32_t Y) const {
  const int64_t d = view::DrawnColumn(modSTR::Lines[Y].Text, X);
  return static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX));
}

int32_t frmMain::TextX(int32_t D, int32_t Y) const {
  return static_cast<int32_t>(view::NearestColumn(modSTR::Lines[Y].Text, D));
}

namespace {

// The widest of the lines in view, in drawn columns, counted no further than cap.
int64_t WidestShown(const frmMain& f, int64_t cap) {
  int64_t widest = 0;
  const int32_t count = modSTR::LineCount();
  for (int32_t y = std::max(f.TopLine, 0); y < count; ++y) {
    if ((int64_t{y} - f.TopLine) * f.LineHeight >= f.BoxHeight || f.LineHeight <= 0) break;
    const std::string_view text = modSTR::Lines[y].Text;
    // A column is never left of its character: a line longer than cap is wider.
    widest = std::max(widest, view::DrawnColumn(text, std::min<int64_t>(text.size(), cap)));
  }
  return widest;
}

int32_t ToColumn(int64_t column) {
  return static_cast<int32_t>(std::clamp<int64_t>(column, 0, INT32_MAX));
}

}  // namespace

void frmMain::ScrollLeftRight(int32_t columns) {
  const view::Across a = view::AcrossOf(*this);
  int64_t to = int64_t{LeftCol} + columns;
  // Right until the end of the widest line shown stands in view with the
  // margin, as when the caret goes there; not at all while every line fits.
  if (columns > 0) {
    const int64_t widest = WidestShown(*this, to + a.Room());
    const int64_t last = widest > a.Room() ? widest + view::kFollowMargin - a.Room() : 0;
    to = std::min(to, std::max<int64_t>(LeftCol, last));
  }
  LeftCol = ToColumn(to);
  DrawBOX();
}

bool frmMain::SidewaysRoom() const {
  const view::Across a = view::AcrossOf(*this);
  return LeftCol > 0 || WidestShown(*this, a.Room() + 1) > a.Room();
}

void frmMain::ScrollToColumn(int32_t X, int32_t Y) {
  if (Y < 0 || Y >= modSTR::LineCount()) return;
  const std::string_view text = modSTR::Lines[Y].Text;
  const view::Across a = view::AcrossOf(*this);
  // Whether the line fits needs its width only as far as the room.
  const int64_t width = view::DrawnColumn(text, std::min<int64_t>(text.size(), a.Room() + 1));
  LeftCol = ToColumn(view::Follow(a, view::DrawnColumn(text, X), width));
}

void frmMain::MeasureFont() {
  LineHeight = static_cast<int32_t>(std::lrint(pc.TextHeight("0")));
  CharWidth = static_cast<int32_t>(std::lrint(pc.TextWidth("0")));
}

void frmMain::Zoom(int steps) {
  SetFontPoints(view::ZoomedPoints(FontPoints, steps));
}

void frmMain::SetFontPoints(double points) {
  if (points == FontPoints) return;
  // The caret, or the moving end of a selection, stays in view if it was.
  int32_t x, y;
  ActiveEnd(x, y);
  const auto Rows = [this] { return LineHeight > 0 ? std::max(BoxHeight / LineHeight, 1) : 1; };
  const bool shown = y >= TopLine && y - TopLine < Rows();

  FontPoints = points;
  svc.font->SetPointSize(points);
  MeasureFont();
  // No further down than the scrollbar reaches: the last line the last one shown.
  TopLine = std::clamp(TopLine, 0, std::max(modSTR::LineCount() - Rows(), 0));
  if (shown) TopLine = std::clamp(TopLine, y - Rows() + 1, y);
  FollowCaret();
  // The thumb goes where the scrollbar laid out for the new line height has
  // the top line; the repaint is whole, even where two sizes share their
  // metrics: every glyph has changed.
  scrollbar::Lay(*this);
  CalcScrollPos();
  Shown.Forget();
  scOYP = -1;
  DrawBOX();
}

void frmMain::ActiveEnd(int32_t& x, int32_t& y) const {
  const bool selected = GetSelect() != 0;
  x = selected ? SelEndX : CurX;
  y = selected ? SelEndY : CurY;
}

void frmMain::FollowCaret() {
  int32_t x, y;
  ActiveEnd(x, y);
  const int64_t row = (int64_t{y} - TopLine) * LineHeight;
  if (row >= 0 && row < BoxHeight) ScrollToColumn(x, y);
}
