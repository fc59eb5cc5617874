#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/frm_main.h"
#include "core/line_store.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::Lines;
using namespace modSettings;

namespace {

constexpr int kTextLeft = 44;  // x of column 0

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

// Where a text occurs in a line, letters compared without regard to case.
// Knuth-Morris-Pratt on lower-cased characters: the time is linear in the
// line, so a search text that nearly matches everywhere costs no more.
class NoCaseSearch {
 public:
  explicit NoCaseSearch(const std::string& what) : what_(what), fail_(what.size(), 0) {
    for (char& c : what_) c = LCaseChar(c);
    for (size_t i = 1, k = 0; i < what_.size(); ++i) {
      while (k > 0 && what_[i] != what_[k]) k = fail_[k - 1];
      if (what_[i] == what_[k]) ++k;
      fail_[i] = k;
    }
  }

  size_t Length() const { return what_.size(); }

  // First position at or after `from`; npos when there is none.
  size_t Find(std::string_view text, size_t from) const {
    const size_t m = what_.size();
    if (m == 0) return std::string::npos;
    for (size_t i = from, k = 0; i < text.size(); ++i) {
      const char c = LCaseChar(text[i]);
      while (k > 0 && c != what_[k]) k = fail_[k - 1];
      if (c == what_[k] && ++k == m) return i + 1 - m;
    }
    return std::string::npos;
  }

 private:
  std::string what_;
  std::vector<size_t> fail_;  // length of the longest proper border of each prefix
};

// Even lines other than the cursor line are shaded, one pixel row taller
// than their own row.
bool Striped(const frmMain& m, int32_t y) {
  return y != m.CurY && StripeLines != 0 && y % 2 == 0;
}

// The text area's background, but not under the stripes: they are filled
// over whole rows of it before anything else is drawn there, so filling those
// rows first would only be overwritten.
void FillBack(frmMain& m) {
  const int right = m.BoxWidth - 1, h = m.LineHeight;
  if (h <= 0 || m.BoxHeight < 1) {
    m.pc.FillBox(41, 0, right, m.BoxHeight - 1, clrBack);
    return;
  }
  int64_t from = 0;  // the first row not yet filled
  const int32_t count = modSTR::LineCount();
  for (int32_t y = std::max(m.TopLine, 0); y < count; ++y) {
    const int64_t r = (int64_t{y} - m.TopLine) * h;
    if (r > m.BoxHeight) break;
    if (!Striped(m, y)) continue;
    if (r > from) m.pc.FillBox(41, Px(from), right, Px(r - 1), clrBack);
    from = std::max(from, r + h + 1);
  }
  if (from <= m.BoxHeight - 1) m.pc.FillBox(41, Px(from), right, m.BoxHeight - 1, clrBack);
}

class RowPainter {
 public:
  RowPainter(frmMain& m, const Selection& sel)
      : m_(m), pc_(m.pc), sel_(sel), search_(m.SearchLine) {}

  // The layers of line y, whose row starts at r, bottom to top.
  void Paint(int32_t y, int r) {
    const LineText& text = Lines[y].Text;
    const int h = m_.LineHeight, right = m_.BoxWidth - 1;
    const int64_t n = static_cast<int64_t>(text.size());
    if (y == m_.CurY) {
      pc_.FillBox(1, r, 39, r + h - 1, clrGutterCur);
      if (ShowCurLine != 0 && !sel_.exists) {
        // Clearing first also removes the stripe row the line above reaches into.
        pc_.FillBox(41, r, right, r + h - 1, clrBack);
        pc_.FillBox(41, r, ColumnX(n), r + h - 1, clrCurLine);
        if (FrameCurLine != 0) pc_.Frame(41, r, right, r + h - 1, clrCurFrame);
      }
    } else if (Striped(m_, y)) {
      pc_.FillBox(41, r, right, r + h, clrStripe);
    }
    if (!m_.SearchLine.empty()) SearchHits(text, r);
    const std::string number = std::to_string(y);
    pc_.SetTextColor(clrText);
    pc_.TextOut(40 - m_.CharWidth * (static_cast<int>(number.size()) + 1), r, number);
    if (ShowIndentGuides != 0) Guides(text, r);
    if (sel_.exists && sel_.sy <= y && y <= sel_.ey) SelectionFill(y, n, r);
    Text(y, r);
  }

 private:
  int ColumnX(int64_t column) const { return Px(kTextLeft + column * m_.CharWidth); }

  // Non-overlapping hits; each box starts 3 pixels left of its first cell.
  void SearchHits(std::string_view text, int r) {
    const size_t length = search_.Length();
    for (size_t q = search_.Find(text, 0); q != std::string::npos;
         q = search_.Find(text, q + length)) {
      const int64_t at = static_cast<int64_t>(q);
      pc_.FillBox(ColumnX(at) - 3, r, ColumnX(at + static_cast<int64_t>(length)),
                  r + m_.LineHeight - 1, clrFound);
    }
  }

  // A guide at the end of each leading indent step.
  void Guides(std::string_view text, int r) {
    if (TabSize <= 0) return;
    const size_t steps = text.size() / TabSize;
    for (size_t i = 1; i <= steps; ++i) {
      if (text.compare((i - 1) * TabSize, TabSize, IndentText) != 0) break;
      const int x = ColumnX(static_cast<int64_t>(i * TabSize));
      pc_.Line(x, r, x, r + m_.LineHeight, clrGuide);
    }
  }

  void SelectionFill(int32_t y, int64_t n, int r) {
    const int64_t from = y == sel_.sy ? sel_.sx : 0;
    int64_t to = n;
    if (y == sel_.ey) to = sel_.sy == sel_.ey ? sel_.ex : std::min<int64_t>(sel_.ex, n);
    pc_.FillBox(ColumnX(from), r, ColumnX(to), r + m_.LineHeight - 1, clrSelection);
  }

  void Text(int32_t y, int r) {
    LineRec& line = Lines[y];
    if (line.Mark == 1) {
      pc_.SetTextColor(RGB(255, 0, 0));
      pc_.TextOut(kTextLeft, r, line.Text);
      return;
    }
    if (line.Mark != 0) return;
    if (y == m_.CurY && !sel_.exists && ColorCurLine == 0) {
      pc_.SetTextColor(clrText);
      pc_.TextOut(kTextLeft, r, line.Text);
      return;
    }
    if (line.Parsed != -1) {
      if (line.Text.empty()) return;
      FormateLine(y);
    }
    int64_t x = kTextLeft;
    line.Runs.ForEach(line.Text, [&](std::string_view part, uint32_t colour) {
      pc_.SetTextColor(colour);
      pc_.TextOut(Px(x), r, part);
      x += static_cast<int64_t>(part.size()) * m_.CharWidth;
    });
  }

  frmMain& m_;
  Surface& pc_;
  const Selection& sel_;
  const NoCaseSearch search_;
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

  if (TopLine != scOYP) {
    scOYP = TopLine;
    pc.FillBox(-1, -1, 40, pc.Height(), clrGutter);
    pc.Line(40, 0, 40, pc.Height(), clrGutterLine);
    FillBack(*this);

    // Lines above TopLine have negative rows and are never painted.
    RowPainter row(*this, sel);
    const int32_t count = modSTR::LineCount();
    for (int32_t y = std::max(TopLine, 0); y < count; ++y) {
      const int64_t r = (int64_t{y} - TopLine) * LineHeight;
      if (r > BoxHeight) break;
      row.Paint(y, static_cast<int>(r));
    }

    const int x = Px(kTextLeft + int64_t{CurX} * CharWidth);
    const int y = Px((int64_t{CurY} - TopLine) * LineHeight);
    if (!sel.exists) {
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
