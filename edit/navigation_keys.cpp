// The arrow keys and Delete, reaching the editor as virtual-key codes from
// the keyboard hook.
#include <algorithm>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "syntax/syntax.h"

using modSTR::LineCount;
using modSTR::Lines;

namespace {

constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
constexpr int kVkLeftShift = 160, kVkRightShift = 161;
// Auto-repeat faster than this would outrun the full repaint of every key.
constexpr double kMinKeyInterval = 0.03;

int32_t Len(int32_t y) {
  return static_cast<int32_t>(Lines[y].Text.size());
}

// The view follows a moved line by one line at most per key.
void ScrollDownTest(frmMain& f, int32_t L) {
  if ((L - f.TopLine) * f.LineHeight > f.BoxHeight - 32) ++f.TopLine;
}
void ScrollUpTest(frmMain& f, int32_t L) {
  if ((L - f.TopLine) * f.LineHeight < 0) --f.TopLine;
}

void MoveCursor(frmMain& f, int32_t key) {
  switch (key) {
    case kRight:
      if (++f.CurX > Len(f.CurY)) {
        if (f.CurY < LineCount() - 1) {
          f.CurX = 0;
          FormateLine(f.CurY);
          ++f.CurY;
          ScrollDownTest(f, f.CurY);
          f.CalcScrollPos();
        } else {
          f.CurX = Len(f.CurY);
        }
      }
      f.WantX = f.CurX;
      f.UnSelect();
      break;
    case kLeft:
      if (--f.CurX < 0) {
        if (f.CurY <= 0) {
          f.CurX = 0;
        } else {
          FormateLine(f.CurY);
          --f.CurY;
          f.CurX = Len(f.CurY);
          ScrollUpTest(f, f.CurY);
          f.CalcScrollPos();
        }
      }
      f.WantX = f.CurX;
      f.UnSelect();
      break;
    case kUp:  // vertical moves aim for WantX and leave it as it is
      FormateLine(f.CurY);
      f.CurY = std::max(f.CurY - 1, 0);
      ScrollUpTest(f, f.CurY);
      f.CalcScrollPos();
      f.CurX = std::min(f.WantX, Len(f.CurY));
      f.UnSelect();
      break;
    case kDown:
      FormateLine(f.CurY);
      f.CurY = std::min(f.CurY + 1, LineCount() - 1);
      ScrollDownTest(f, f.CurY);
      f.CurX = std::min(f.WantX, Len(f.CurY));
      f.CalcScrollPos();
      f.UnSelect();
      break;
    case kDelete:
      if (f.GetSelect()) {
        f.DeleteSelected();
        break;
      }
      if (f.CurX == Len(f.CurY) && f.CurY < LineCount() - 1) {
        Lines[f.CurY].Text += Lines[f.CurY + 1].Text;
        modSTR::DeleteLine(f.CurY + 1);
        // Ends a right click left behind may have stood on the removed last
        // line; a later Shift+arrow must find them inside the document.
        f.SelStartY = std::min(f.SelStartY, LineCount() - 1);
        f.SelEndY = std::min(f.SelEndY, LineCount() - 1);
      } else if (f.CurX < Len(f.CurY)) {
        Lines[f.CurY].Text.erase(static_cast<size_t>(f.CurX), 1);
      }
      Lines[f.CurY].Parsed = 0;
      break;
  }
}

// With Shift only the selection's moving end moves; the cursor and the
// anchor stay.
void MoveSelectionEnd(frmMain& f, int32_t key) {
  switch (key) {
    case kRight:
      if (++f.SelEndX > Len(f.SelEndY)) {
        if (f.SelEndY < LineCount() - 1) {
          ++f.SelEndY;
          f.SelEndX = 0;
          ScrollDownTest(f, f.SelEndY);
          f.CalcScrollPos();
        } else {
          f.SelEndX = Len(f.SelEndY);
        }
      }
      f.WantX = f.SelEndX;
      break;
    case kLeft:
      if (--f.SelEndX < 0) {
        if (f.SelEndY <= 0) {
          f.SelEndX = 0;
        } else {
          --f.SelEndY;
          f.SelEndX = Len(f.SelEndY);
          ScrollUpTest(f, f.SelEndY);
          f.CalcScrollPos();
        }
      }
      f.WantX = f.SelEndX;
      break;
    case kUp:
      f.SelEndY = std::max(f.SelEndY - 1, 0);
      ScrollUpTest(f, f.SelEndY);
      f.CalcScrollPos();
      f.SelEndX = std::min(f.WantX, Len(f.SelEndY));
      break;
    case kDown:
      f.SelEndY = std::min(f.SelEndY + 1, LineCount() - 1);
      ScrollDownTest(f, f.SelEndY);
      f.CalcScrollPos();
      f.SelEndX = std::min(f.WantX, Len(f.SelEndY));
      break;
    default:  // Shift itself anchors a new selection at the cursor
      if (!f.GetSelect()) f.UnSelect();
  }
}

}  // namespace

void frmMain::KeyPress(int32_t& CDD) {
  if (Recorded(StepKind::Other, [&] { KeyPress(CDD); })) return;
  if (!svc.host->CanvasHasFocus()) return;
  const double now = svc.host->Clock();
  if (now - LastKeyTime < kMinKeyInterval) return;
  LastKeyTime = now;
  // Both keys are asked, so that neither keeps a stale "pressed since" bit.
  const int16_t left = svc.host->GetAsyncKeyState(kVkLeftShift);
  const int16_t right = svc.host->GetAsyncKeyState(kVkRightShift);

  if (left != 0 || right != 0)
    MoveSelectionEnd(*this, CDD);
  else
    MoveCursor(*this, CDD);
  scOYP = -1;
  DrawBOX();
}
