#pragma once
// Waiting in real time, for tests, until a condition that another thread brings about holds.

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

// How often the condition is looked at while it does not hold.
constexpr std::chrono::milliseconds kPollInterval{2};

// True once done() holds; false when it still does not after patience.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace test_support
