#pragma once
// Kills a process at random moments while it writes a file, to see what a
// crash leaves behind. The child only writes: it runs no event loop.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace kill_harness {

// times runs: each forks a child that calls write(round) for round 0, 1, 2...
// until it is killed after a random wait of up to maxWait; then look() is
// asked about what it left.
inline void KillWhileWriting(int times, std::chrono::microseconds maxWait,
                             const std::function<void(int round)>& write,
                             const std::function<void()>& look) {
  std::mt19937 random(12345);
  for (int i = 0; i < times; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int round = 0;; ++round) write(round);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int64_t>(0, maxWait.count())(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    look();
  }
}

}  // namespace kill_harness
