// The arrow keys, Delete, Home, End and the page keys, reaching the editor as
// virtual-key codes from the keyboard hook.
#include <algorithm>
#include <string_view>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "syntax/syntax.h"

using modSTR::LineCount;
using modSTR::Lines;

namespace {

constexpr int32_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                  kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kF3 = 114, kF5 = 116;
constexpr int16_t kCtrlC = 3, kCtrlV = 22;
constexpr int kVkShift = 16, kVkControl = 17, kVkLeftShift = 160, kVkRightShift = 161;
// Auto-repeat faster than this would outrun the full repaint of every key.
constexpr double kMinKeyInterval = 0.03;

// Shift, Ctrl and Alt, as one key or either side of it.
bool IsModifier(int32_t vk) {
  return (vk >= 16 && vk <= 18) || (vk >= 160 && vk <= 165);
}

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

// The rows the canvas shows whole; a page key moves by that many lines.
int32_t PageLines(const frmMain& f) {
  return std::max(f.BoxHeight / f.LineHeight, 1);
}

// A jump may land far from the view: bring the line into the rows shown whole.
void ScrollIntoView(frmMain& f, int32_t L) {
  const int32_t page = PageLines(f);
  if (L < f.TopLine)
    f.TopLine = L;
  else if (L >= f.TopLine + page)
    f.TopLine = L - page + 1;
}

bool IsSeparator(char c) {
  return IsTechSymb(std::string_view(&c, 1)) != 0;
}

// Ctrl+Left: back over separators and line ends, then to the start of the
// word found there.
void WordStartBefore(int32_t& x, int32_t& y) {
  x = std::min(x, Len(y));
  for (;;) {
    if (x == 0) {
      if (y == 0) return;
      --y;
      x = Len(y);
    } else if (IsSeparator(Lines[y].Text[x - 1])) {
      --x;
    } else {
      break;
    }
  }
  while (x > 0 && !IsSeparator(Lines[y].Text[x - 1])) --x;
}

// Ctrl+Right: over the rest of this word, then over separators and line ends
// to the next word; the end of the document when there is none.
void NextWordStart(int32_t& x, int32_t& y) {
  x = std::min(x, Len(y));
  while (x < Len(y) && !IsSeparator(Lines[y].Text[x])) ++x;
  for (;;) {
    if (x == Len(y)) {
      if (y == LineCount() - 1) return;
      ++y;
      x = 0;
    } else if (IsSeparator(Lines[y].Text[x])) {
      ++x;
    } else {
      return;
    }
  }
}

// Home, End, the page keys and the Ctrl moves take the position (x, y), the
// cursor or the selection's moving end, and bring it into view; false for
// every other key.
bool Jump(frmMain& f, int32_t key, bool ctrl, int32_t& x, int32_t& y) {
  switch (key) {
    case kHome:
      if (ctrl) {
        x = y = 0;
      } else {
        // The start of the text first; from there, column 0.
        const std::string_view text = Lines[y].Text;
        const auto first =
            static_cast<int32_t>(std::min(text.find_first_not_of(" \t"), text.size()));
        x = x == first ? 0 : first;
      }
      break;
    case kEnd:
      if (ctrl) y = LineCount() - 1;
      x = Len(y);
      break;
    case kPageUp:
    case kPageDown: {
      // Like Up and Down, aiming for WantX; the view moves by as many lines,
      // not beyond where the last line is the last one shown.
      const int32_t page = PageLines(f);
      const int32_t to = std::clamp(y + (key == kPageDown ? page : -page), 0, LineCount() - 1);
      const int32_t moved = to - y;
      if (moved > 0)
        f.TopLine = std::max(f.TopLine, std::min(f.TopLine + moved, LineCount() - page));
      else
        f.TopLine = std::max(f.TopLine + moved, 0);
      y = to;
      x = f.TextX(f.WantX, y);
      break;
    }
    case kLeft:
      if (!ctrl) return false;
      WordStartBefore(x, y);
      break;
    case kRight:
      if (!ctrl) return false;
      NextWordStart(x, y);
      break;
    default:
      return false;
  }
  if (key != kPageUp && key != kPageDown) f.WantX = f.DrawnX(x, y);
  ScrollIntoView(f, y);
  f.CalcScrollPos();
  return true;
}

void MoveCursor(frmMain& f, int32_t key, bool ctrl) {
  int32_t x = f.CurX, y = f.CurY;
  if (Jump(f, key, ctrl, x, y)) {
    if (y != f.CurY) FormateLine(f.CurY);  // the line being left
    f.CurX = x;
    f.CurY = y;
    f.UnSelect();
    return;
  }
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
      f.WantX = f.DrawnX(f.CurX, f.CurY);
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
      f.WantX = f.DrawnX(f.CurX, f.CurY);
      f.UnSelect();
      break;
    case kUp:  // vertical moves aim for WantX and leave it as it is
      FormateLine(f.CurY);
      f.CurY = std::max(f.CurY - 1, 0);
      ScrollUpTest(f, f.CurY);
      f.CalcScrollPos();
      f.CurX = f.TextX(f.WantX, f.CurY);
      f.UnSelect();
      break;
    case kDown:
      FormateLine(f.CurY);
      f.CurY = std::min(f.CurY + 1, LineCount() - 1);
      ScrollDownTest(f, f.CurY);
      f.CurX = f.TextX(f.WantX, f.CurY);
      f.CalcScrollPos();
      f.UnSelect();
      break;
    case kDelete:
      if (!f.GetSelect() && ctrl) {
        // Ctrl+Delete: the rest of the word and what follows it, up to the next word.
        f.SelEndX = f.CurX;
        f.SelEndY = f.CurY;
        NextWordStart(f.SelEndX, f.SelEndY);
      }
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
void MoveSelectionEnd(frmMain& f, int32_t key, bool ctrl) {
  if (Jump(f, key, ctrl, f.SelEndX, f.SelEndY)) return;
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
      f.WantX = f.DrawnX(f.SelEndX, f.SelEndY);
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
      f.WantX = f.DrawnX(f.SelEndX, f.SelEndY);
      break;
    case kUp:
      f.SelEndY = std::max(f.SelEndY - 1, 0);
      ScrollUpTest(f, f.SelEndY);
      f.CalcScrollPos();
      f.SelEndX = f.TextX(f.WantX, f.SelEndY);
      break;
    case kDown:
      f.SelEndY = std::min(f.SelEndY + 1, LineCount() - 1);
      ScrollDownTest(f, f.SelEndY);
      f.CalcScrollPos();
      f.SelEndX = f.TextX(f.WantX, f.SelEndY);
      break;
    default:  // Shift itself anchors a new selection at the cursor
      if (!f.GetSelect()) f.UnSelect();
  }
}

}  // namespace

void frmMain::KeyPress(int32_t& CDD, bool Repeat) {
  if (Recorded(StepKind::Other, [&] { KeyPress(CDD, Repeat); })) return;
  if (!svc.host->CanvasHasFocus()) return;
  if (CDD == kF3) {  // Shift+F3 searches backward
    FindNext(svc.host->GetKeyState(kVkShift) < 0);
    return;
  }
  if (CDD == kF5) {
    RunProgram();
    return;
  }
  // Only a held key is held back; a fresh press always counts. A modifier
  // goes down just before the key it modifies, so it must not hold that back.
  const double now = svc.host->Clock();
  if (Repeat && now - LastKeyTime < kMinKeyInterval) return;
  if (!IsModifier(CDD)) LastKeyTime = now;
  // Both keys are asked, so that neither keeps a stale "pressed since" bit.
  const int16_t left = svc.host->GetAsyncKeyState(kVkLeftShift);
  const int16_t right = svc.host->GetAsyncKeyState(kVkRightShift);
  const bool ctrl = svc.host->GetKeyState(kVkControl) < 0;

  const bool shift = left != 0 || right != 0;
  if (CDD == kInsert && (ctrl || shift)) {
    // Ctrl+Insert copies and Shift+Insert pastes, as Ctrl+C and Ctrl+V do.
    int16_t code = ctrl ? kCtrlC : kCtrlV;
    pc_KeyPress(code);
    return;
  }
  if (CDD == kInsert)
    Overwrite = !Overwrite;
  else if (shift)
    MoveSelectionEnd(*this, CDD, ctrl);
  else
    MoveCursor(*this, CDD, ctrl);
  scOYP = -1;
  DrawBOX();
  if (shift && GetSelect()) svc.host->SetPrimarySelection(GetText());
}
