/*
 * Cuts a byte stream into lines and drops the oldest ones once the limit is passed.
 */
#include "runner/run_output.h"

namespace run {

void OutputBuffer::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    partial_.append(bytes.substr(0, lf));
    if (lf == std::string_view::npos) break;
    // The CR may have come in an earlier call, so it is looked for in the joined text, not in the
    // new bytes.
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    Push(std::move(partial_));
    partial_.clear();
    bytes.remove_prefix(lf + 1);
  }
  while (partial_.size() > kMaxLineLength) {
    Push(partial_.substr(0, kMaxLineLength));
    partial_.erase(0, kMaxLineLength);
  }
}

void OutputBuffer::Finish() {
  if (partial_.empty()) return;
  Push(std::move(partial_));
  partial_.clear();
}

const std::string& OutputBuffer::Line(size_t index) const {
  static const std::string none;
  return index >= first_ && index < End() ? lines_[index - first_] : none;
}

void OutputBuffer::Push(std::string line) {
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) {
    lines_.pop_front();
    ++first_;
  }
}

}  // namespace run
