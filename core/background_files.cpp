#include "core/background_files.h"

#include <algorithm>

BackgroundFiles::BackgroundFiles(WriteFn write, RemoveFn remove)
    : write_(std::move(write)), remove_(std::move(remove)), thread_([this] { Run(); }) {}

BackgroundFiles::~BackgroundFiles() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundFiles::Write(const std::string& path, std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    // Only the newest text of a file is worth writing; a removal between
    // keeps its place, so that the order of what reaches the disk holds.
    if (!jobs_.empty() && !jobs_.back().remove && jobs_.back().path == path) jobs_.pop_back();
    jobs_.push_back({path, std::move(bytes), false});
  }
  changed_.notify_all();
}

void BackgroundFiles::Remove(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({path, std::string(), true});
  }
  changed_.notify_all();
}

void BackgroundFiles::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundFiles::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    if (job.remove)
      remove_(job.path);
    else
      write_(job.path, job.bytes);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}
