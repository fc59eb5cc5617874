#include <algorithm>
#include <cstdint>
#include <string>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "find/text_search.h"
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
    if (sel_.exists && sel_.sy <= y && y <= sel_.ey) SelectionFill(y, text, r);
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
    const auto n = static_cast<int64_t>(text.size());
    const int64_t from = y == sel_.sy ? sel_.sx : 0;
    int64_t to = n;
    if (y == sel_.ey) to = sel_.sy == sel_.ey ? sel_.ex : std::min<int64_t>(sel_.ex, n);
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
    if (y == m_.CurY && !sel_.exists && ColorCurLine == 0) {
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

  if (TopLine != scOYP || LeftCol != scOXP) {
    scOYP = TopLine;
    scOXP = LeftCol;
    const view::Across across = view::AcrossOf(*this);
    pc.FillBox(-1, -1, across.gutter, pc.Height(), clrGutter);
    pc.Line(across.gutter, 0, across.gutter, pc.Height(), clrGutterLine);
    FillBack(*this, across.TextArea());

    // Lines above TopLine have negative rows and are never painted.
    RowPainter row(*this, across, sel);
    const int32_t count = modSTR::LineCount();
    for (int32_t y = std::max(TopLine, 0); y < count; ++y) {
      const int64_t r = (int64_t{y} - TopLine) * LineHeight;
      if (r > BoxHeight) break;
      row.Paint(y, static_cast<int>(r));
    }

    // The cursor may be left on a line that is gone; its column is then its own.
    const std::string_view caretLine =
        CurY >= 0 && CurY < count ? std::string_view(Lines[CurY].Text) : std::string_view();
    const int64_t column = view::DrawnColumn(caretLine, CurX);
    const int x = Px(across.X(column));
    const int y = Px((int64_t{CurY} - TopLine) * LineHeight);
    // A caret scrolled out sideways would blink over the gutter or the scrollbar.
    const bool shown = column >= across.left && column <= across.left + across.Room();
    if (!sel.exists && shown) {
      // The store must hold a whole caret, whatever the font's height.
      const int w = CaretWidth();
      if (curb.Height() < LineHeight || curb.Width() < w)
        curb.Resize(std::max(curb.Width(), w), std::max(curb.Height(), LineHeight));
      BlockCopy(curb, 0, 0, w, LineHeight, pc, x, y);
      if (Overwrite)
        pc.InvertBox(x, y, x + w - 1, y + LineHeight - 1);
      else
        pc.Frame(x, y, x + 1, y + LineHeight - 1, clrText);
      CaretPhase = 1;
    } else {
      CaretPhase = -1;
    }
    CaretPxX = x;
    CaretPxY = y;
  }

  DrawScrolls();
  svc.host->RefreshCanvas();
}

int32_t frmMain::CaretWidth() const {
  return Overwrite ? std::max(CharWidth, 2) : 2;
}
