#pragma once
// What a running program printed, as lines: only the last kMaxLines are
// kept, so a program that prints without end costs bounded memory.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace run {

class OutputBuffer {
 public:
  static constexpr size_t kMaxLines = 10000;
  // A line longer than this is broken, so that output without line breaks
  // is bounded too.
  static constexpr size_t kMaxLineLength = 65536;

  // LF or CR LF ends a line; the text after the last break waits in Partial().
  void Append(std::string_view bytes);
  // The waiting text becomes a line of its own (the program ended).
  void Finish();

  // Every line printed has an index that never changes; the kept ones are
  // First() to End() - 1.
  size_t First() const { return first_; }
  size_t End() const { return first_ + lines_.size(); }
  // A line no longer kept is empty.
  const std::string& Line(size_t index) const;
  const std::string& Partial() const { return partial_; }

 private:
  void Push(std::string line);

  std::deque<std::string> lines_;
  size_t first_ = 0;
  std::string partial_;
};

}  // namespace run
