#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "render/view_geometry.h"

using modSTR::LineCount;
using modSTR::Lines;

namespace {

int32_t Len(int32_t L) {
  return static_cast<int32_t>(Lines[L].Text.size());
}

// Nearest integer, halves to even, kept inside [lo, hi] so that a pointer far
// outside the canvas cannot overflow the integer it lands in.
int32_t RoundInto(double v, double lo, double hi) {
  return static_cast<int32_t>(std::nearbyint(std::clamp(v, lo, hi)));
}

int32_t RoundToInt32(double v) {
  return RoundInto(v, INT32_MIN, INT32_MAX);
}

// The line under the pointer, in floating point: it may lie above the first
// line or below the last one, by any amount.
double LineAt(const frmMain& f, float Y) {
  return std::floor(double{Y} / f.LineHeight) + f.TopLine;
}

bool InRange(double L) {
  return L >= 0 && L < LineCount();
}

// x where the text area begins; left of it lies the gutter.
int TextArea(const frmMain& f) {
  return view::AcrossOf(f).TextArea();
}

// The gap between characters of line L nearest to the pointer, by their drawn columns.
int32_t ColumnAt(const frmMain& f, float X, int32_t L) {
  return static_cast<int32_t>(view::NearestColumn(Lines[L].Text, view::AcrossOf(f).At(X)));
}

void SelectFromCursor(frmMain& f) {
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
}

// Top line for the current thumb position.
void FollowThumb(frmMain& f) {
  f.ThumbPos = std::clamp(f.ThumbPos, 0.0, static_cast<double>(f.TrackLen));
  f.TopLine = RoundToInt32(f.ScrollRatio * f.ThumbPos);
  f.DrawBOX();
}

}  // namespace

void frmMain::pc_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  if (Recorded(StepKind::Other, [&] { pc_MouseDown(Button, Shift, X, Y); })) return;
  if (Button == 4) GrabY = RoundToInt32(Y);

  if (Button == 2) {
    // The cursor follows a right click unless it would lose a selection; the
    // canvas is repainted only by what the menu runs.
    if (GetSelect() == 0 && InRange(LineAt(*this, Y))) {
      CurY = static_cast<int32_t>(LineAt(*this, Y));
      scOYP = -1;
      CurX = ColumnAt(*this, X, CurY);
    }
    if (X > TextArea(*this) && X < BoxWidth - 16) ShowMenu(true);
  }

  if (X < BoxWidth - 16) {
    const double L = LineAt(*this, Y);
    const bool gutter = X < TextArea(*this);
    if (Button == 1) {
      if (InRange(L) && gutter) {
        CurY = static_cast<int32_t>(L);
        CurX = Len(CurY);
        Lines[CurY].Mark = 0;
        SelectFromCursor(*this);
      } else if (InRange(L) && Shift == 0) {
        CurY = static_cast<int32_t>(L);
        CurX = ColumnAt(*this, X, CurY);
        SelectFromCursor(*this);
        WantX = DrawnX(CurX, CurY);
      } else if (InRange(L) && Shift == 1) {
        SelStartX = CurX;
        SelStartY = CurY;
        SelEndY = static_cast<int32_t>(L);
        SelEndX = ColumnAt(*this, X, SelEndY);
        scOYP = -1;
        DrawBOX();
        WantX = DrawnX(CurX, CurY);
      } else if (InRange(L)) {
        WantX = DrawnX(CurX, CurY);
      } else if (L >= LineCount()) {
        CurY = LineCount() - 1;
        CurX = Len(CurY);
        WantX = DrawnX(CurX, CurY);
        SelectFromCursor(*this);
      }
    } else if (Button == 2 && gutter && InRange(L)) {
      Lines[static_cast<int32_t>(L)].Mark = 1;
      scOYP = -1;
      DrawBOX();
    }
  } else if (Button == 1) {
    if (ThumbPos <= Y && Y <= ThumbPos + ThumbLen) {
      GrabY = RoundToInt32(Y);
      ThumbHeld = 1;
    } else if (Y < BoxHeight - 16) {
      // The thumb's middle jumps to the click; no drag begins.
      ThumbPos = Y - ThumbLen / 2.0;
      FollowThumb(*this);
      ThumbHeld = 0;
    }
    CornerHeld = Y >= BoxHeight - 16 ? 1 : 0;
  }
}

void frmMain::pc_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  // Only a left drag moves the selection; every other move is left unrecorded,
  // so that passing over a long line copies nothing.
  if (Button == 1 && Recorded(StepKind::Other, [&] { pc_MouseMove(Button, Shift, X, Y); })) return;
  svc.host->SetPointer(X >= TextArea(*this) + 1 && X < BoxWidth - 16 ? platform::Pointer::IBeam
                                                                     : platform::Pointer::Arrow);

  if (Button == 4) {
    // Panning speeds up with the distance from the press point; far away the
    // count is held at the 16-bit limit rather than wrapping round to the other way.
    int16_t W = static_cast<int16_t>(
        RoundInto(std::floor((GrabY - double{Y}) / LineHeight), INT16_MIN, INT16_MAX));
    ScrollUpDown(W);
    DrawBOX();
  }
  if (Button != 1) return;

  if (ThumbHeld == 1) {
    // Shift drags the thumb at a fifth of the pointer's speed; other modifiers hold it.
    const double f = Shift == 0 ? 1 : Shift == 1 ? 0.2 : 0;
    ThumbPos += f * (Y - static_cast<double>(GrabY));
    GrabY = RoundToInt32(Y);
    FollowThumb(*this);
  }
  if (ThumbHeld != 0 || CornerHeld != 0 || Shift == 1) return;

  // Drag selection; leaving the canvas above or below scrolls on each move.
  int16_t W = 0;
  if (Y < 0) W = 1;
  if (Y > BoxHeight) W = -1;
  if (W != 0) ScrollUpDown(W);

  const double L = LineAt(*this, Y);
  if (InRange(L)) {
    SelEndY = static_cast<int32_t>(L);
    SelEndX = ColumnAt(*this, X, SelEndY);
  } else if (L < 0) {
    SelEndX = SelEndY = 0;
  } else if (L >= LineCount()) {
    SelEndY = LineCount() - 1;
    SelEndX = Len(SelEndY);
  }
  scOYP = -1;
  DrawBOX();
}

void frmMain::pc_MouseUp(int16_t Button, int16_t, float, float) {
  ThumbHeld = 0;
  CornerHeld = 0;
  // A drag, a Shift+click or a double-click has made its selection.
  if (Button == 1 && GetSelect()) svc.host->SetPrimarySelection(GetText());
}

void frmMain::pc_DblClick() {
  if (Recorded(StepKind::Other, [&] { pc_DblClick(); })) return;
  int32_t X1 = 0, X2 = 0;
  GetCurrentWord(X1, X2);
  if (X1 > 0) {
    SelStartX = X1 - 1;
    SelStartY = CurY;
    SelEndX = X2;
    SelEndY = CurY;
  } else {
    // No word at the cursor: nothing to select, so the selection collapses onto it.
    UnSelect();
  }
  scOYP = -1;
  DrawBOX();
}
