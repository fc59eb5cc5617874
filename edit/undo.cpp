// Undo and redo of whole commands, and the modified state that follows them.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "syntax/syntax.h"

using modSTR::Lines;

namespace {

// A line's runs as text and colour, to compare two colourings of a line.
std::vector<std::pair<std::string, uint32_t>> RunsOf(const LineRec& r) {
  std::vector<std::pair<std::string, uint32_t>> runs;
  r.Runs.ForEach(r.Text, [&](std::string_view part, uint32_t colour) {
    runs.emplace_back(std::string(part), colour);
  });
  return runs;
}

// A line put back unparsed below a parsed one is coloured alone by the next
// repaint; when the line above continues a comment into it, colouring that
// line again gives it back its comment colour instead of recasing it. The
// colouring is only tried out: it is no tidying.
void Reconnect(int32_t L) {
  if (L <= 0 || L >= modSTR::LineCount() || Lines[L].Parsed != 0 || Lines[L - 1].Parsed != -1)
    return;
  const LineRec above = Lines[L - 1], line = Lines[L];
  const auto tidied = std::exchange(OnTidied, nullptr);
  FormateLine(L - 1);
  OnTidied = tidied;
  const LineRec& now = Lines[L - 1];
  // Runs that come out otherwise were not that line's own: it continued a
  // comment itself, and continues none.
  if (now.Text != above.Text || RunsOf(now) != RunsOf(above)) {
    Lines[L - 1] = above;
    Lines[L] = line;
  }
}

Caret CaretOf(const frmMain& f) {
  return {f.CurX, f.CurY, f.SelStartX, f.SelStartY, f.SelEndX, f.SelEndY};
}

// The caption follows the modified state only when it flips, so that a
// caption a command set itself stays until then.
void FollowModified(frmMain& f) {
  if (f.Modified() != f.CaptionModified && !f.CaptionByCommand) f.UpdateCaption();
  f.CaptionModified = f.Modified();
  f.CaptionByCommand = false;
  f.FollowRecovery();
}

// Puts back the caret and the view of a step and shows them; the cursor line
// rule is satisfied first, so the undo's own move tidies no line.
void ShowStep(frmMain& f, const Caret& c, int32_t topLine) {
  // A list offered for the word being typed has nothing to offer once that
  // typing is undone or redone.
  if (f.svc.list->Visible()) {
    f.svc.list->SetVisible(false);
    f.svc.host->FocusCanvas();
  }
  f.CurX = c.CurX;
  f.CurY = c.CurY;
  f.SelStartX = c.SelStartX;
  f.SelStartY = c.SelStartY;
  f.SelEndX = c.SelEndX;
  f.SelEndY = c.SelEndY;
  f.WantX = f.DrawnX(f.CurX, f.CurY);
  f.scOCYP = f.CurY;
  f.TopLine = std::clamp(topLine, 0, std::max(modSTR::LineCount() - 1, 0));
  // The cursor row comes into view with the margin the arrow keys keep.
  const int32_t room = f.LineHeight > 0 ? std::max(f.BoxHeight - 32, 0) / f.LineHeight : 0;
  if (f.CurY < f.TopLine)
    f.TopLine = f.CurY;
  else if (f.CurY - f.TopLine > room)
    f.TopLine = f.CurY - room;
  f.CalcScrollPos();
  f.FollowCaret();
  f.scOYP = -1;
  f.DrawBOX();
  FollowModified(f);
  f.svc.host->CommandDone();
}

}  // namespace

bool frmMain::Recorded(StepKind kind, const std::function<void()>& command) {
  if (History.Recording()) return false;
  History.Begin(CaretOf(*this), TopLine, kind);
  command();
  History.End(CaretOf(*this));
  FollowModified(*this);
  svc.host->CommandDone();
  return true;
}

void frmMain::Undo() {
  Caret c;
  int32_t top = TopLine;
  std::vector<int32_t> seams;
  if (!History.Undo(c, top, seams)) return;
  for (const int32_t L : seams) Reconnect(L);
  ShowStep(*this, c, top);
}

void frmMain::Redo() {
  Caret c;
  int32_t top = TopLine;
  std::vector<int32_t> seams;
  if (!History.Redo(c, top, seams)) return;
  for (const int32_t L : seams) Reconnect(L);
  ShowStep(*this, c, top);
}

bool frmMain::Modified() const {
  return History.Modified();
}

void frmMain::MarkSaved() {
  History.MarkSaved();
  FollowModified(*this);
}

void frmMain::ClearHistory() {
  History.Clear();
  FollowModified(*this);
}

void frmMain::UpdateCaption() {
  CaptionModified = Modified();
  std::string caption = CaptionModified ? "*" : "";
  if (!FileName.empty()) caption.append(FileName).append(" - ");
  svc.host->SetCaption(caption.append("Form1"));
}

void frmMain::SetCommandCaption(const std::string& text) {
  svc.host->SetCaption(docfile::ToUtf8(text));
  CaptionByCommand = true;
}
