// The find and replace dialogs' handlers, Find Next and Go to Line.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/document_file.h"
#include "core/frm_main.h"
#include "core/line_store.h"
#include "edit/text_ranges.h"
#include "find/frm_find.h"
#include "find/text_search.h"

using modSTR::Lines;

namespace {

// A search text never holds more than one line, so a box needs no more of a
// selection than that: a selection over several lines gives its first line
// and one line break (it still finds nothing, as the whole would), and no
// more than this many characters of a line. A large selection costs nothing.
constexpr size_t kMaxSearchText = 10000;

std::string TextAtCursor(const frmMain& f) {
  if (f.GetSelect() == 0) {
    int32_t X1 = 0, X2 = 0;
    return f.GetCurrentWord(X1, X2);
  }
  const edit::Range r = edit::Normalised(f);
  const std::string_view first = Lines[r.Y1].Text;
  const size_t from = std::min(static_cast<size_t>(std::max(r.X1, 0)), first.size());
  const size_t to = r.Y1 == r.Y2
                        ? std::clamp(static_cast<size_t>(std::max(r.X2, 0)), from, first.size())
                        : first.size();
  std::string text(first.substr(from, std::min(to - from, kMaxSearchText)));
  if (r.Y2 > r.Y1) text += "\r\n";
  return text;
}

// The dialog the user searches from, if one is shown; only one is at a time.
platform::FindDialog* ShownDialog(const frmMain& f) {
  if (f.svc.replace->Visible()) return f.svc.replace;
  if (f.svc.find->Visible()) return f.svc.find;
  return nullptr;
}

// A search's outcome goes to the dialog shown; with none, a failure beeps
// and says so in a message box.
void Tell(frmMain& f, const std::string& message) {
  if (platform::FindDialog* d = ShownDialog(f)) {
    d->SetMessage(message);
  } else if (!message.empty()) {
    f.svc.host->Beep();
    f.svc.files->ShowMessage(docfile::ToUtf8(message));
  }
}

// The Change event of either dialog's search box.
void TextChanged(frmMain& f, platform::FindDialog& d) {
  f.SearchLine = d.Text();
  d.SetMessage("");
  f.scOYP = -1;
  f.DrawBOX();
}

// The open command of either dialog: shown, its box filled from the
// selection or the word at the cursor.
void Open(frmMain& f, platform::FindDialog& d) {
  d.Show();
  d.SetMessage("");
  d.SetText(TextAtCursor(f));
  // A freshly loaded box is empty, so an empty text raises no change; the
  // highlight still follows the box, so that what is shown is what is searched.
  if (f.SearchLine != d.Text()) TextChanged(f, d);
  f.SearchChosen = true;
}

// Case matters only while the replace dialog is open with "Match case" on.
void FollowMatchCase(frmMain& f) {
  const bool matchCase = f.svc.replace->Visible() && f.svc.replace->MatchCase();
  if (matchCase == f.SearchMatchCase) return;
  f.SearchMatchCase = matchCase;
  f.scOYP = -1;
  f.DrawBOX();
}

void CloseReplace(frmMain& f) {
  f.svc.replace->Hide();
  FollowMatchCase(f);
}

enum class From { Cursor, AfterSelection, BeforeSelection };

// Selects the hit a search from the cursor or the selection meets, with the
// cursor at its start as a drag over it leaves it, and shows it. With no hit
// nothing moves and the user is told.
bool SeekHit(frmMain& f, From from) {
  const search::Matcher m(f.SearchLine, f.SearchMatchCase);
  search::Place at{f.CurY, static_cast<size_t>(std::max(f.CurX, 0))};
  if (from != From::Cursor && f.GetSelect() != 0) {
    const edit::Range r = edit::Normalised(f);
    at = from == From::AfterSelection ? search::Place{r.Y2, static_cast<size_t>(r.X2)}
                                      : search::Place{r.Y1, static_cast<size_t>(r.X1)};
  }
  search::Place hit;
  if (!search::FindHit(Lines, m, at, from == From::BeforeSelection, hit)) {
    Tell(f, search::NotFound(f.SearchLine));
    return false;
  }
  f.CurY = f.SelStartY = f.SelEndY = hit.y;
  f.CurX = f.SelStartX = f.WantX = static_cast<int32_t>(hit.x);
  f.SelEndX = static_cast<int32_t>(hit.x + m.Length());
  f.ShowLine(hit.y);
  f.scOYP = -1;
  f.DrawBOX();
  Tell(f, "");
  return true;
}

bool Seek(frmMain& f, From from) {
  // A move like a key's: recorded, so that the step before it ends where the
  // cursor now stands (a button of a dialog is no recorded command itself).
  bool found = false;
  const auto seek = [&] { found = SeekHit(f, from); };
  if (!f.Recorded(StepKind::Other, seek)) seek();
  return found;
}

}  // namespace

void frmMain::mnuFind_Click() {
  CloseReplace(*this);
  Open(*this, *svc.find);
}

void frmMain::mnuReplace_Click() {
  svc.find->Hide();
  Open(*this, *svc.replace);
  FollowMatchCase(*this);
}

void frmMain::FindNext(bool backward) {
  if (SearchChosen && !SearchLine.empty()) {
    Seek(*this, backward ? From::BeforeSelection : From::AfterSelection);
    return;
  }
  // Nothing chosen to search for yet: what Ctrl+F would put in the box.
  SearchChosen = true;
  const std::string text = TextAtCursor(*this);
  if (platform::FindDialog* d = ShownDialog(*this)) {
    d->SetText(text);
  } else if (text != SearchLine) {
    SearchLine = text;
    scOYP = -1;
    DrawBOX();
  }
  Seek(*this, backward ? From::BeforeSelection : From::AfterSelection);
}

// A line outside the rows shown whole comes to the middle of the view, or
// as near to it as the end of the document allows.
void frmMain::ShowLine(int32_t y) {
  const int32_t rows = LineHeight > 0 ? std::max(BoxHeight / LineHeight, 1) : 1;
  if (y >= TopLine && y < TopLine + rows) return;
  TopLine = std::clamp(y - rows / 2, 0, std::max(modSTR::LineCount() - rows, 0));
  CalcScrollPos();
}

void frmMain::GoToLine() {
  // A move like a key's, recorded so that the step before it ends here.
  if (Recorded(StepKind::Other, [&] { GoToLine(); })) return;
  std::string typed = std::to_string(CurY);
  int32_t line = 0;
  for (std::string refusal;;) {
    const std::string prompt =
        "Line number (0 to " + std::to_string(modSTR::LineCount() - 1) + "):";
    if (!svc.host->AskText("Go to Line", prompt, typed)) return;
    if (search::LineNumber(typed, modSTR::LineCount(), line, refusal)) break;
    svc.files->ShowMessage(refusal);
  }
  CurY = line;
  CurX = WantX = 0;
  UnSelect();
  ShowLine(line);
  scOYP = -1;
  DrawBOX();
}

void frmFind::Text1_Change() {
  TextChanged(main_, *main_.svc.find);
}

void frmFind::Command1_Click(int16_t Index) {
  switch (Index) {
    case 0:
      Seek(main_, From::Cursor);
      break;
    case 1:
      Seek(main_, From::AfterSelection);
      break;
    case 2:
      main_.svc.find->Hide();
      break;
  }
}

void frmReplace::Text1_Change() {
  TextChanged(main_, *main_.svc.replace);
}

void frmReplace::Check1_Click() {
  main_.svc.replace->SetMessage("");
  FollowMatchCase(main_);
}

void frmReplace::Command1_Click(int16_t Index) {
  switch (Index) {
    case 0:
      Seek(main_, From::AfterSelection);
      break;
    case 1:
      ReplaceSelected();
      break;
    case 2:
      ReplaceAll();
      break;
    case 3:
      CloseReplace(main_);
      break;
  }
}

// The selection, when it is a hit, is replaced; then the next hit is found.
void frmReplace::ReplaceSelected() {
  frmMain& f = main_;
  if (f.Recorded(StepKind::Other, [&] { ReplaceSelected(); })) return;
  const search::Matcher m(f.SearchLine, f.SearchMatchCase);
  const edit::Range r = edit::Normalised(f);
  const bool isHit =
      f.GetSelect() != 0 && r.Y1 == r.Y2 && r.X1 >= 0 && m.Length() > 0 &&
      static_cast<size_t>(r.X2 - r.X1) == m.Length() &&
      m.Next(Lines[r.Y1].Text, static_cast<size_t>(r.X1)) == static_cast<size_t>(r.X1);
  if (isHit) {
    const std::string with = f.svc.replace->ReplaceText();
    Lines[r.Y1].Text.replace(static_cast<size_t>(r.X1), m.Length(), with);
    Lines[r.Y1].Parsed = 0;
    f.CurY = r.Y1;
    f.CurX = f.WantX = r.X1 + static_cast<int32_t>(with.size());
    f.UnSelect();
  }
  // Found or not, the replacement is shown.
  if (!Seek(f, From::AfterSelection) && isHit) {
    f.scOYP = -1;
    f.DrawBOX();
  }
}

void frmReplace::ReplaceAll() {
  frmMain& f = main_;
  if (f.Recorded(StepKind::Other, [&] { ReplaceAll(); })) return;
  const search::Matcher m(f.SearchLine, f.SearchMatchCase);
  search::Place first;
  if (!search::FindHit(Lines, m, {0, 0}, false, first)) {
    Tell(f, search::NotFound(f.SearchLine));
    return;
  }
  const std::string with = f.svc.replace->ReplaceText();
  int64_t count = 0;
  std::string out;
  for (int32_t y = first.y; y < modSTR::LineCount(); ++y) {
    if (const size_t n = m.ReplaceAll(Lines[y].Text, with, out)) {
      Lines[y].Text = out;
      Lines[y].Parsed = 0;
      count += static_cast<int64_t>(n);
    }
  }
  f.CurX = f.WantX = std::min(f.CurX, static_cast<int32_t>(Lines[f.CurY].Text.size()));
  f.UnSelect();
  f.scOYP = -1;
  f.DrawBOX();
  Tell(f, search::Replaced(count));
}
