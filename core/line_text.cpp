#include "core/line_text.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace line_text_pool {
Tables tables;
char empty[kReadable];
}  // namespace line_text_pool

namespace {

using line_text_pool::kLarge;
using line_text_pool::SpanBytes;
using line_text_pool::SpanData;

// Spans up to kPooledMax bytes are cut from 256 KiB chunks and named by the
// chunk's index and the offset in 4-byte units; longer ones get a heap block
// of their own, named by its slot in a table.
constexpr uint32_t kChunkUnits = 1u << 16;
constexpr size_t kChunkBytes = size_t{kChunkUnits} * 4;
constexpr uint32_t kMaxChunks = 1u << 15;
constexpr uint32_t kPooledMax = 16384;
constexpr uint32_t kMaxSize = 1u << 31;
constexpr uint32_t kNone = ~0u;

// One list of freed spans for each pooled span size.
size_t ListIndex(uint32_t bytes) {
  if (bytes <= 256) return bytes / 4;
  const int k = std::bit_width(bytes - 1);
  return 65 + static_cast<size_t>(k - 9) * 4 + (bytes >> (k - 3)) - 5;
}

struct Pool {
  std::vector<char*> chunks;
  uint32_t used = kChunkUnits;  // units taken in the chunk spans are cut from
  std::array<uint32_t, 89> heads;
  size_t freeBytes = 0;
  size_t live = 0;  // pooled spans in use
  size_t next = 0;  // the chunk after the one spans are cut from: from here on unused
  std::vector<char*> large;
  std::vector<uint32_t> largeFree;

  constexpr Pool() { heads.fill(kNone); }

  uint32_t Allocate(uint32_t bytes) {
    if (bytes > kPooledMax) {
      char* p = static_cast<char*>(std::malloc(bytes));
      if (!p) throw std::bad_alloc();
      if (largeFree.empty()) {
        large.push_back(p);
        line_text_pool::tables.large = large.data();
        return kLarge | static_cast<uint32_t>(large.size() - 1);
      }
      const uint32_t slot = largeFree.back();
      largeFree.pop_back();
      large[slot] = p;
      return kLarge | slot;
    }
    uint32_t& head = heads[ListIndex(bytes)];
    if (head != kNone) {
      const uint32_t span = head;
      std::memcpy(&head, SpanData(span), sizeof head);
      freeBytes -= bytes;
      ++live;
      return span;
    }
    const uint32_t units = bytes / 4;
    if (used + units > kChunkUnits) NextChunk();
    const uint32_t span = static_cast<uint32_t>(next - 1) << 16 | used;
    used += units;
    ++live;
    return span;
  }

  // Spans are cut from the next chunk on, a new one if none is left.
  void NextChunk() {
    if (next == chunks.size()) {
      if (chunks.size() == kMaxChunks) throw std::bad_alloc();
      // The span at a chunk's very end keeps its readable bytes too.
      char* c = static_cast<char*>(std::malloc(kChunkBytes + line_text_pool::kReadable));
      if (!c) throw std::bad_alloc();
      chunks.push_back(c);
      line_text_pool::tables.chunks = chunks.data();
    }
    ++next;
    used = 0;
  }

  // Unused chunks for bytes more of spans, in one block: a paste or a file
  // of a million lines asks for them once, rather than chunk by chunk as the
  // lines come. Beyond the most chunks there can be, Allocate says so.
  void Reserve(size_t bytes) {
    const size_t room = (chunks.size() - next) * kChunkBytes + (kChunkUnits - used) * 4;
    if (bytes <= room) return;
    const size_t more = (bytes - room + kChunkBytes - 1) / kChunkBytes;
    if (chunks.size() + more > kMaxChunks) return;
    // Each chunk's readable bytes beyond its end are the next one's start.
    char* block = static_cast<char*>(std::malloc(more * kChunkBytes + line_text_pool::kReadable));
    if (!block) throw std::bad_alloc();
    for (size_t k = 0; k < more; ++k) chunks.push_back(block + k * kChunkBytes);
    line_text_pool::tables.chunks = chunks.data();
  }

  void Free(uint32_t span, uint32_t bytes) {
    if (span & kLarge) {
      std::free(large[span & ~kLarge]);
      largeFree.push_back(span & ~kLarge);
      return;
    }
    if (--live == 0) return Reset();
    uint32_t& head = heads[ListIndex(bytes)];
    std::memcpy(SpanData(span), &head, sizeof head);
    head = span;
    freeBytes += bytes;
  }

  // Freed spans are handed out again last freed first, which scatters a new
  // document over the old one's spans. Once no line holds a span,
  // as after closing a document or replacing all of it, the next ones are cut
  // in order from the first chunk on, and read back in order.
  void Reset() {
    next = 1;
    used = 0;
    heads.fill(kNone);
    freeBytes = 0;
  }
};

// Never destroyed: lines in static storage may outlive any other static.
// Built before any code runs, so that no write asks whether it is built yet.
union PoolHolder {
  Pool pool;
  constexpr PoolHolder() : pool() {}
  ~PoolHolder() {}
};
constinit PoolHolder holder;

Pool& ThePool() {
  return holder.pool;
}

}  // namespace

LineText& LineText::operator=(const LineText& other) {
  const bool asRead = other.asRead_;
  if (asRead_ != asRead) Changing();  // the same text, but no longer (or again) as read
  assign(other);
  asRead_ = asRead;
  return *this;
}

LineText& LineText::operator=(LineText&& other) noexcept {
  if (this != &other) {
    Changing();
    other.Changing();
    Release();
    span_ = other.span_;
    size_ = other.size_;
    asRead_ = other.asRead_;
    other.size_ = other.asRead_ = 0;
  }
  return *this;
}

void LineText::Release() {
  if (size_) ThePool().Free(span_, SpanBytes(size_));
  size_ = asRead_ = 0;
}

char* LineText::Open(size_t pos, size_t n, size_t count) {
  // The size is read once, and the flags written only with it at the end: a
  // write to the as-read bit just before a read of the same word would wait
  // for that write to land.
  const size_t size = size_;
  if (pos > size) throw std::out_of_range("LineText: position beyond the text");
  Changing();
  n = std::min(n, size - pos);
  const size_t tail = size - pos - n, total = pos + count + tail;
  if (total >= kMaxSize) throw std::length_error("LineText: line too long");
  const auto fresh = static_cast<uint32_t>(total);
  if (fresh == 0) {
    Release();
    return line_text_pool::empty;
  }
  Pool& pool = ThePool();
  if (size && SpanBytes(fresh) == SpanBytes(static_cast<uint32_t>(size))) {
    char* d = SpanData(span_);
    std::memmove(d + pos + count, d + pos + n, tail);
    size_ = fresh;
    asRead_ = 0;
    return d + pos;
  }
  const uint32_t span = pool.Allocate(SpanBytes(fresh));
  char* d = SpanData(span);
  if (size) {
    const char* old = SpanData(span_);
    std::memcpy(d, old, pos);
    std::memcpy(d + pos + count, old + pos + n, tail);
    pool.Free(span_, SpanBytes(static_cast<uint32_t>(size)));
  }
  span_ = span;
  size_ = fresh;
  asRead_ = 0;
  return d + pos;
}

void LineText::Fill(std::string_view s, bool asRead) {
  if (s.size() >= kMaxSize) throw std::length_error("LineText: line too long");
  const auto size = static_cast<uint32_t>(s.size());
  if (size) {
    const uint32_t span = ThePool().Allocate(SpanBytes(size));
    std::memcpy(SpanData(span), s.data(), size);
    span_ = span;
  }
  size_ = size;
  asRead_ = asRead;
}

size_t LineText::FillLines(std::string_view text, scan::Break brk, LineText* first, size_t stride,
                           bool asRead) {
  using scan::Break;
  char* const at = reinterpret_cast<char*>(first);
  switch (brk) {
    case Break::CrLf:
      return FillRun<Break::CrLf>(text, at, stride, asRead);
    case Break::Lf:
      return FillRun<Break::Lf>(text, at, stride, asRead);
    case Break::LfOrCrLf:
      break;
  }
  return FillRun<Break::LfOrCrLf>(text, at, stride, asRead);
}

// The breaks of a stretch of text are found first, sixteen bytes at a time
// and with no branch for the first two in them; then each line takes the
// next span of the chunk spans are cut from, in order. A short line goes
// over as two fixed stores of sixteen bytes, the bytes past it falling in
// room no span holds yet, at most the readable bytes past the chunk's end.
template <scan::Break kBreak>
size_t LineText::FillRun(std::string_view text, char* first, size_t stride, bool asRead) {
  constexpr size_t kStep = 16, kShort = 2 * kStep, kBatch = 256;
  constexpr size_t kBreakSize = scan::BreakSize(kBreak);
  Pool& pool = ThePool();
  const char* const p = text.data();
  const size_t n = text.size();
  char* rec = first;
  const auto next = [&]() -> LineText& {
    auto* t = reinterpret_cast<LineText*>(rec);
    rec += stride;
    return *t;
  };
  if (pool.used == kChunkUnits) pool.NextChunk();
  char* base = pool.chunks[pool.next - 1];
  char* room = base + size_t{pool.used} * 4;  // where the next span starts
  // Kept here while the pass runs: the pool's own fields would be read again
  // after every store of text, which could be a store to them.
  auto chunk = static_cast<uint32_t>(pool.next - 1) << 16;
  size_t live = 0;
  const auto cut = [&] {
    pool.used = static_cast<uint32_t>((room - base) / 4);
    pool.live += live;
    live = 0;
  };
  const auto move = [&] {
    cut();
    pool.NextChunk();
    base = room = pool.chunks[pool.next - 1];
    chunk = static_cast<uint32_t>(pool.next - 1) << 16;
  };
  size_t begin = 0;  // where in text the next line starts
  try {
    size_t at[kBatch + kStep];
    // A short line's stores read up to kShort bytes from its start.
    for (size_t i = 0; i + kStep + kShort + 1 <= n;) {
      size_t found = 0;
      for (; i + kStep + kShort + 1 <= n && found <= kBatch; i += kStep) {
        const unsigned m = scan::BreakMask<scan::kBest, kBreak>(p + i), second = m & (m - 1);
        // A bit above the sixteen keeps the count of trailing zeros defined.
        at[found] = i + static_cast<size_t>(std::countr_zero(m | 1u << kStep));
        at[found + 1] = i + static_cast<size_t>(std::countr_zero(second | 1u << kStep));
        found += (m != 0) + (second != 0);
        for (unsigned more = second & (second - 1); more; more &= more - 1)
          at[found++] = i + static_cast<size_t>(std::countr_zero(more));
      }
      for (size_t k = 0; k < found; ++k) {
        const auto size = static_cast<uint32_t>(scan::LineEnd<kBreak>(p, begin, at[k]) - begin);
        LineText& t = next();
        if (size <= kPooledMax) {
          const uint32_t bytes = SpanBytes(size);
          if (room + std::max<size_t>(bytes, kShort) > base + kChunkBytes) move();
          if (size <= kShort) {
            std::memcpy(room, p + begin, kStep);
            std::memcpy(room + kStep, p + begin + kStep, kStep);
          } else {
            std::memcpy(room, p + begin, size);
          }
          t.span_ = chunk | static_cast<uint32_t>((room - base) / 4);
          live += size != 0;
          room += bytes;
        } else {
          t.Fill(text.substr(begin, size), asRead);  // a block of its own
        }
        t.size_ = size;
        t.asRead_ = asRead;
        begin = at[k] + kBreakSize;
      }
    }
  } catch (...) {
    cut();
    throw;
  }
  cut();
  // The last bytes, line by line, once the pool knows what the pass cut.
  const std::string_view brk = scan::BreakText(kBreak);
  for (size_t end; (end = text.find(brk, begin)) != std::string_view::npos;
       begin = end + brk.size())
    next().Fill(text.substr(begin, scan::LineEnd<kBreak>(p, begin, end) - begin), asRead);
  next().Fill(text.substr(begin), asRead);
  return static_cast<size_t>(rec - first) / stride;
}

// A write that leaves the text as it was (Enter at a line's end, say) keeps
// it as read: only a change makes the line the user's.
LineText& LineText::replace(size_t pos, size_t n, std::string_view s) {
  if (asRead_ && pos <= size_ && std::string_view(*this).substr(pos, n) == s) return *this;
  // Text taken from this line itself would move or be freed under the copy.
  const std::less<const char*> before;
  if (size_ && !s.empty() && !before(s.data(), data()) && before(s.data(), data() + size_))
    return replace(pos, n, std::string(s));
  char* at = Open(pos, n, s.size());
  if (!s.empty()) std::memcpy(at, s.data(), s.size());
  return *this;
}

LineText& LineText::replace(size_t pos, size_t n, size_t count, char c) {
  if (asRead_ && pos <= size_) {
    const std::string_view old = std::string_view(*this).substr(pos, n);
    if (old.size() == count && old.find_first_not_of(c) == std::string_view::npos) return *this;
  }
  char* at = Open(pos, n, count);
  std::memset(at, c, count);
  return *this;
}

void PrintTo(const LineText& t, std::ostream* os) {
  *os << '"' << std::string_view(t) << '"';
}

void LineText::Reserve(size_t bytes) {
  ThePool().Reserve(bytes);
}

size_t LineText::PoolFreeBytes() {
  const Pool& pool = ThePool();
  const size_t unused = pool.chunks.size() - pool.next;
  return pool.freeBytes + (unused * kChunkUnits + kChunkUnits - pool.used) * 4;
}
