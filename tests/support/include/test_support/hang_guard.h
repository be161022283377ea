#pragma once
// Ends a test program with a message when a scope of a test is not left in time: a call that
// hangs (a thread joined that never ends) then fails at once, instead of holding the whole run
// until the test driver's time-out.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace test_support {

class HangGuard {
 public:
  HangGuard(const char* what, std::chrono::milliseconds patience)
      : watcher_([this, what, patience] {
          std::unique_lock<std::mutex> lock(lock_);
          if (leftSignal_.wait_for(lock, patience, [this] { return left_; })) return;
          std::fprintf(stderr, "%s did not end within %lld ms\n", what,
                       static_cast<long long>(patience.count()));
          std::fflush(stderr);
          std::_Exit(EXIT_FAILURE);
        }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      left_ = true;
    }
    leftSignal_.notify_all();
    watcher_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex lock_;
  std::condition_variable leftSignal_;
  bool left_ = false;
  std::thread watcher_;  // last, so that it starts once the rest is made
};

}  // namespace test_support
