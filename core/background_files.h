#pragma once
// Writes and removals of files done on a thread of their own, one after
// another in the order asked, so that no key waits for the disk. A write
// still waiting when another of the same file is asked for is dropped: only
// the newest text matters.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class BackgroundFiles {
 public:
  using WriteFn = std::function<void(const std::string& path, const std::string& bytes)>;
  using RemoveFn = std::function<void(const std::string& path)>;

  BackgroundFiles(WriteFn write, RemoveFn remove);
  ~BackgroundFiles();  // what was asked for is done first
  BackgroundFiles(const BackgroundFiles&) = delete;
  BackgroundFiles& operator=(const BackgroundFiles&) = delete;

  void Write(const std::string& path, std::string bytes);
  void Remove(const std::string& path);
  void Wait();  // until everything asked for is done

 private:
  struct Job {
    std::string path, bytes;
    bool remove;
  };
  void Run();

  WriteFn write_;
  RemoveFn remove_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;  // last: it starts once everything above is there
};
