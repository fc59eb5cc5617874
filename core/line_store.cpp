#include "core/line_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/text_scan.h"

// --- runs ---

// A shared block of runs, each its length (high 24 bits) and the index of
// its colour (low 8 bits); copied before a change while others hold it.
struct RunList::Block {
  uint32_t refs, count, cap, length;
  uint32_t* Runs() { return reinterpret_cast<uint32_t*>(this + 1); }
};

// Runs whose texts are copies, for runs that are not the line's own text.
struct RunList::Copies {
  uint32_t refs = 1;
  std::vector<std::pair<std::string, uint32_t>> runs;
};

namespace {

// The few colours the runs use, each held once; a run keeps its index.
std::vector<uint32_t>& Palette() {
  static std::vector<uint32_t> palette;
  return palette;
}

// The colour's index, or -1 once 256 other colours are taken.
int PaletteIndex(uint32_t colour) {
  auto& p = Palette();
  const auto at = std::find(p.begin(), p.end(), colour);
  if (at != p.end()) return static_cast<int>(at - p.begin());
  if (p.size() == 256) return -1;
  p.push_back(colour);
  return static_cast<int>(p.size()) - 1;
}

// Inline runs: bit 0 set, bits 1-3 the count, then 10 bits per run: the
// length (7 bits) and the colour index (3 bits).
constexpr uint32_t kInlineMax = 6, kInlineLength = 128, kInlineColours = 8;
constexpr uint32_t kBlockLength = 1u << 24;

uint32_t InlineCount(uint64_t w) {
  return static_cast<uint32_t>(w >> 1 & 7);
}
uint32_t InlineRun(uint64_t w, uint32_t k) {
  return static_cast<uint32_t>(w >> (4 + 10 * k) & 0x3FF);
}

// The run's characters of text; a run beyond a shorter text reads what is there.
std::string_view Slice(std::string_view text, size_t from, size_t length) {
  if (from >= text.size()) return {};
  return text.substr(from, length);
}

}  // namespace

RunList::RunList(const RunList& other) : w_(other.w_) {
  if (w_ & kInline || w_ == 0) return;
  if (w_ & kCopies)
    ++reinterpret_cast<Copies*>(w_ & ~kCopies)->refs;
  else
    ++reinterpret_cast<Block*>(w_)->refs;
}

RunList& RunList::operator=(const RunList& other) {
  if (this != &other) {
    RunList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

RunList& RunList::operator=(RunList&& other) noexcept {
  if (this != &other) {
    Release();
    w_ = other.w_;
    other.w_ = 0;
  }
  return *this;
}

void RunList::Release() {
  if (w_ & kInline || w_ == 0) {
  } else if (w_ & kCopies) {
    auto* c = reinterpret_cast<Copies*>(w_ & ~kCopies);
    if (--c->refs == 0) delete c;
  } else {
    auto* b = reinterpret_cast<Block*>(w_);
    if (--b->refs == 0) std::free(b);
  }
  w_ = 0;
}

void RunList::Clear() {
  Release();
}

int32_t RunList::Count() const {
  if (w_ == 0) return 0;
  if (w_ & kInline) return static_cast<int32_t>(InlineCount(w_));
  if (w_ & kCopies)
    return static_cast<int32_t>(reinterpret_cast<const Copies*>(w_ & ~kCopies)->runs.size());
  return static_cast<int32_t>(reinterpret_cast<const Block*>(w_)->count);
}

uint32_t RunList::Length() const {
  uint32_t length = 0;
  if (w_ == 0) return 0;
  if (w_ & kInline) {
    for (uint32_t k = 0; k < InlineCount(w_); ++k) length += InlineRun(w_, k) & 0x7F;
  } else if (w_ & kCopies) {
    for (const auto& r : reinterpret_cast<const Copies*>(w_ & ~kCopies)->runs)
      length += static_cast<uint32_t>(r.first.size());
  } else {
    length = reinterpret_cast<const Block*>(w_)->length;
  }
  return length;
}

RunList::Block* RunList::OwnBlock(uint32_t room) {
  const uint32_t count = static_cast<uint32_t>(Count());
  auto* old = (w_ & kInline || w_ == 0) ? nullptr : reinterpret_cast<Block*>(w_);
  if (old && old->refs == 1 && old->count + room <= old->cap) return old;
  const uint32_t cap = (count + room) * 3 / 2;
  Block* b = nullptr;
  if (old && old->refs == 1) {
    b = static_cast<Block*>(std::realloc(old, sizeof(Block) + sizeof(uint32_t) * cap));
    if (!b) throw std::bad_alloc();
  } else {
    b = static_cast<Block*>(std::malloc(sizeof(Block) + sizeof(uint32_t) * cap));
    if (!b) throw std::bad_alloc();
    b->refs = 1;
    b->count = count;
    b->length = Length();
    if (old) {
      std::copy(old->Runs(), old->Runs() + count, b->Runs());
      Release();
    } else {
      for (uint32_t k = 0; k < count; ++k) {
        const uint32_t r = InlineRun(w_, k);
        b->Runs()[k] = (r & 0x7F) << 8 | r >> 7;
      }
    }
  }
  b->cap = cap;
  w_ = reinterpret_cast<uint64_t>(b);
  return b;
}

RunList::Copies* RunList::OwnCopies() {
  auto* c = reinterpret_cast<Copies*>(w_ & ~kCopies);
  if (c->refs == 1) return c;
  auto* own = new Copies{1, c->runs};
  Release();
  w_ = reinterpret_cast<uint64_t>(own) | kCopies;
  return own;
}

void RunList::ToCopies(std::string_view text) {
  auto* c = new Copies;
  ForEach(text,
          [c](std::string_view part, uint32_t colour) { c->runs.emplace_back(part, colour); });
  Release();
  w_ = reinterpret_cast<uint64_t>(c) | kCopies;
}

void RunList::Add(std::string_view text, std::string_view part, uint32_t colour) {
  if (w_ & kCopies && !(w_ & kInline)) {
    OwnCopies()->runs.emplace_back(part, colour);
    return;
  }
  const size_t offset = Length();
  const int index = PaletteIndex(colour);
  if (index < 0 || part.size() >= kBlockLength || text.compare(offset, part.size(), part) != 0) {
    ToCopies(text);
    OwnCopies()->runs.emplace_back(part, colour);
    return;
  }
  const auto length = static_cast<uint32_t>(part.size());
  const auto idx = static_cast<uint32_t>(index);
  const uint32_t n = w_ & kInline ? InlineCount(w_) : 0;
  if ((w_ == 0 || w_ & kInline) && n < kInlineMax && length < kInlineLength &&
      idx < kInlineColours) {
    w_ = (w_ & ~uint64_t{0xE}) | kInline | uint64_t{n + 1} << 1 |
         uint64_t{length | idx << 7} << (4 + 10 * n);
    return;
  }
  Block* b = OwnBlock(1);
  b->Runs()[b->count++] = length << 8 | idx;
  b->length += length;
}

void RunList::Visit(std::string_view text, void (*f)(void*, std::string_view, uint32_t),
                    void* ctx) const {
  if (w_ == 0) return;
  const auto& palette = Palette();
  size_t offset = 0;
  if (w_ & kInline) {
    for (uint32_t k = 0; k < InlineCount(w_); ++k) {
      const uint32_t r = InlineRun(w_, k), length = r & 0x7F;
      f(ctx, Slice(text, offset, length), palette[r >> 7]);
      offset += length;
    }
  } else if (w_ & kCopies) {
    for (const auto& [part, colour] : reinterpret_cast<const Copies*>(w_ & ~kCopies)->runs)
      f(ctx, part, colour);
  } else {
    auto* b = reinterpret_cast<Block*>(w_);
    for (uint32_t k = 0; k < b->count; ++k) {
      const uint32_t r = b->Runs()[k], length = r >> 8;
      f(ctx, Slice(text, offset, length), palette[r & 0xFF]);
      offset += length;
    }
  }
}

// --- the records ---

class LineStore::Busy {
 public:
  Busy() { ++mute_; }
  ~Busy() { --mute_; }
};

LineStore::Unwatched::Unwatched() {
  ++mute_;
}
LineStore::Unwatched::~Unwatched() {
  --mute_;
}

void LineStore::Watch(LineWatcher* w) {
  watcher_ = w;
  watched_ = w ? this : nullptr;
  LineText::Watch = w ? &TextChanging : nullptr;
}

// A text inside one of the watched store's records is one of its lines.
void LineStore::TextChanging(const LineText* t) {
  LineStore* s = watched_;
  if (mute_ || !s) return;
  const auto* p = reinterpret_cast<const char*>(t);
  const auto* base = reinterpret_cast<const char*>(s->recs_.data());
  if (p < base || p >= base + s->recs_.size() * sizeof(LineRec)) return;
  const auto offset = static_cast<size_t>(p - base);
  if (offset % sizeof(LineRec) != offsetof(LineRec, Text)) return;
  const size_t slot = offset / sizeof(LineRec);
  if (slot >= s->gap_ && slot < s->gap_ + s->gapLen_) return;
  s->watcher_->Writing(static_cast<int32_t>(slot < s->gap_ ? slot : slot - s->gapLen_));
}

LineRec& LineStore::at(size_t i) {
  if (i >= size()) throw std::out_of_range("line index");
  return (*this)[i];
}

const LineRec& LineStore::at(size_t i) const {
  if (i >= size()) throw std::out_of_range("line index");
  return (*this)[i];
}

void LineStore::clear() {
  if (watcher_ && !mute_) watcher_->Replacing();
  Busy busy;
  std::vector<LineRec>().swap(recs_);
  gap_ = gapLen_ = 0;
}

void LineStore::assign(size_t n, const LineRec& value) {
  if (watcher_ && !mute_) watcher_->Replacing();
  Busy busy;
  std::vector<LineRec> fresh(n, value);
  recs_.swap(fresh);
  gap_ = n;
  gapLen_ = 0;
}

void LineStore::resize(size_t n) {
  if (n < size())
    erase(begin() + static_cast<difference_type>(n), end());
  else
    insert(end(), n - size(), LineRec{});
}

void LineStore::OpenGap(size_t i, size_t n) {
  if (gapLen_ < n) {
    // A gap with room to spare, so that a run of inserts rarely regrows it.
    const size_t count = size(), wide = n + std::max<size_t>(64, count / 16);
    std::vector<LineRec> fresh(count + wide);
    for (size_t k = 0; k < count; ++k) fresh[k < i ? k : k + wide] = std::move((*this)[k]);
    recs_.swap(fresh);
    gap_ = i;
    gapLen_ = wide;
    return;
  }
  // Records cross the gap one by one, each leaving an empty record behind (no
  // text, no runs, flags clear), so the gap never keeps a line's storage or
  // flags. Without a gap there is nothing to cross.
  auto shift = [](LineRec& to, LineRec& from) {
    to = std::move(from);
    from.Parsed = from.Mark = 0;
  };
  if (gapLen_ == 0) gap_ = i;
  for (; gap_ > i; --gap_) shift(recs_[gap_ - 1 + gapLen_], recs_[gap_ - 1]);
  for (; gap_ < i; ++gap_) shift(recs_[gap_], recs_[gap_ + gapLen_]);
}

LineStore::iterator LineStore::insert(const_iterator pos, LineRec&& value) {
  LineRec moved = std::move(value);  // it may be one of the records that move
  if (watcher_ && !mute_) watcher_->Inserting(static_cast<int32_t>(pos.i_), 1);
  Busy busy;
  OpenGap(pos.i_, 1);
  recs_[gap_] = std::move(moved);
  ++gap_;
  --gapLen_;
  return {this, pos.i_};
}

LineStore::iterator LineStore::insert(const_iterator pos, size_t n, const LineRec& value) {
  if (n == 0) return {this, pos.i_};
  const LineRec copy = value;
  if (watcher_ && !mute_)
    watcher_->Inserting(static_cast<int32_t>(pos.i_), static_cast<int32_t>(n));
  Busy busy;
  OpenGap(pos.i_, n);
  // The gap's slots are empty records already: an empty one needs no copying.
  const bool empty = copy.Text.empty() && !copy.Runs.Count() && !copy.Runs.HasStorage() &&
                     copy.Parsed == 0 && copy.Mark == 0;
  if (!empty)
    for (size_t k = 0; k < n; ++k) recs_[gap_ + k] = copy;
  gap_ += n;
  gapLen_ -= n;
  return {this, pos.i_};
}

LineStore::iterator LineStore::InsertLines(const_iterator pos, std::string_view text, bool asRead,
                                           const std::function<void(double)>& progress,
                                           scan::Break brk) {
  const size_t n = scan::CountBreaks(text, brk) + 1;
  if (watcher_ && !mute_)
    watcher_->Inserting(static_cast<int32_t>(pos.i_), static_cast<int32_t>(n));
  Busy busy;
  OpenGap(pos.i_, n);
  LineText::Reserve(text.size() + n * 2);  // lines rounded up, their breaks not kept
  // The gap's slots are empty records: each takes its text as it stands, a
  // piece of whole lines at a time when progress is told. Should the pool
  // fail, the lines written so far stay, the rest empty.
  const std::string_view sep = scan::BreakText(brk);
  size_t done = 0;
  try {
    for (size_t start = 0;;) {
      const size_t end = progress && text.size() - start > kProgressStep
                             ? std::min(text.size(), text.find(sep, start + kProgressStep))
                             : text.size();
      done += LineText::FillLines(text.substr(start, end - start), brk, &recs_[gap_ + done].Text,
                                  sizeof(LineRec), asRead);
      if (end == text.size()) break;
      start = end + sep.size();
      progress(static_cast<double>(start) / static_cast<double>(text.size()));
    }
  } catch (...) {
    gap_ += n;
    gapLen_ -= n;
    throw;
  }
  gap_ += n;
  gapLen_ -= n;
  return {this, pos.i_};
}

LineStore::iterator LineStore::erase(const_iterator first, const_iterator last) {
  const size_t i = first.i_, j = last.i_;
  if (i >= j) return {this, i};
  if (watcher_ && !mute_) watcher_->Erasing(static_cast<int32_t>(i), static_cast<int32_t>(j - i));
  Busy busy;
  OpenGap(j, 0);
  // The removed records become gap slots: rebuilt, so that they keep no storage.
  for (size_t k = i; k < j; ++k) {
    std::destroy_at(&recs_[k]);
    std::construct_at(&recs_[k]);
  }
  gapLen_ += j - i;
  gap_ = i;
  return {this, i};
}

// --- the operations ---

namespace modSTR {

LineStore Lines;

namespace {
bool Valid(int32_t Y) {
  return Y >= 0 && Y < static_cast<int32_t>(Lines.size());
}
}  // namespace

int32_t LineCount() {
  return static_cast<int32_t>(Lines.size());
}

int32_t PartCount(int32_t Y) {
  return Valid(Y) ? Lines[Y].Runs.Count() : 0;
}

void ClearParts(int32_t Y) {
  if (Valid(Y)) Lines[Y].Runs.Clear();
}

void AddPart(int32_t Y, std::string_view Part, uint32_t Color) {
  if (!Valid(Y)) return;
  LineRec& l = Lines[Y];
  l.Runs.Add(l.Text, Part, Color);
}

void InsertLine(int32_t Y) {
  if (Y < 0) return;
  const int32_t u = LineCount() - 1;
  if (Y > u) {
    Lines.emplace_back();
    return;
  }
  // Records move down whole, so marks and runs travel with their line. The
  // new line shares the runs that stood there, flagged stale, and holds no
  // storage of that line's text.
  LineRec fresh;
  fresh.Runs = Lines[Y].Runs;
  Lines.insert(Lines.begin() + Y, std::move(fresh));
}

void DeleteLine(int32_t Y) {
  const int32_t u = LineCount() - 1;
  if (!Valid(Y) || u == 0) return;
  Lines.erase(Lines.begin() + Y);
}

std::vector<std::string> Parts(int32_t Y) {
  std::vector<std::string> out;
  if (Valid(Y))
    Lines[Y].Runs.ForEach(Lines[Y].Text,
                          [&](std::string_view part, uint32_t) { out.emplace_back(part); });
  return out;
}

std::vector<std::string> PartColors(int32_t Y) {
  std::vector<std::string> out;
  if (Valid(Y))
    Lines[Y].Runs.ForEach(Lines[Y].Text, [&](std::string_view, uint32_t colour) {
      out.push_back(std::to_string(colour));
    });
  return out;
}

}  // namespace modSTR
