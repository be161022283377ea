#pragma once
// Racing a thread's rounds against other threads for as long as a race test needs: a fixed number
// of rounds says nothing on one or two cores, where the other threads may get no time slice
// during all of them.

#include <chrono>
#include <functional>

namespace test_support {

// Long enough for the other threads of a race to get their time slices on one loaded core; a
// passing race on a machine of several cores never runs this long.
constexpr std::chrono::seconds kRacePatience{30};

// Runs round() at least leastRounds times, so that the race is tried at length even when seen()
// holds early, and then on until seen() holds or patience has passed. True once seen() held.
inline bool RaceUntilSeen(const std::function<void()>& round, const std::function<bool()>& seen,
                          int leastRounds, std::chrono::milliseconds patience = kRacePatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (int rounds = 0;; ++rounds) {
    round();
    const bool done = seen();
    if (rounds + 1 >= leastRounds && done) return true;
    if (std::chrono::steady_clock::now() > deadline) return done;
  }
}

}  // namespace test_support
