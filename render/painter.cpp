#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/glyph_masks.h"
#include "core/line_store.h"
#include "find/text_search.h"
#include "render/scrollbar.h"
#include "render/view_geometry.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::Lines;
using namespace modSettings;

namespace {

// A pixel coordinate held well inside int, so that adding a width or a
// height to it cannot overflow; anything this far out is off the canvas.
int Px(int64_t v) {
  constexpr int64_t kFar = int64_t{1} << 30;
  return static_cast<int>(std::clamp(v, -kFar, kFar));
}

struct Selection {
  int32_t sx, sy, ex, ey;  // start before end
  bool exists;
};

// Even lines other than the cursor line are shaded, one pixel row taller
// than their own row.
bool Striped(const frmMain& m, int32_t y) {
  return y != m.CurY && StripeLines != 0 && y % 2 == 0;
}

// The cursor line drawn in one colour rather than in its runs.
bool Plain(const frmMain& m, const Selection& sel, int32_t y) {
  return y == m.CurY && !sel.exists && ColorCurLine == 0;
}

// Line y's runs are built when it is painted.
bool Uncoloured(const frmMain& m, const Selection& sel, int32_t y) {
  const LineRec& line = Lines[y];
  return line.Mark == 0 && !Plain(m, sel, y) && line.Parsed != -1 && !line.Text.empty();
}

// The character columns of a line of n characters that the selection covers;
// false when it covers none of it.
bool Selected(const Selection& sel, int32_t y, int64_t n, int64_t& from, int64_t& to) {
  if (!sel.exists || y < sel.sy || y > sel.ey) return false;
  from = y == sel.sy ? sel.sx : 0;
  to = n;
  if (y == sel.ey) to = sel.sy == sel.ey ? sel.ex : std::min<int64_t>(sel.ex, n);
  return true;
}

// The caret as a repaint draws it: the bar's top-left corner and width, and
// whether it is drawn at all.
struct Caret {
  int x, y, w;
  bool drawn;
  Surface::Box Box(int h) const { return {x, y, x + w, y + h}; }
};

Caret CaretOf(const frmMain& m, const view::Across& across, const Selection& sel) {
  // The cursor may be left on a line that is gone; its column is then its own.
  const bool there = m.CurY >= 0 && m.CurY < modSTR::LineCount();
  const std::string_view line = there ? std::string_view(Lines[m.CurY].Text) : std::string_view();
  const int64_t column = view::DrawnColumn(line, m.CurX);
  // A caret scrolled out sideways would blink over the gutter or the scrollbar.
  const bool shown = column >= across.left && column <= across.left + across.Room();
  return {Px(across.X(column)), Px((int64_t{m.CurY} - m.TopLine) * m.LineHeight), m.CaretWidth(),
          !sel.exists && shown};
}

// How far the painting of one row reaches above and below its own pixel
// rows: glyphs that ink outside their cell, and the stripe's extra row.
struct Reach {
  int up = 0, down = 1;
};

Reach ReachOf(const frmMain& m) {
  Reach reach;
  // A font of another kind keeps its glyphs in their cells.
  if (const auto* masks = dynamic_cast<const GlyphMasks*>(m.pc.Font())) {
    reach.up = std::max(0, -masks->InkTop());
    reach.down = std::max(1, masks->InkBottom() - m.LineHeight);
  }
  return reach;
}

// A signature: what a row's pixels depend on, mixed into 64 bits.
class Signature {
 public:
  Signature& operator<<(uint64_t v) {
    h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
    return *this;
  }
  Signature& operator<<(std::string_view text) {
    return *this << std::hash<std::string_view>{}(text) << text.size();
  }
  uint64_t Value() const { return h_ | 1; }  // never 0, which stands for "unknown"

 private:
  uint64_t h_ = 0x243F6A8885A308D3ull;
};

// Everything a repaint takes from outside the rows: where things lie across
// and down, the font, the search text and the display settings.
uint64_t ViewSignature(const frmMain& m, const view::Across& a) {
  Signature s;
  s << uint64_t(m.TopLine) << uint64_t(a.gutter) << uint64_t(a.charWidth) << uint64_t(a.width)
    << uint64_t(a.left) << uint64_t(m.LineHeight) << uint64_t(m.BoxWidth) << uint64_t(m.BoxHeight)
    << uint64_t(m.pc.Width()) << uint64_t(m.pc.Height()) << reinterpret_cast<uintptr_t>(m.pc.Font())
    << m.SearchLine << uint64_t(m.SearchMatchCase);
  for (const int16_t v :
       {StripeLines, ShowCurLine, FrameCurLine, ColorCurLine, ShowIndentGuides, TabSize})
    s << uint64_t(v);
  s << IndentText;
  for (const uint32_t c : {clrText, clrSelection, clrBack, clrStripe, clrCurLine, clrCurFrame,
                           clrGuide, clrGutter, clrGutterLine, clrGutterCur, clrFound})
    s << c;
  return s.Value();
}

// What the pixels of the row of line y depend on beyond the view's signature.
uint64_t RowSignature(const frmMain& m, const Selection& sel, const Caret& caret, int32_t y) {
  Signature s;
  const bool exists = y >= 0 && y < modSTR::LineCount();
  s << uint64_t(exists);
  if (exists) {
    const LineRec& line = Lines[y];
    const std::string_view text(line.Text);
    s << uint64_t(y) << text << uint64_t(line.Mark) << uint64_t(y == m.CurY)
      << uint64_t(y == m.CurY && sel.exists);
    int64_t from, to;
    if (Selected(sel, y, static_cast<int64_t>(text.size()), from, to))
      s << uint64_t(from) << uint64_t(to);
    if (line.Mark == 0 && !Plain(m, sel, y) && line.Parsed == -1)
      line.Runs.ForEach(
          text, [&](std::string_view part, uint32_t colour) { s << part.size() << colour; });
  }
  if (y == m.CurY) {
    s << uint64_t(caret.drawn);
    if (caret.drawn) s << uint64_t(caret.x) << uint64_t(caret.w) << uint64_t(m.Overwrite);
  }
  return s.Value();
}

uint64_t ThumbSignature(const scrollbar::Layout& bar) {
  Signature s;
  s << uint64_t(bar.thumb) << uint64_t(bar.body) << uint64_t(bar.bodyLen) << uint64_t(bar.top)
    << uint64_t(bar.bottom) << uint64_t(bar.bodyFits) << uint64_t(bar.topFits)
    << uint64_t(bar.bottomFits);
  return s.Value();
}

// The text area's background, but not under the stripes: they are filled
// over whole rows of it before anything else is drawn there, so filling those
// rows first would only be overwritten.
void FillBack(frmMain& m, int left) {
  const int right = m.BoxWidth - 1, h = m.LineHeight;
  if (h <= 0 || m.BoxHeight < 1) {
    m.pc.FillBox(left, 0, right, m.BoxHeight - 1, clrBack);
    return;
  }
  int64_t from = 0;  // the first row not yet filled
  const int32_t count = modSTR::LineCount();
  for (int32_t y = std::max(m.TopLine, 0); y < count; ++y) {
    const int64_t r = (int64_t{y} - m.TopLine) * h;
    if (r > m.BoxHeight) break;
    if (!Striped(m, y)) continue;
    if (r > from) m.pc.FillBox(left, Px(from), right, Px(r - 1), clrBack);
    from = std::max(from, r + h + 1);
  }
  if (from <= m.BoxHeight - 1) m.pc.FillBox(left, Px(from), right, m.BoxHeight - 1, clrBack);
}

class RowPainter {
 public:
  RowPainter(frmMain& m, const view::Across& across, const Selection& sel)
      : m_(m), pc_(m.pc), a_(across), sel_(sel), search_(m.SearchLine, m.SearchMatchCase) {}

  // The layers of line y, whose row starts at r, bottom to top.
  void Paint(int32_t y, int r) {
    const LineText& text = Lines[y].Text;
    const int h = m_.LineHeight, right = m_.BoxWidth - 1, area = a_.TextArea();
    const int64_t n = static_cast<int64_t>(text.size());
    if (y == m_.CurY) {
      pc_.FillBox(1, r, a_.gutter - 1, r + h - 1, clrGutterCur);
      if (ShowCurLine != 0 && !sel_.exists) {
        // Clearing first also removes the stripe row the line above reaches into.
        pc_.FillBox(area, r, right, r + h - 1, clrBack);
        FillShown(area, ShownX(text, n), r, r + h - 1, clrCurLine);
        if (FrameCurLine != 0) pc_.Frame(area, r, right, r + h - 1, clrCurFrame);
      }
    } else if (Striped(m_, y)) {
      pc_.FillBox(area, r, right, r + h, clrStripe);
    }
    if (!m_.SearchLine.empty()) SearchHits(text, r);
    const std::string number = std::to_string(y);
    pc_.SetTextColor(clrText);
    pc_.TextOut(a_.gutter - m_.CharWidth * (static_cast<int>(number.size()) + 1), r, number);
    if (ShowIndentGuides != 0) Guides(text, r);
    SelectionFill(y, text, r);
    Text(y, r);
  }

 private:
  int ColumnX(int64_t column) const { return Px(a_.X(column)); }
  // x of character column x of text. Columns right of the canvas are all
  // alike, so the count of them stops there.
  int ShownX(std::string_view text, int64_t x) const {
    return ColumnX(view::DrawnColumn(text, std::min(x, a_.Beyond())));
  }
  // The part of a box that lies in the text area: what the view has scrolled
  // left of it must not cover the gutter.
  void FillShown(int x1, int x2, int y1, int y2, uint32_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, a_.TextArea());
    if (x1 <= x2) pc_.FillBox(x1, y1, x2, y2, colour);
  }

  // Non-overlapping hits; each box starts 3 pixels left of its first cell.
  void SearchHits(std::string_view text, int r) {
    const size_t length = search_.Length();
    view::Columns columns(text);
    // Only hits that start in the columns shown are painted: the text beyond
    // them is not searched, and hits before are found as in the whole line.
    const auto beyond = static_cast<size_t>(a_.Beyond());
    const std::string_view shown = std::string_view(text).substr(0, beyond + length - 1);
    search_.ForEach(shown, [&](size_t q) {
      const auto at = static_cast<int64_t>(q);
      const int x1 = ColumnX(columns.At(at)) - 3;
      FillShown(x1, ColumnX(columns.At(at + static_cast<int64_t>(length))), r,
                r + m_.LineHeight - 1, clrFound);
    });
  }

  // A guide at the end of each leading indent step.
  void Guides(std::string_view text, int r) {
    if (TabSize <= 0) return;
    const size_t steps = text.size() / TabSize;
    for (size_t i = 1; i <= steps; ++i) {
      if (text.compare((i - 1) * TabSize, TabSize, IndentText) != 0) break;
      const int x = ColumnX(static_cast<int64_t>(i * TabSize));
      if (x >= a_.TextLeft()) pc_.Line(x, r, x, r + m_.LineHeight, clrGuide);
    }
  }

  void SelectionFill(int32_t y, std::string_view text, int r) {
    int64_t from, to;
    if (Selected(sel_, y, static_cast<int64_t>(text.size()), from, to))
      FillShown(ShownX(text, from), ShownX(text, to), r, r + m_.LineHeight - 1, clrSelection);
  }

  // Text from drawn column `column` on, in the colour set: the stretches
  // between tabs as glyphs, the tabs as blank space, and nothing that cannot
  // show, on either side. False once the rest of the line lies beyond the canvas.
  bool Draw(std::string_view text, int64_t& column, int r) {
    const int64_t beyond = a_.Beyond();
    while (column < beyond) {
      const size_t tab = text.find('\t');
      const std::string_view stretch = text.substr(0, tab);
      const auto size = static_cast<int64_t>(stretch.size());
      const int64_t hidden = std::clamp<int64_t>(a_.left - column, 0, size);
      if (hidden < size)
        pc_.TextOut(ColumnX(column + hidden), r,
                    stretch.substr(static_cast<size_t>(hidden),
                                   static_cast<size_t>(beyond - column - hidden)));
      column += size;
      if (tab == std::string_view::npos) return true;
      column = view::NextColumn('\t', column);
      text.remove_prefix(tab + 1);
    }
    return false;
  }

  void Text(int32_t y, int r) {
    LineRec& line = Lines[y];
    int64_t column = 0;
    if (line.Mark == 1) {
      pc_.SetTextColor(RGB(255, 0, 0));
      Draw(line.Text, column, r);
      return;
    }
    if (line.Mark != 0) return;
    if (Plain(m_, sel_, y)) {
      pc_.SetTextColor(clrText);
      Draw(line.Text, column, r);
      return;
    }
    if (line.Parsed != -1) {
      if (line.Text.empty()) return;
      FormateLine(y);
    }
    bool more = true;
    line.Runs.ForEach(line.Text, [&](std::string_view part, uint32_t colour) {
      if (!more) return;
      pc_.SetTextColor(colour);
      more = Draw(part, column, r);
    });
  }

  frmMain& m_;
  Surface& pc_;
  const view::Across a_;
  const Selection& sel_;
  const search::Matcher search_;
};

// A box wholly inside another.
bool Inside(const Surface::Box& box, const Surface::Box& area) {
  const Surface::Box both = box.Meet(area);
  return both.left == box.left && both.top == box.top && both.right == box.right &&
         both.bottom == box.bottom;
}

// The whole paint, or the part of it inside `area`: each pixel there ends as
// a whole repaint leaves it, whatever the canvas held before.
void PaintArea(frmMain& m, const Selection& sel, const view::Across& across, const Caret& caret,
               const Reach& reach, const Surface::Box* area) {
  Surface& pc = m.pc;
  const int h = m.LineHeight;
  pc.FillBox(-1, -1, across.gutter, pc.Height(), clrGutter);
  pc.Line(across.gutter, 0, across.gutter, pc.Height(), clrGutterLine);
  FillBack(m, across.TextArea());

  // Lines above TopLine have negative rows and are never painted.
  RowPainter row(m, across, sel);
  const int32_t count = modSTR::LineCount();
  for (int32_t y = std::max(m.TopLine, 0); y < count; ++y) {
    const int64_t r = (int64_t{y} - m.TopLine) * h;
    if (r > m.BoxHeight) break;
    if (area && (r + h + reach.down <= area->top || r - reach.up >= area->bottom)) continue;
    row.Paint(y, static_cast<int>(r));
  }

  if (caret.drawn) {
    // The store takes what lies under the caret only where all of it was just
    // painted; otherwise it still holds that from the paint before.
    if (!area || Inside(caret.Box(h), *area)) {
      Surface& curb = m.curb;
      if (curb.Height() < h || curb.Width() < caret.w)
        curb.Resize(std::max(curb.Width(), caret.w), std::max(curb.Height(), h));
      BlockCopy(curb, 0, 0, caret.w, h, pc, caret.x, caret.y);
    }
    if (m.Overwrite)
      pc.InvertBox(caret.x, caret.y, caret.x + caret.w - 1, caret.y + h - 1);
    else
      pc.Frame(caret.x, caret.y, caret.x + 1, caret.y + h - 1, clrText);
  }
  m.DrawScrolls();
}

// The boxes to paint again: the bands of the dirty rows, each as far as a
// row's painting reaches, joined where they meet.
std::vector<Surface::Box> Bands(const std::vector<bool>& dirty, int h, const Reach& reach,
                                const Surface::Box& canvas) {
  std::vector<Surface::Box> bands;
  for (size_t i = 0; i < dirty.size(); ++i) {
    if (!dirty[i]) continue;
    const int top = static_cast<int>(i) * h;
    const Surface::Box b =
        Surface::Box{canvas.left, top - reach.up, canvas.right, top + h + reach.down}.Meet(canvas);
    if (b.Empty()) continue;
    if (!bands.empty() && bands.back().bottom >= b.top)
      bands.back() = bands.back().Join(b);
    else
      bands.push_back(b);
  }
  return bands;
}

// The rows whose top lies on the canvas (the last one may show nothing but
// what reaches into it).
size_t RowCount(const frmMain& m) {
  return static_cast<size_t>(m.BoxHeight / m.LineHeight + 1);
}

// The signatures of the rows the view shows now.
std::vector<uint64_t> RowSignatures(const frmMain& m, const Selection& sel, const Caret& caret) {
  std::vector<uint64_t> rows(RowCount(m));
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = RowSignature(m, sel, caret, m.TopLine + static_cast<int32_t>(i));
  return rows;
}

void KeepThumb(frmMain::Painted& shown, const scrollbar::Layout& bar) {
  shown.thumb = ThumbSignature(bar);
  shown.thumbFirst = bar.First();
  shown.thumbEnd = bar.End();
}

// Paints what the canvas must show anew, all of it when the view differs
// from the last one painted, and keeps what it painted.
void Repaint(frmMain& m, const Selection& sel) {
  const view::Across across = view::AcrossOf(m);
  const Caret caret = CaretOf(m, across, sel);
  const uint64_t view = ViewSignature(m, across);
  frmMain::Painted& shown = m.Shown;
  const bool rows = m.LineHeight > 0 && m.BoxHeight > 0 && m.BoxWidth > 0;
  const Reach reach = ReachOf(m);

  if (!rows || view != shown.view || shown.rows.size() != RowCount(m)) {
    PaintArea(m, sel, across, caret, reach, nullptr);
    shown.Forget();
    shown.view = view;
    if (rows) {
      shown.rows = RowSignatures(m, sel, caret);
      KeepThumb(shown, scrollbar::Lay(m));
    }
  } else {
    // What a whole repaint colours as it paints is coloured first, so that
    // the signatures see the runs it draws.
    const int32_t count = modSTR::LineCount();
    for (size_t i = 0; i < shown.rows.size(); ++i) {
      const int32_t y = m.TopLine + static_cast<int32_t>(i);
      if (y >= 0 && y < count && Uncoloured(m, sel, y)) FormateLine(y);
    }
    std::vector<uint64_t> now = RowSignatures(m, sel, caret);
    std::vector<bool> dirty(now.size());
    for (size_t i = 0; i < now.size(); ++i) dirty[i] = now[i] != shown.rows[i];

    const Surface::Box canvas{0, 0, m.pc.Width(), m.pc.Height()};
    const scrollbar::Layout bar = scrollbar::Lay(m);
    const bool thumbMoved = ThumbSignature(bar) != shown.thumb;
    // The thumb's column, over the rows both the old and the new thumb cover.
    const Surface::Box column =
        Surface::Box{m.BoxWidth - 16, std::min(shown.thumbFirst, bar.First()), m.BoxWidth,
                     std::max(shown.thumbEnd, bar.End())}
            .Meet(canvas);

    // A band over part of the caret takes in the caret's whole row, so that
    // the store is filled from pixels all painted afresh.
    std::vector<Surface::Box> bands = Bands(dirty, m.LineHeight, reach, canvas);
    const int64_t caretRow = int64_t{m.CurY} - m.TopLine;
    if (caret.drawn && caretRow >= 0 && caretRow < static_cast<int64_t>(dirty.size()) &&
        !dirty[caretRow]) {
      const Surface::Box box = caret.Box(m.LineHeight);
      bool touched = thumbMoved && !box.Meet(column).Empty();
      for (const Surface::Box& b : bands) touched = touched || !box.Meet(b).Empty();
      if (touched) {
        dirty[caretRow] = true;
        bands = Bands(dirty, m.LineHeight, reach, canvas);
      }
    }
    if (thumbMoved && !column.Empty()) bands.push_back(column);

    for (const Surface::Box& b : bands) {
      m.pc.SetClip(b);
      PaintArea(m, sel, across, caret, reach, &b);
    }
    m.pc.ClearClip();
    shown.rows = std::move(now);
    KeepThumb(shown, bar);
  }
  m.CaretPhase = caret.drawn ? 1 : -1;
  m.CaretPxX = caret.x;
  m.CaretPxY = caret.y;
}

// A call that repaints nothing else shows the thumb where it moved.
void ShowThumb(frmMain& m) {
  if (m.BoxHeight == 0 || m.BoxWidth == 0) return;
  const scrollbar::Layout bar = scrollbar::Lay(m);
  if (m.Shown.thumb == ThumbSignature(bar)) return;
  m.DrawScrolls();
  KeepThumb(m.Shown, bar);
}

}  // namespace

void frmMain::DrawBOX() {
  Selection sel{SelStartX, SelStartY, SelEndX, SelEndY, false};
  if (sel.sy > sel.ey || (sel.sy == sel.ey && sel.sx > sel.ex)) {
    std::swap(sel.sx, sel.ex);
    std::swap(sel.sy, sel.ey);
  }
  sel.exists = sel.sx != sel.ex || sel.sy != sel.ey;

  // The line the cursor left gets its spacing tidied and is coloured afresh
  // when next painted; a line that no longer exists is left alone.
  if (scOCYP != CurY) {
    if (scOCYP >= 0 && scOCYP <= modSTR::LineCount() - 1) {
      LevelLine(scOCYP);
      Lines[scOCYP].Parsed = 0;
    }
    scOCYP = CurY;
  }

  // While a command runs, the view follows the caret, or the moving end of a
  // selection, sideways: typing, the keys, clicks and drags past an edge.
  if (History.Recording()) FollowCaret();

  // A repaint paints only what changed; one that scrolls paints everything.
  if (TopLine != scOYP || LeftCol != scOXP) {
    scOYP = TopLine;
    scOXP = LeftCol;
    Repaint(*this, sel);
  } else {
    ShowThumb(*this);
  }
  svc.host->RefreshCanvas();
}

int32_t frmMain::CaretWidth() const {
  return Overwrite ? std::max(CharWidth, 2) : 2;
}
