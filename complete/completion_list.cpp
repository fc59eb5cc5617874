#include <cstdint>
#include <string>

#include "core/charset.h"
#include "core/frm_main.h"
#include "core/line_store.h"
#include "settings/settings.h"

using modSTR::Lines;

namespace {

constexpr int16_t kEnter = 13, kEscape = 27;

// Keyword kw begins with w, letter case aside.
bool BeginsWith(const std::string& kw, const std::string& w) {
  if (w.size() > kw.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (LCaseChar(kw[i]) != LCaseChar(w[i])) return false;
  return true;
}

// Puts t in place of the word at the 1-based positions X1 to X2 of line and
// the cursor right after it.
void ReplaceWord(LineText& line, int32_t& curX, int32_t X1, int32_t X2, const std::string& t) {
  line = line.substr(0, X1 - 1) + t + line.substr(X2);
  curX = X1 - 1 + static_cast<int32_t>(t.size());
}

}  // namespace

void frmMain::CompleteWord() {
  // With a selection the key is an ordinary character; the caller types it.
  if (GetSelect() == -1) return;
  int32_t X1 = 0, X2 = 0;
  const std::string w = GetCurrentWord(X1, X2);

  platform::ListBox& list = *svc.list;
  list.Clear();
  int count = 0;
  for (size_t k = 0; k < modSettings::Keywords.size(); ++k) {
    if (!BeginsWith(modSettings::Keywords[k], w)) continue;
    list.AddItem(modSettings::Keywords[k], count);
    list.SetItemData(count, static_cast<int32_t>(k));
    ++count;
  }

  if (count == 1) {
    LineRec& line = Lines[CurY];
    // The caption shows what was typed when the completion happened inside a line.
    if (CurX != static_cast<int32_t>(line.Text.size())) SetCommandCaption(w);
    ReplaceWord(line.Text, CurX, X1, X2, modSettings::Keywords[list.ItemData(0)]);
    line.Parsed = 0;
  }
  if (count < 2) {
    if (list.Visible()) {
      list.SetVisible(false);
      svc.host->FocusCanvas();
    }
    return;
  }
  list.Move(CaretPxX, CaretPxY + LineHeight);
  list.SetListIndex(0);
  list.SetVisible(true);
  list.SetFocus();
}

void frmMain::List1_KeyPress(int16_t& KeyAscii) {
  if (KeyAscii == kEscape || KeyAscii == kEnter) {
    // The user is done with the list: left open, it would take the next
    // letters and accept a keyword on the next space.
    svc.list->SetVisible(false);
    svc.host->FocusCanvas();
    if (KeyAscii == kEnter) pc_KeyPress(KeyAscii);
    return;
  }
  if (KeyAscii != 32) {
    // The document goes on being edited as if the key had been typed there.
    pc_KeyPress(KeyAscii);
    return;
  }
  if (Recorded(StepKind::Other, [&] { List1_KeyPress(KeyAscii); })) return;

  platform::ListBox& list = *svc.list;
  const int at = list.ListIndex();
  // Without a chosen item there is nothing to put in place of the word.
  if (at < 0 || at >= list.ListCount()) return;
  const std::string t = list.List(at);
  if (GetSelect() == -1) return;

  int32_t X1 = 0, X2 = 0;
  const bool word = !GetCurrentWord(X1, X2).empty();
  scOYP = -1;
  LineRec& line = Lines[CurY];
  const auto len = static_cast<int32_t>(line.Text.size());
  if (CurX > len) CurX = len;
  line.Parsed = 0;
  const bool atEnd = CurX == len;
  if (word) ReplaceWord(line.Text, CurX, X1, X2, t);
  if (!atEnd) SetCommandCaption(t);

  list.SetVisible(false);
  svc.host->FocusCanvas();
  DrawBOX();
}

void frmMain::List1_DblClick() {
  int16_t space = 32;
  List1_KeyPress(space);
}

void frmMain::List1_LostFocus() {
  // The focus has already gone elsewhere; only the list goes away.
  svc.list->SetVisible(false);
}
