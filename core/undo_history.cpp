#include "core/undo_history.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

using modSTR::LineCount;
using modSTR::Lines;

namespace {

// What the heap takes for a block of n bytes: its header, rounded to 16 bytes,
// and never less than 32.
size_t HeapBytes(size_t n) {
  return n == 0 ? 0 : std::max<size_t>(32, (n + 8 + 15) / 16 * 16);
}

// What a copied line holds beyond its record: its text's span and its runs'
// block (a length and colour a run, behind a small header).
size_t HeldBytes(const LineRec& r) {
  const size_t text = r.Text.empty() ? 0 : r.Text.capacity();
  const size_t runs =
      r.Runs.HasStorage() ? HeapBytes(16 + 4 * static_cast<size_t>(r.Runs.Count())) : 0;
  return text + runs;
}

// The same text alone is not the same line: one still as read from its file
// differs from one the user wrote.
bool SameLine(const LineRec& r, int32_t y) {
  return r.Text == Lines[y].Text && r.Text.AsRead() == Lines[y].Text.AsRead() &&
         r.Mark == Lines[y].Mark;
}

void ClampCaret(Caret& c) {
  const int32_t last = std::max(LineCount() - 1, 0);
  auto clamp = [last](int32_t& x, int32_t& y) {
    y = std::clamp(y, 0, last);
    x = std::clamp(x, 0, LineCount() ? static_cast<int32_t>(Lines[y].Text.size()) : 0);
  };
  clamp(c.CurX, c.CurY);
  clamp(c.SelStartX, c.SelStartY);
  clamp(c.SelEndX, c.SelEndY);
}

}  // namespace

UndoHistory::~UndoHistory() {
  if (recording_) Lines.Watch(nullptr);
}

void UndoHistory::Begin(const Caret& caret, int32_t topLine, StepKind kind) {
  recording_ = true;
  beginTop_ = topLine;
  abandoned_ = false;
  kind_ = kind;
  begin_ = caret;
  lines0_ = LineCount();
  events_.clear();
  above_.clear();
  copy_.clear();
  covered_ = false;
  Lines.Watch(this);
}

// Line Y of now as it was before the command: a line outside the range was
// changed, if at all, only by tidying, which its events tell.
LineRec UndoHistory::Original(int32_t Y) const {
  LineRec r = Lines[Y];
  for (const Event& e : events_)
    if (e.Y == Y) {
      r.Text = e.before;
      r.Parsed = 0;
      break;
    }
  return r;
}

void UndoHistory::Cover(int32_t lo, int32_t hi) {
  if (abandoned_) return;
  lo = std::max(lo, 0);
  if (!covered_) {
    covered_ = true;
    a_ = lo;
  }
  if (lo < a_) {
    for (int32_t i = a_ - 1; i >= lo; --i) above_.push_back(Original(i));
    a_ = lo;
  }
  const int32_t end = RangeEnd();
  hi = std::min(hi, LineCount() - 1);
  for (int32_t i = end; i <= hi; ++i) copy_.push_back(Original(i));
}

// Events follow their lines as lines come and go.
void UndoHistory::Shift(int32_t from, int32_t by) {
  for (Event& e : events_)
    if (e.Y >= from) e.Y += by;
}

void UndoHistory::Writing(int32_t Y) {
  // Most writes fall in the range already: a paste fills the lines it made.
  if (covered_ && Y >= a_ && Y < RangeEnd()) return;
  Cover(Y, Y);
}

void UndoHistory::Inserting(int32_t Y, int32_t n) {
  Cover(Y, Y - 1);
  Shift(Y, n);
}

void UndoHistory::Erasing(int32_t Y, int32_t n) {
  Cover(Y, Y + n - 1);
  for (Event& e : events_)
    if (e.Y >= Y && e.Y < Y + n) e.Y = -1;
  Shift(Y + n, -n);
}

void UndoHistory::Replacing() {
  abandoned_ = true;
}

void UndoHistory::Tidied(int32_t Y, const std::string& before) {
  if (!recording_) TellLine(Y, before);
  if (recording_)
    events_.push_back({Y, before, std::string(Lines[Y].Text)});
  else if (pos_ > 0)
    Amend(steps_[pos_ - 1], Y, before);
}

// Line Y went from before to what it holds now through tidying alone.
bool UndoHistory::TidiedOnly(const std::vector<Event>& events, int32_t Y, std::string_view before) {
  std::string_view text = before;
  bool any = false;
  for (const Event& e : events) {
    if (e.Y != Y) continue;
    if (e.before != text) return false;
    text = e.after;
    any = true;
  }
  return any && Lines[Y].Text == text;
}

// Tidying belongs to the step before it; inside the step's range the store
// already holds it.
void UndoHistory::Amend(Step& s, int32_t Y, const std::string& before) {
  if (Y >= s.y && Y < s.y + s.count) return;
  Fixup f{Y, LineRec{}};
  f.rec.Text = before;
  s.fixups.push_back(std::move(f));
  Recount(s);
}

void UndoHistory::End(const Caret& caret) {
  recording_ = false;
  Lines.Watch(nullptr);
  // The range's lines in order: those taken in above its start come last first.
  std::vector<LineRec> copy;
  if (above_.empty()) {
    copy = std::move(copy_);
  } else {
    copy.reserve(static_cast<size_t>(Kept()));
    std::move(above_.rbegin(), above_.rend(), std::back_inserter(copy));
    std::move(copy_.begin(), copy_.end(), std::back_inserter(copy));
  }
  std::vector<Event> events = std::move(events_);
  above_.clear();
  copy_.clear();
  events_.clear();
  if (abandoned_) {
    if (OnChange) OnChange(-1, {}, 0);
    return;
  }
  std::erase_if(events, [](const Event& e) { return e.Y < 0; });
  if (!covered_) a_ = 0;

  // Trim the copied lines to those that changed.
  const int32_t nB = static_cast<int32_t>(copy.size());
  const int32_t nA = nB + LineCount() - lines0_;
  int32_t p = 0, s = 0;
  while (p < nB && p < nA && SameLine(copy[p], a_ + p)) ++p;
  while (s < nB - p && s < nA - p && SameLine(copy[nB - 1 - s], a_ + nA - 1 - s)) ++s;
  bool edited = nA != nB;
  for (int32_t i = p; !edited && i < nB - s; ++i)
    edited = copy[i].Text.AsRead() != Lines[a_ + i].Text.AsRead() ||
             (copy[i].Text != Lines[a_ + i].Text && !TidiedOnly(events, a_ + i, copy[i].Text));

  const bool moved = !(caret == begin_);
  if (!edited) {
    // Only tidying or the caret changed: no step, nothing to redo is lost.
    if (OnChange) {
      Step tidied;
      for (const Event& e : events) {
        Fixup f{e.Y, LineRec{}};
        f.rec.Text = e.before;
        tidied.fixups.push_back(std::move(f));
      }
      TellStep(tidied, false);
    }
    if (pos_ > 0) {
      Step& top = steps_[pos_ - 1];
      for (const Event& e : events) Amend(top, e.Y, e.before);
      if (moved) top.after = caret;
    }
    // A step redone from here starts from where the caret now is.
    if (moved && pos_ < steps_.size()) steps_[pos_].before = caret;
    if (moved) runOpen_ = false;
    return;
  }

  Step st;
  st.kind = kind_;
  st.y = a_ + p;
  st.count = nA - p - s;
  copy.erase(copy.begin() + (nB - s), copy.end());
  copy.erase(copy.begin(), copy.begin() + p);
  st.lines = std::move(copy);
  st.before = begin_;
  st.after = caret;
  st.topBefore = beginTop_;
  for (const Event& e : events)
    if (e.Y < a_ || e.Y >= a_ + nA) Amend(st, e.Y, e.before);
  TellStep(st, false);

  if (runOpen_ && kind_ != StepKind::Other && pos_ == steps_.size() && pos_ > 0) {
    Step& top = steps_[pos_ - 1];
    if (top.kind == kind_ && top.id != savedId_ && top.after == begin_ && top.fixups.empty() &&
        st.fixups.empty() && Join(top, st)) {
      top.after = caret;
      return;
    }
  }
  Push(std::move(st));
  runOpen_ = kind_ != StepKind::Other;
}

// Joins a step that directly follows top and overlaps or touches its range.
bool UndoHistory::Join(Step& top, Step& next) {
  const int32_t y1 = top.y, f1 = top.y + top.count;
  const int32_t y2 = next.y, e2 = next.y + static_cast<int32_t>(next.lines.size());
  if (y2 > f1 || e2 < y1) return false;
  // Lines of next's range that top did not put there are still the originals.
  std::vector<LineRec> lines;
  auto from = [&](int32_t lo, int32_t hi) {
    for (int32_t i = lo; i < hi; ++i) lines.push_back(std::move(next.lines[i - y2]));
  };
  from(y2, std::min(y1, e2));
  std::move(top.lines.begin(), top.lines.end(), std::back_inserter(lines));
  from(std::max(f1, y2), e2);
  const int32_t u0 = std::min(y1, y2), u1 = std::max(f1, e2);
  top.count = (u1 - u0) + next.count - static_cast<int32_t>(next.lines.size());
  top.y = u0;
  top.lines = std::move(lines);
  Recount(top);
  return true;
}

void UndoHistory::Push(Step&& s) {
  for (size_t i = pos_; i < steps_.size(); ++i) bytes_ -= steps_[i].bytes;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(pos_), steps_.end());
  s.id = nextId_++;
  steps_.push_back(std::move(s));
  ++pos_;
  Recount(steps_.back());
  while (bytes_ > kByteLimit && steps_.size() > 1) {
    baseId_ = steps_.front().id;
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --pos_;
  }
}

// A step costs its share of the list's blocks (512 bytes' worth of steps
// each), its two vectors' blocks and what the lines in them hold.
void UndoHistory::Recount(Step& s) {
  constexpr size_t kPerBlock = sizeof(Step) < 512 ? 512 / sizeof(Step) : 1;
  constexpr size_t kSlot = (kPerBlock * sizeof(Step) + 15) / 16 * 16 / kPerBlock;
  bytes_ -= s.bytes;
  s.bytes = kSlot + HeapBytes(s.lines.capacity() * sizeof(LineRec)) +
            HeapBytes(s.fixups.capacity() * sizeof(Fixup));
  for (const LineRec& r : s.lines) s.bytes += HeldBytes(r);
  for (const Fixup& f : s.fixups) s.bytes += HeldBytes(f.rec);
  bytes_ += s.bytes;
}

// The same move undoes and redoes: the range's lines and the held ones change places.
void UndoHistory::SwapRange(Step& s) {
  std::vector<LineRec> out;
  out.reserve(static_cast<size_t>(s.count));
  for (int32_t i = 0; i < s.count; ++i) out.push_back(std::move(Lines[s.y + i]));
  const int32_t n = static_cast<int32_t>(s.lines.size());
  if (n > s.count)
    Lines.insert(Lines.begin() + (s.y + s.count), static_cast<size_t>(n - s.count), LineRec{});
  else if (n < s.count)
    Lines.erase(Lines.begin() + (s.y + n), Lines.begin() + (s.y + s.count));
  for (int32_t i = 0; i < n; ++i) Lines[s.y + i] = std::move(s.lines[i]);
  s.lines = std::move(out);
  s.count = n;
}

// A line's mark is the user's and stays; its text and runs change places.
void UndoHistory::SwapFixup(Fixup& f) {
  if (f.Y < 0 || f.Y >= LineCount()) return;
  LineRec& l = Lines[f.Y];
  std::swap(l.Text, f.rec.Text);
  std::swap(l.Runs, f.rec.Runs);
  std::swap(l.Parsed, f.rec.Parsed);
}

// Below the range, and at every tidied line, a line put back unparsed
// follows a line that may continue a comment into it.
void UndoHistory::Seams(const Step& s, std::vector<int32_t>& seams) {
  seams.clear();
  seams.push_back(s.y + s.count);
  for (const Fixup& f : s.fixups) seams.push_back(f.Y);
}

bool UndoHistory::Undo(Caret& caret, int32_t& topLine, std::vector<int32_t>& seams) {
  runOpen_ = false;
  if (recording_ || pos_ == 0) return false;
  Step& s = steps_[--pos_];
  s.topAfter = std::exchange(topLine, s.topBefore);
  for (auto f = s.fixups.rbegin(); f != s.fixups.rend(); ++f) SwapFixup(*f);
  SwapRange(s);
  Recount(s);
  TellStep(s, true);
  Seams(s, seams);
  caret = s.before;
  ClampCaret(caret);
  return true;
}

bool UndoHistory::Redo(Caret& caret, int32_t& topLine, std::vector<int32_t>& seams) {
  runOpen_ = false;
  if (recording_ || pos_ == steps_.size()) return false;
  Step& s = steps_[pos_++];
  s.topBefore = std::exchange(topLine, s.topAfter);
  SwapRange(s);
  for (Fixup& f : s.fixups) SwapFixup(f);
  Recount(s);
  TellStep(s, false);
  Seams(s, seams);
  caret = s.after;
  ClampCaret(caret);
  return true;
}

void UndoHistory::Clear() {
  abandoned_ = recording_;
  if (!recording_ && OnChange) OnChange(-1, {}, 0);
  steps_.clear();
  pos_ = 0;
  bytes_ = 0;
  baseId_ = savedId_ = nextId_++;
  runOpen_ = false;
}

void UndoHistory::MarkSaved() {
  savedId_ = TopId();
}

// A line tidied more than once has several fixups: its text before the change
// is the first one's after a command or a redo, and the last one's after an undo.
void UndoHistory::TellStep(const Step& s, bool undone) const {
  if (!OnChange) return;
  std::vector<const Fixup*> lines;
  for (const Fixup& f : s.fixups) {
    auto same =
        std::find_if(lines.begin(), lines.end(), [&](const Fixup* g) { return g->Y == f.Y; });
    if (same == lines.end())
      lines.push_back(&f);
    else if (undone)
      *same = &f;
  }
  std::sort(lines.begin(), lines.end(), [](const Fixup* a, const Fixup* b) { return a->Y < b->Y; });
  // From the top down, so that each change finds the lines above it as they are now.
  auto f = lines.begin();
  for (; f != lines.end() && (*f)->Y < s.y; ++f) OnChange((*f)->Y, {&(*f)->rec, 1}, 1);
  if (!s.lines.empty() || s.count > 0) OnChange(s.y, s.lines, s.count);
  for (; f != lines.end(); ++f) OnChange((*f)->Y, {&(*f)->rec, 1}, 1);
}

void UndoHistory::TellLine(int32_t Y, std::string_view before) const {
  if (!OnChange) return;
  LineRec r;
  r.Text = before;
  OnChange(Y, {&r, 1}, 1);
}
