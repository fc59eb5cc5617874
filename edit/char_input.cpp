// Typed characters and the control keys that arrive as character codes.
#include <algorithm>
#include <string_view>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "edit/clipboard.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::Lines;

namespace {

constexpr int16_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kCtrlBackspace = 127;
constexpr int16_t kCtrlG = 7, kCtrlN = 14, kCtrlO = 15, kCtrlQ = 17, kCtrlS = 19, kCtrlW = 23,
                  kCtrlY = 25, kCtrlZ = 26;
constexpr int kVkShift = 16, kVkControl = 17;

bool SpacesOnly(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// Codes that stand for a character of the 8-bit set.
bool IsCharacter(int16_t code) {
  return code >= 32 && code <= 255;
}

// Typed characters and Backspaces without a selection join into runs.
StepKind RunOf(frmMain& f, int16_t code) {
  if (f.GetSelect() != 0) return StepKind::Other;
  if (code == kBackspace) return StepKind::Backspace;
  const bool completion = code == ' ' && f.svc.host->GetKeyState(kVkControl) < 0;
  if (IsCharacter(code) && code != kCtrlBackspace && !completion) return StepKind::Typing;
  return StepKind::Other;
}

// While the completion list is open, every edit refills it for the new word.
void RefillCompletion(frmMain& f) {
  if (f.svc.list->Visible()) f.CompleteWord();
}

// Spaces up to the next stop of the drawn columns, where a tab before them ends too.
void TabToNextStop(frmMain& f) {
  const int32_t w = modSettings::TabSize, at = f.DrawnX(f.CurX, f.CurY);
  const int32_t n = (at / w + 1) * w - at;
  Lines[f.CurY].Text.insert(static_cast<size_t>(f.CurX), static_cast<size_t>(n), ' ');
  f.CurX += n;
  f.WantX = f.DrawnX(f.CurX, f.CurY);
  Lines[f.CurY].Parsed = 0;
}

void IndentBlock(frmMain& f) {
  const int32_t w = modSettings::TabSize;
  const int32_t lo = std::min(f.SelStartY, f.SelEndY), hi = std::max(f.SelStartY, f.SelEndY);
  for (int32_t y = lo; y <= hi; ++y) {
    Lines[y].Text.insert(0, static_cast<size_t>(w), ' ');
    Lines[y].Parsed = 0;
  }
  if (f.CurY >= lo && f.CurY <= hi) {
    f.CurX += w;
    f.WantX = f.DrawnX(f.CurX, f.CurY);
  }
  if (f.SelStartY < f.SelEndY) {
    f.SelStartX = 0;
    f.SelEndX += w;
  } else if (f.SelStartY > f.SelEndY) {
    f.SelEndX = 0;
    f.SelStartX += w;
  } else {
    (f.SelStartX > f.SelEndX ? f.SelStartX : f.SelEndX) += w;
  }
}

void OutdentBlock(frmMain& f) {
  const int32_t w = modSettings::TabSize;
  const int32_t lo = std::min(f.SelStartY, f.SelEndY), hi = std::max(f.SelStartY, f.SelEndY);
  // The start of a block goes to column 0; the finishing end (the lower one,
  // or the right-hand one within a line) follows its text left.
  int32_t* endX = &f.SelEndX;
  int32_t endY = f.SelEndY;
  if (f.SelStartY < f.SelEndY) {
    f.SelStartX = 0;
  } else if (f.SelStartY > f.SelEndY) {
    f.SelEndX = 0;
    endX = &f.SelStartX;
    endY = f.SelStartY;
  } else if (f.SelStartX > f.SelEndX) {
    endX = &f.SelStartX;
  }
  for (int32_t y = lo; y <= hi; ++y) {
    LineText& text = Lines[y].Text;
    if (text.compare(0, static_cast<size_t>(w), modSettings::IndentText) == 0) {
      text.erase(0, static_cast<size_t>(w));
      if (y == f.CurY) {
        f.CurX = std::max(f.CurX - w, 0);
        f.WantX = f.DrawnX(f.CurX, f.CurY);
      }
      if (y == endY) *endX = std::max(*endX - w, 0);
    }
    Lines[y].Parsed = 0;
  }
  // The finishing end stays within its line; the other end stays where it
  // was, so a selection within one line is not lost.
  *endX = std::min(*endX, static_cast<int32_t>(Lines[endY].Text.size()));
}

// Shift+Tab without a selection: one indent step, or what there is of one,
// comes off the front of the cursor line; the cursor stays on its character.
void OutdentLine(frmMain& f) {
  LineText& text = Lines[f.CurY].Text;
  const auto spaces = static_cast<int32_t>(std::min(text.find_first_not_of(' '), text.size()));
  const int32_t n = std::min(spaces, static_cast<int32_t>(modSettings::TabSize));
  text.erase(0, static_cast<size_t>(n));
  f.CurX = std::max(f.CurX - n, 0);
}

// T is the cursor line as it was before the key.
void Enter(frmMain& f, const std::string& T) {
  const int32_t len = static_cast<int32_t>(T.size());
  const std::string H = T.substr(0, static_cast<size_t>(f.CurX));
  Lines[f.CurY].Text = H;
  FormateLine(f.CurY);
  ++f.CurY;
  modSTR::InsertLine(f.CurY);
  LineText& fresh = Lines[f.CurY].Text;
  if (f.CurX == len) {
    // At the end of the line the new line copies the leading spaces.
    f.CurX = static_cast<int32_t>(std::min(T.find_first_not_of(' '), T.size()));
    fresh.assign(static_cast<size_t>(f.CurX), ' ');
  } else if (SpacesOnly(H)) {
    // A split inside the leading spaces moves the whole line down, keeping
    // its indentation and the cursor's column.
    fresh = T;
  } else {
    fresh = T.substr(static_cast<size_t>(f.CurX));
    f.CurX = 0;
  }
  Lines[f.CurY].Parsed = 0;
}

void Backspace(frmMain& f, const std::string& T) {
  const int32_t len = static_cast<int32_t>(T.size());
  if (f.CurX > 0) {
    // At the end of a line, spaces back to the previous tab stop go at once.
    const int32_t w = modSettings::TabSize, at = f.DrawnX(f.CurX, f.CurY);
    const int32_t r = at % w == 0 ? w : at % w;
    LineText& text = Lines[f.CurY].Text;
    // (Counted in drawn columns: a tab before the spaces may leave fewer of them.)
    if (f.CurX == len && r <= len &&
        SpacesOnly(std::string_view(T).substr(static_cast<size_t>(len - r)))) {
      text.resize(static_cast<size_t>(len - r));
      f.CurX -= r;
    } else {
      text.erase(static_cast<size_t>(f.CurX - 1), 1);
      --f.CurX;
      Lines[f.CurY].Parsed = 0;
    }
  } else if (T.empty()) {
    modSTR::DeleteLine(f.CurY);
    if (f.CurY > 0) {
      --f.CurY;
      f.CurX = static_cast<int32_t>(Lines[f.CurY].Text.size());
    }
  } else if (f.CurY > 0) {
    modSTR::DeleteLine(f.CurY);
    --f.CurY;
    f.CurX = static_cast<int32_t>(Lines[f.CurY].Text.size());
    Lines[f.CurY].Text += T;
    Lines[f.CurY].Parsed = 0;
  }
}

// Every code that no command claims; true when the finish follows.
bool DefaultPath(frmMain& f, int16_t code, std::string T) {
  const bool selected = f.GetSelect() != 0;
  // Shift+Tab takes back what Tab gives: a selected block as Ctrl+Backspace.
  const bool shiftTab = code == kTab && f.svc.host->GetKeyState(kVkShift) < 0;
  if (code == kCtrlBackspace || (shiftTab && selected)) {
    if (selected) OutdentBlock(f);
    f.DrawBOX();
    return false;
  }
  // Unnamed control codes leave a selection alone: Ctrl+Z, for one, must not
  // silently throw the selected text away.
  if (selected && (code == kBackspace || code == kEnter || IsCharacter(code))) {
    f.DeleteSelected();
    if (code == kBackspace) return true;
    T = Lines[f.CurY].Text;
  }
  switch (code) {
    case kTab:
      if (shiftTab) {
        OutdentLine(f);
        return true;
      }
      if (!selected) {
        TabToNextStop(f);
        return true;
      }
      IndentBlock(f);  // keeps the selection, so the block can be indented again
      f.DrawBOX();
      return false;
    case kEnter:
      Enter(f, T);
      return true;
    case kBackspace:
      Backspace(f, T);
      RefillCompletion(f);
      return true;
  }
  if (!IsCharacter(code)) return false;
  // Overwrite replaces the character under the cursor; at the line's end, or
  // over a selection just deleted, it inserts.
  LineText& text = Lines[f.CurY].Text;
  const size_t at = static_cast<size_t>(f.CurX);
  text.replace(at, f.Overwrite && !selected && at < text.size() ? 1 : 0, 1,
               static_cast<char>(code));
  ++f.CurX;
  RefillCompletion(f);
  return true;
}

}  // namespace

void frmMain::pc_KeyPress(int16_t& CDD) {
  if (CDD == kEscape) return;
  // Undo and redo come first, before anything could delete a selection.
  if (CDD == kCtrlZ && svc.host->GetKeyState(kVkShift) >= 0) {
    Undo();
    return;
  }
  if (CDD == kCtrlZ || CDD == kCtrlY) {
    Redo();
    return;
  }
  // The file keys change no text of their own; opening replaces the history.
  if (CDD == kCtrlN) {
    NewDocument();
    return;
  }
  if (CDD == kCtrlO) {
    AskOpenFile();
    return;
  }
  if (CDD == kCtrlW || CDD == kCtrlQ) {
    svc.host->CloseWindow();  // the window may be gone when this returns
    return;
  }
  if (CDD == kCtrlS) {
    if (svc.host->GetKeyState(kVkShift) < 0) {
      SaveFileAs();
    } else {
      SaveFile();
    }
    return;
  }
  // Ctrl+H arrives as Backspace's code; Ctrl+Backspace has a code of its own.
  if (CDD == kBackspace && svc.host->GetKeyState(kVkControl) < 0) {
    mnuReplace_Click();
    return;
  }
  if (CDD == kCtrlG) {
    GoToLine();
    return;
  }
  if (Recorded(RunOf(*this, CDD), [&] { pc_KeyPress(CDD); })) return;

  scOYP = -1;
  const std::string T(Lines[CurY].Text);
  CurX = std::clamp(CurX, 0, static_cast<int32_t>(T.size()));
  Lines[CurY].Parsed = 0;

  const bool selected = GetSelect() != 0;
  switch (CDD) {
    case 1:  // Ctrl+A
      mnuSelectall_Click();
      return;
    case 3:  // Ctrl+C
      if (selected) mnuCopy_Click();
      return;
    case 4:  // Ctrl+D: the copy goes below, the cursor onto it
      if (!selected) {
        ++CurY;
        modSTR::InsertLine(CurY);
        Lines[CurY].Parsed = 0;
        Lines[CurY].Text = T;
      }
      break;
    case 6:  // Ctrl+F, and Ctrl+Shift+F
      if (svc.host->GetKeyState(kVkShift) < 0)
        mnuTidyAll_Click();
      else
        mnuFind_Click();
      return;
    case 24:  // Ctrl+X
      if (selected && edit::CopyToClipboard(*svc.host, GetText())) DeleteSelected();
      break;
    case 22:  // Ctrl+V
      PasteClipboard();
      break;
    default:
      if (CDD == ' ' && !selected && svc.host->GetKeyState(kVkControl) < 0) {
        CompleteWord();  // Ctrl+Space
        break;
      }
      if (!DefaultPath(*this, CDD, T)) return;
  }
  // The finish: the selection collapses onto the cursor, which vertical moves
  // then aim for.
  UnSelect();
  WantX = DrawnX(CurX, CurY);
  DrawBOX();
}
