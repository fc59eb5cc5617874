#pragma once
// The text of one line, kept in a shared pool rather than a heap block of its
// own: a line costs its characters rounded up to four, plus eight bytes here.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/text_scan.h"

namespace line_text_pool {

// Where the pool's spans lie: chunks cut into spans, and blocks of their own
// for long lines. Kept by the pool as its tables grow, read inline here.
struct Tables {
  char** chunks;
  char** large;
};
extern Tables tables;
constexpr uint32_t kLarge = 1u << 31;
// Bytes that may be read from the start of any text, however short: a short
// line is copied as one fixed-size block rather than through a call.
constexpr size_t kReadable = 64;
extern char empty[kReadable];

// The span a text of n bytes lives in: four-byte steps up to 256, then four
// steps for every doubling, so that a growing line moves rarely.
inline uint32_t SpanBytes(uint32_t n) {
  if (n <= 256) return (n + 3) & ~3u;
  const uint32_t step = 1u << (std::bit_width(n - 1) - 3);
  return (n + step - 1) & ~(step - 1);
}

inline char* SpanData(uint32_t span) {
  if (span & kLarge) return tables.large[span & ~kLarge];
  return tables.chunks[span >> 16] + (span & 0xFFFF) * 4;
}

}  // namespace line_text_pool

class LineText {
 public:
  static constexpr size_t npos = std::string::npos;

  // Told before a text changes, or is emptied by a move: the document's store
  // learns from it which of its lines a command writes. Null while nobody listens.
  static inline void (*Watch)(const LineText*) = nullptr;

  LineText() = default;
  explicit LineText(std::string_view s) { assign(s); }
  // Copies and moves keep the text as read, if it is.
  LineText(const LineText& other) : LineText(std::string_view(other)) { asRead_ = other.asRead_; }
  LineText(LineText&& other) noexcept
      : span_(other.span_), size_(other.size_), asRead_(other.asRead_) {
    other.Changing();
    other.size_ = other.asRead_ = 0;
  }
  LineText& operator=(const LineText& other);
  LineText& operator=(LineText&& other) noexcept;
  LineText& operator=(std::string_view s) { return assign(s); }
  ~LineText() { Release(); }

  size_t size() const { return size_; }
  // True from MarkAsRead, as a file gave the text, until a write changes it.
  bool AsRead() const { return asRead_; }
  void MarkAsRead() { asRead_ = 1; }
  bool empty() const { return size_ == 0; }
  // The room the pool gives the text: its size rounded up to the pool's step.
  size_t capacity() const { return line_text_pool::SpanBytes(size_); }
  const char* data() const {
    return size_ ? line_text_pool::SpanData(span_) : line_text_pool::empty;
  }
  // Characters are only read here: every change goes through replace, so that
  // the watcher hears of it.
  const char& operator[](size_t i) const { return data()[i]; }
  const char& back() const { return data()[size_ - 1]; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size_; }

  // Copies the text to out and returns its end there; up to kCopySlack bytes
  // beyond that end may be written too, so out needs that much more room.
  static constexpr size_t kCopySlack = line_text_pool::kReadable;
  char* CopyTo(char* out) const {
    if (size_ <= kCopySlack)
      std::memcpy(out, data(), kCopySlack);  // a fixed size: a few moves, no call
    else
      std::memcpy(out, data(), size_);
    return out + size_;
  }

  operator std::string_view() const { return {data(), size_}; }
  operator std::string() const { return std::string(data(), size_); }

  LineText& assign(std::string_view s) { return replace(0, size_, s); }
  LineText& assign(size_t n, char c) { return replace(0, size_, n, c); }
  LineText& insert(size_t pos, std::string_view s) { return replace(pos, 0, s); }
  LineText& insert(size_t pos, size_t n, char c) { return replace(pos, 0, n, c); }
  LineText& erase(size_t pos = 0, size_t n = npos) { return replace(pos, n, std::string_view()); }
  LineText& append(std::string_view s) { return replace(size_, 0, s); }
  LineText& operator+=(std::string_view s) { return append(s); }
  LineText& operator+=(char c) { return replace(size_, 0, 1, c); }
  void push_back(char c) { *this += c; }
  void resize(size_t n) { n < size_ ? erase(n) : replace(size_, 0, n - size_, '\0'); }
  void clear() {
    Changing();
    Release();
  }
  // Puts s, or n copies of c, in place of up to n characters from pos.
  LineText& replace(size_t pos, size_t n, std::string_view s);
  LineText& replace(size_t pos, size_t n, size_t count, char c);

  std::string substr(size_t pos, size_t n = npos) const {
    return std::string(std::string_view(*this).substr(pos, n));
  }
  int compare(size_t pos, size_t n, std::string_view s) const {
    return std::string_view(*this).compare(pos, n, s);
  }
  size_t find_first_not_of(char c, size_t pos = 0) const {
    return std::string_view(*this).find_first_not_of(c, pos);
  }

  friend bool operator==(const LineText& a, std::string_view b) { return std::string_view(a) == b; }
  friend void PrintTo(const LineText& t, std::ostream* os);

  // Makes room in the pool for texts of about this many bytes in all, before
  // a bulk of lines is written.
  static void Reserve(size_t bytes);
  // Bytes the pool holds ready for reuse: freed spans and the unused end of
  // its newest chunk. Memory figures leave them out, as they do the heap's
  // own free blocks.
  static size_t PoolFreeBytes();

 private:
  friend class LineStore;
  // Takes s as the text of one that is empty and nobody hears of: a record
  // the store makes as it inserts lines.
  void Fill(std::string_view s, bool asRead);
  // Fills empty texts, that nobody hears of, with the lines of text cut at
  // each break: the first at first, each next one stride bytes on (the texts
  // are members of the store's records). Gives how many, one more than the
  // breaks.
  static size_t FillLines(std::string_view text, scan::Break brk, LineText* first, size_t stride,
                          bool asRead);
  template <scan::Break kBreak>
  static size_t FillRun(std::string_view text, char* first, size_t stride, bool asRead);
  // Replaces n characters from pos by room for count of them, returning
  // where that room starts.
  char* Open(size_t pos, size_t n, size_t count);
  void Release();
  void Changing() const {
    if (Watch) Watch(this);
  }

  uint32_t span_ = 0;       // where the characters lie in the pool; unused while empty
  uint32_t size_ : 31 = 0;  // lines stay below 2^31 bytes
  uint32_t asRead_ : 1 = 0;
};
