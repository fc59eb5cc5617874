// The editor state's small helpers and the window's resizing.
#include "core/frm_main.h"

void frmMain::UnSelect() {
  SelStartX = SelEndX = CurX;
  SelStartY = SelEndY = CurY;
}

int16_t frmMain::GetSelect() const {
  return (SelStartX != SelEndX || SelStartY != SelEndY) ? -1 : 0;
}

void frmMain::CalcScrollPos() {
  // A ratio of zero would divide by zero; ThumbPos then keeps its last value.
  if (ScrollRatio > 0) ThumbPos = TopLine / ScrollRatio;
}

void frmMain::Form_Resize(int clientWidth, int clientHeight) {
  const int w = clientWidth - 16, h = clientHeight - 16;
  // A margin of 8 on each side; a client area of 56 or less either way leaves the canvas as it
  // was.
  if (w > 40 && h > 40) svc.host->MoveCanvas(8, 8, w, h);
}

void frmMain::pc_Resize() {
  scOYP = -1;
  BoxWidth = pc.Width();
  BoxHeight = pc.Height();
  CalcScrollPos();
  DrawBOX();
}
