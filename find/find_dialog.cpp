#include <cstdint>
#include <string>

#include "core/frm_main.h"
#include "find/frm_find.h"

void frmMain::mnuFind_Click() {
  svc.find->Show();
  int32_t X1 = 0, X2 = 0;
  svc.find->SetText(GetSelect() == -1 ? GetText() : GetCurrentWord(X1, X2));
  // A freshly loaded box is empty, so an empty text raises no change; the
  // highlight still follows the box, so that what is shown is what is searched.
  if (SearchLine != svc.find->Text()) Find.Text1_Change();
}

void frmFind::Text1_Change() {
  main_.SearchLine = main_.svc.find->Text();
  main_.scOYP = -1;
  main_.DrawBOX();
}

void frmFind::Command1_Click(int16_t Index) {
  // "Find" and "Next" have no action: the highlight is live.
  if (Index == 2) main_.svc.find->Hide();
}
