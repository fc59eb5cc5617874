#include <cstdint>

#include "core/frm_main.h"
#include "settings/settings.h"

void frmMain::Timer1_Timer() {
  svc.host->SetTimerInterval(modSettings::BlinkInterval);
  if (CaretPhase == -1) return;
  if (CaretPhase == 0) {
    // The caret shows at the next ordinary repaint; hiding shows at once.
    if (Overwrite)
      pc.InvertBox(CaretPxX, CaretPxY, CaretPxX + CaretWidth() - 1, CaretPxY + LineHeight - 1);
    else
      pc.Line(CaretPxX, CaretPxY, CaretPxX, CaretPxY + LineHeight - 1, RGB(0, 0, 0));
    svc.host->UpdateCanvas();
  } else {
    BlockCopy(pc, CaretPxX, CaretPxY, CaretWidth(), LineHeight, curb, 0, 0);
    svc.host->RefreshCanvas();
  }
  CaretPhase = 1 - CaretPhase;
  // The caret's row no longer shows what the painter left there.
  const size_t row =
      LineHeight > 0 && CaretPxY >= 0 ? static_cast<size_t>(CaretPxY / LineHeight) : SIZE_MAX;
  if (row < Shown.rows.size()) Shown.rows[row] = 0;
}
