// The context menu: its enabled states when it opens and what each item does.
#include <algorithm>
#include <utility>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "edit/clipboard.h"
#include "render/view_geometry.h"
#include "syntax/syntax.h"

using platform::MenuItem;

bool edit::CopyToClipboard(platform::Host& host, std::string txt) {
  if (txt.empty()) return false;
  host.ClearClipboard();
  host.SetClipboardText(std::move(txt));
  return true;
}

void frmMain::mnuEdit_Click() {
  const bool selected = GetSelect() != 0;
  svc.menu->SetEnabled(MenuItem::Cut, selected);
  svc.menu->SetEnabled(MenuItem::Copy, selected);
  svc.menu->SetEnabled(MenuItem::Past, !svc.host->ClipboardText().text.empty());
}

void frmMain::ShowMenu(bool atPointer) {
  if (MenuShown) return;
  mnuEdit_Click();
  MenuShown = true;
  MenuItem chosen;
  if (atPointer) {
    chosen = svc.menu->Popup();
  } else {
    // Below the caret's cell, or the moving end's, kept on the canvas when
    // that lies out of view.
    int32_t x, y;
    ActiveEnd(x, y);
    const view::Across a = view::AcrossOf(*this);
    const int64_t left = a.X(DrawnX(x, y)), bottom = (int64_t{y} - TopLine + 1) * LineHeight;
    chosen = svc.menu->PopupAt(static_cast<int>(std::clamp<int64_t>(
                                   left, a.TextArea(), std::max(BoxWidth - 16, a.TextArea()))),
                               static_cast<int>(std::clamp<int64_t>(bottom, 0, BoxHeight)));
  }
  MenuShown = false;
  RunMenuItem(chosen);
}

// Unlike Ctrl+X, the item leaves WantX as it was.
void frmMain::mnuCut_Click() {
  if (Recorded(StepKind::Other, [&] { mnuCut_Click(); })) return;
  scOYP = -1;
  if (edit::CopyToClipboard(*svc.host, GetText())) DeleteSelected();
  DrawBOX();
}

void frmMain::mnuCopy_Click() {
  edit::CopyToClipboard(*svc.host, GetText());
}

void frmMain::PasteClipboard() {
  const platform::Clip clip = svc.host->ClipboardText();
  if (!clip.text.empty())
    PastText(clip.text, clip.lfBreaks ? scan::Break::LfOrCrLf : scan::Break::CrLf);
}

// Unlike Ctrl+V, the selection ends stay where PastText leaves them.
void frmMain::mnuPast_Click() {
  if (Recorded(StepKind::Other, [&] { mnuPast_Click(); })) return;
  PasteClipboard();
  scOYP = -1;
  DrawBOX();
}

// The cursor and WantX stay; only the selection covers the document.
void frmMain::mnuSelectall_Click() {
  if (Recorded(StepKind::Other, [&] { mnuSelectall_Click(); })) return;
  scOYP = -1;
  SelStartX = SelStartY = 0;
  SelEndY = modSTR::LineCount() - 1;
  SelEndX = static_cast<int32_t>(modSTR::Lines[SelEndY].Text.size());
  DrawBOX();
}

void frmMain::mnuDuplicate_Click() {
  int16_t code = 4;  // Ctrl+D
  pc_KeyPress(code);
}

// Lines read from a file are kept until edited; this tidies every line at
// once, as painting it and leaving it would, read or not.
void frmMain::mnuTidyAll_Click() {
  if (Recorded(StepKind::Other, [&] { mnuTidyAll_Click(); })) return;
  bool inComment = false;
  for (int32_t y = 0; y < modSTR::LineCount(); ++y) {
    LineRec& line = modSTR::Lines[y];
    const std::string tidied = TidiedText(line.Text, inComment);
    inComment = !inComment && CarriesComment(tidied);
    if (line.Text != tidied) line.Text = tidied;
    // All coloured again, from the top: a line that carries a comment on
    // colours the next one before that could be recased on its own.
    line.Parsed = 0;
  }
  // Spacing may have shortened the lines under the cursor and the selection.
  const auto within = [](int32_t& x, int32_t y) {
    x = std::min(x, static_cast<int32_t>(modSTR::Lines[y].Text.size()));
  };
  within(CurX, CurY);
  within(SelStartX, SelStartY);
  within(SelEndX, SelEndY);
  WantX = CurX;
  scOYP = -1;
  DrawBOX();
}

void frmMain::RunMenuItem(MenuItem item) {
  switch (item) {
    case MenuItem::Cut:
      mnuCut_Click();
      break;
    case MenuItem::Copy:
      mnuCopy_Click();
      break;
    case MenuItem::Past:
      mnuPast_Click();
      break;
    case MenuItem::SelectAll:
      mnuSelectall_Click();
      break;
    case MenuItem::Duplicate:
      mnuDuplicate_Click();
      break;
    case MenuItem::Find:
      mnuFind_Click();
      break;
    case MenuItem::TidyAll:
      mnuTidyAll_Click();
      break;
    case MenuItem::FindNext:
      FindNext(false);
      break;
    case MenuItem::Replace:
      mnuReplace_Click();
      break;
    case MenuItem::Run:
      RunProgram();
      break;
    case MenuItem::None:
      break;
  }
}
