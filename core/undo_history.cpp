#include "core/undo_history.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "syntax/syntax.h"

using modSTR::LineCount;
using modSTR::Lines;

namespace {

size_t RecBytes(const LineRec& r) {
  // A run is held as a length and a colour against the text.
  return sizeof(LineRec) + r.Text.size() + static_cast<size_t>(r.Runs.Count()) * 8;
}

// A line's runs as text and colour, to compare two colourings of a line.
std::vector<std::pair<std::string, uint32_t>> RunsOf(const LineRec& r) {
  std::vector<std::pair<std::string, uint32_t>> runs;
  r.Runs.ForEach(r.Text, [&](std::string_view part, uint32_t colour) {
    runs.emplace_back(std::string(part), colour);
  });
  return runs;
}

bool SameLine(const LineRec& r, int32_t y) {
  return r.Text == Lines[y].Text && r.Mark == Lines[y].Mark;
}

}  // namespace

void UndoHistory::Begin(const Caret& caret, int32_t topLine, StepKind kind) {
  recording_ = true;
  beginTop_ = topLine;
  abandoned_ = false;
  kind_ = kind;
  begin_ = caret;
  lines0_ = LineCount();
  events_.clear();
  copy_.clear();
  if (lines0_ == 0) return;
  // Every command reaches at most one line either side of the cursor line,
  // except deletions and block edits, which say so through Touch.
  const int32_t y = std::clamp(caret.CurY, 0, lines0_ - 1);
  a_ = std::max(y - 1, 0);
  for (int32_t i = a_; i <= std::min(y + 1, lines0_ - 1); ++i) copy_.push_back(Lines[i]);
}

void UndoHistory::Touch(int32_t lo, int32_t hi) {
  if (!recording_ || abandoned_ || lines0_ == 0 || LineCount() != lines0_) return;
  lo = std::clamp(lo, 0, lines0_ - 1);
  hi = std::clamp(hi, 0, lines0_ - 1);
  if (lo < a_) {
    std::vector<LineRec> more;
    for (int32_t i = lo; i < a_; ++i) more.push_back(Lines[i]);
    copy_.insert(copy_.begin(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
    a_ = lo;
  }
  const int32_t from = a_ + static_cast<int32_t>(copy_.size());
  if (hi >= from) copy_.reserve(copy_.size() + static_cast<size_t>(hi - from + 1));
  for (int32_t i = from; i <= hi; ++i) copy_.push_back(Lines[i]);
}

void UndoHistory::Tidied(int32_t Y, const std::string& before) {
  if (quiet_) return;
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
  const size_t n = RecBytes(f.rec);
  s.fixups.push_back(std::move(f));
  s.bytes += n;
  bytes_ += n;
}

void UndoHistory::End(const Caret& caret) {
  recording_ = false;
  std::vector<LineRec> copy = std::move(copy_);
  std::vector<Event> events = std::move(events_);
  copy_.clear();
  events_.clear();
  if (abandoned_) return;

  // Trim the copied lines to those that changed.
  const int32_t nB = static_cast<int32_t>(copy.size());
  const int32_t nA = nB + LineCount() - lines0_;
  int32_t p = 0, s = 0;
  while (p < nB && p < nA && SameLine(copy[p], a_ + p)) ++p;
  while (s < nB - p && s < nA - p && SameLine(copy[nB - 1 - s], a_ + nA - 1 - s)) ++s;
  bool edited = nA != nB;
  for (int32_t i = p; !edited && i < nB - s; ++i)
    edited = copy[i].Text != Lines[a_ + i].Text && !TidiedOnly(events, a_ + i, copy[i].Text);

  const bool moved = !(caret == begin_);
  if (!edited) {
    // Only tidying or the caret changed: no step, nothing to redo is lost.
    if (pos_ > 0) {
      Step& top = steps_[pos_ - 1];
      for (const Event& e : events) Amend(top, e.Y, e.before);
      if (moved) top.after = caret;
    }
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
    for (int32_t i = lo; i < hi; ++i) {
      bytes_ += RecBytes(next.lines[i - y2]);
      top.bytes += RecBytes(next.lines[i - y2]);
      lines.push_back(std::move(next.lines[i - y2]));
    }
  };
  from(y2, std::min(y1, e2));
  std::move(top.lines.begin(), top.lines.end(), std::back_inserter(lines));
  from(std::max(f1, y2), e2);
  const int32_t u0 = std::min(y1, y2), u1 = std::max(f1, e2);
  top.count = (u1 - u0) + next.count - static_cast<int32_t>(next.lines.size());
  top.y = u0;
  top.lines = std::move(lines);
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

void UndoHistory::Recount(Step& s) {
  bytes_ -= s.bytes;
  s.bytes = 0;
  for (const LineRec& r : s.lines) s.bytes += RecBytes(r);
  for (const Fixup& f : s.fixups) s.bytes += RecBytes(f.rec);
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

// A line put back unparsed below a parsed one is coloured alone by the next
// repaint; when the line above continues a comment into it, colouring that
// line again gives it back its comment colour instead of recasing it.
void UndoHistory::Reconnect(int32_t L) {
  if (L <= 0 || L >= LineCount() || Lines[L].Parsed != 0 || Lines[L - 1].Parsed != -1) return;
  const LineRec above = Lines[L - 1], line = Lines[L];
  quiet_ = true;
  FormateLine(L - 1);
  quiet_ = false;
  const LineRec& now = Lines[L - 1];
  // Runs that come out otherwise were not that line's own: it continued a
  // comment itself, and continues none.
  if (now.Text != above.Text || RunsOf(now) != RunsOf(above)) {
    Lines[L - 1] = above;
    Lines[L] = line;
  }
}

void UndoHistory::Reconnect(const Step& s) {
  Reconnect(s.y + s.count);
  for (const Fixup& f : s.fixups) Reconnect(f.Y);
}

bool UndoHistory::Undo(Caret& caret, int32_t& topLine) {
  runOpen_ = false;
  if (recording_ || pos_ == 0) return false;
  Step& s = steps_[--pos_];
  s.topAfter = std::exchange(topLine, s.topBefore);
  for (auto f = s.fixups.rbegin(); f != s.fixups.rend(); ++f) SwapFixup(*f);
  SwapRange(s);
  Reconnect(s);
  Recount(s);
  caret = s.before;
  return true;
}

bool UndoHistory::Redo(Caret& caret, int32_t& topLine) {
  runOpen_ = false;
  if (recording_ || pos_ == steps_.size()) return false;
  Step& s = steps_[pos_++];
  s.topBefore = std::exchange(topLine, s.topAfter);
  SwapRange(s);
  for (Fixup& f : s.fixups) SwapFixup(f);
  Reconnect(s);
  Recount(s);
  caret = s.after;
  return true;
}

void UndoHistory::Clear() {
  abandoned_ = recording_;
  steps_.clear();
  pos_ = 0;
  bytes_ = 0;
  baseId_ = savedId_ = nextId_++;
  runOpen_ = false;
}

void UndoHistory::MarkSaved() {
  savedId_ = TopId();
}
