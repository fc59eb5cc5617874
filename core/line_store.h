#pragma once
// The document: one record per line, held in memory only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/line_text.h"

// The coloured runs of a line, in order from its start. A run is held as its
// length and colour against the line's text, so it costs no copy of that
// text: up to six short runs fit in the list itself, more go to one shared
// block that travels with the record. A run whose text is not the line's own
// at that place (a caller may add any text) turns the list into plain copies.
// Packed to four-byte alignment so that a record stays at twenty bytes.
#pragma pack(push, 4)
class RunList {
 public:
  RunList() = default;
  RunList(const RunList& other);
  RunList(RunList&& other) noexcept : w_(other.w_) { other.w_ = 0; }
  RunList& operator=(const RunList& other);
  RunList& operator=(RunList&& other) noexcept;
  ~RunList() { Release(); }

  int32_t Count() const;
  // True while the list holds storage of its own beyond this object.
  bool HasStorage() const { return w_ != 0 && (w_ & kInline) == 0; }
  // Empties the list and releases its storage.
  void Clear();
  // Appends a run; text is the line's text the runs are cut from.
  void Add(std::string_view text, std::string_view part, uint32_t colour);

  // f(run text, colour) for each run in order. Runs kept against the line's
  // text read it from text, so they only make sense for that text.
  template <class F>
  void ForEach(std::string_view text, F&& f) const;

 private:
  struct Block;
  struct Copies;
  static constexpr uint64_t kInline = 1, kCopies = 2;

  void Release();
  uint32_t Length() const;
  void ToCopies(std::string_view text);
  Block* OwnBlock(uint32_t room);
  Copies* OwnCopies();
  // The one way to read runs: text (or copy) and colour, in order.
  void Visit(std::string_view text, void (*f)(void*, std::string_view, uint32_t), void* ctx) const;

  uint64_t w_ = 0;
};
#pragma pack(pop)

template <class F>
void RunList::ForEach(std::string_view text, F&& f) const {
  using Fn = std::remove_reference_t<F>;
  Visit(
      text,
      [](void* ctx, std::string_view part, uint32_t colour) {
        (*static_cast<Fn*>(ctx))(part, colour);
      },
      const_cast<void*>(static_cast<const void*>(&f)));
}

struct LineRec {
  LineText Text;       // the line, without line break
  RunList Runs;        // coloured runs, from the start of the line
  int16_t Parsed = 0;  // -1: runs built from the current Text
  int16_t Mark = 0;    // 1: the line is marked
};
// A million-line document costs twenty bytes a line beside its text.
static_assert(sizeof(LineRec) == 20);

// Hears of every change to a store's lines while it listens: a line's text
// about to be written, lines about to be inserted or erased, or the whole
// document replaced. Indices are those of the moment.
class LineWatcher {
 public:
  virtual void Writing(int32_t Y) = 0;
  virtual void Inserting(int32_t Y, int32_t n) = 0;
  virtual void Erasing(int32_t Y, int32_t n) = 0;
  virtual void Replacing() = 0;

 protected:
  ~LineWatcher() = default;
};

// A long loop over a text tells its progress this often, in bytes.
inline constexpr size_t kProgressStep = size_t{4} << 20;

// The records in one array with a gap at the last place of change, so that
// typing Enter or joining lines anywhere moves only the records between that
// place and the last one, not every later line. Used like a vector.
class LineStore {
  template <class Store, class Rec>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = LineRec;
    using difference_type = std::ptrdiff_t;
    using pointer = Rec*;
    using reference = Rec&;
    Iter() = default;
    Iter(Store* s, size_t i) : s_(s), i_(i) {}
    template <class S2, class R2>
    Iter(const Iter<S2, R2>& o) : s_(o.s_), i_(o.i_) {}
    Rec& operator*() const { return (*s_)[i_]; }
    Rec* operator->() const { return &(*s_)[i_]; }
    Rec& operator[](difference_type n) const { return (*s_)[i_ + n]; }
    Iter& operator++() { return ++i_, *this; }
    Iter operator++(int) { return Iter(s_, i_++); }
    Iter& operator--() { return --i_, *this; }
    Iter operator--(int) { return Iter(s_, i_--); }
    Iter& operator+=(difference_type n) { return i_ += n, *this; }
    Iter& operator-=(difference_type n) { return i_ -= n, *this; }
    friend Iter operator+(Iter a, difference_type n) { return a += n; }
    friend Iter operator+(difference_type n, Iter a) { return a += n; }
    friend Iter operator-(Iter a, difference_type n) { return a -= n; }
    template <class S2, class R2>
    difference_type operator-(const Iter<S2, R2>& o) const {
      return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
    }
    template <class S2, class R2>
    bool operator==(const Iter<S2, R2>& o) const {
      return i_ == o.i_;
    }
    template <class S2, class R2>
    auto operator<=>(const Iter<S2, R2>& o) const {
      return i_ <=> o.i_;
    }

   private:
    template <class S2, class R2>
    friend class Iter;
    friend class LineStore;
    Store* s_ = nullptr;
    size_t i_ = 0;
  };

 public:
  using value_type = LineRec;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = LineRec&;
  using const_reference = const LineRec&;
  using iterator = Iter<LineStore, LineRec>;
  using const_iterator = Iter<const LineStore, const LineRec>;

  LineRec& operator[](size_t i) { return recs_[i < gap_ ? i : i + gapLen_]; }
  const LineRec& operator[](size_t i) const { return recs_[i < gap_ ? i : i + gapLen_]; }
  LineRec& at(size_t i);
  const LineRec& at(size_t i) const;
  LineRec& back() { return (*this)[size() - 1]; }
  const LineRec& back() const { return (*this)[size() - 1]; }

  size_t size() const { return recs_.size() - gapLen_; }
  bool empty() const { return size() == 0; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void clear();
  void assign(size_t n, const LineRec& value);
  void resize(size_t n);
  void push_back(const LineRec& value) { insert(end(), value); }
  void push_back(LineRec&& value) { insert(end(), std::move(value)); }
  LineRec& emplace_back() { return *insert(end(), LineRec{}); }
  iterator insert(const_iterator pos, const LineRec& value) { return insert(pos, 1, value); }
  iterator insert(const_iterator pos, LineRec&& value);
  iterator insert(const_iterator pos, size_t n, const LineRec& value);
  // The lines of text, which has brk between lines, put in at pos as new
  // records in one pass: the watcher hears of one insert of them all, and
  // nothing of the writing of their texts, which is part of it. With asRead
  // each line is marked as its file has it. progress hears the part of text
  // done now and then.
  iterator InsertLines(const_iterator pos, std::string_view text, bool asRead = false,
                       const std::function<void(double)>& progress = {},
                       scan::Break brk = scan::Break::CrLf);
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last);

  // One watcher at a time, over one store; null stops listening.
  void Watch(LineWatcher* w);
  // While one lives, writes to the texts go unreported: the tidying, which
  // reports its own changes, makes one.
  class Unwatched {
   public:
    Unwatched();
    ~Unwatched();
    Unwatched(const Unwatched&) = delete;
    Unwatched& operator=(const Unwatched&) = delete;
  };

 private:
  static void TextChanging(const LineText* t);
  // Moves records on its own; those moves are no writes.
  class Busy;

  // Moves the gap to index i and makes it at least n records wide.
  void OpenGap(size_t i, size_t n);

  std::vector<LineRec> recs_;  // the records, the gap's slots being empty ones
  size_t gap_ = 0, gapLen_ = 0;
  LineWatcher* watcher_ = nullptr;
  static inline LineStore* watched_ = nullptr;
  static inline int mute_ = 0;
};

namespace modSTR {

extern LineStore Lines;

int32_t LineCount();
int32_t PartCount(int32_t Y);
void ClearParts(int32_t Y);
void AddPart(int32_t Y, std::string_view Part, uint32_t Color);
void InsertLine(int32_t Y);
void DeleteLine(int32_t Y);

// The runs of line Y as texts and their colours as decimal text, each run's
// text being a copy of its characters.
std::vector<std::string> Parts(int32_t Y);
std::vector<std::string> PartColors(int32_t Y);

}  // namespace modSTR
