// How a stream command follows its running graph: it ends, stopped and with one line that says
// why, when the camera goes, when the graph reports an error and when no first frame comes in
// time; it reports the rate between the first and the last frame's arrival, whatever its own
// waits took.
#include "stream_follow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "commands.h"

namespace cli {
namespace {

constexpr uint32_t kFrames = 3;
constexpr uint32_t kShortLimitMs = 50;

// A stream whose frames, camera and graph events a case sets; each wait takes a millisecond.
struct FakeStream {
  explicit FakeStream(uint32_t frames) : wanted(frames), arrivals(frames) {}

  RunningStream Running() {
    return {[this] {
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
              ++waits;
              if (arriveAfterWaits > 0 && waits >= arriveAfterWaits) arrived = wanted;
              if (goneAfterWaits > 0 && waits >= goneAfterWaits) present = false;
              if (arrived >= wanted) return StreamWait::kAllArrived;
              return aborted ? StreamWait::kAborted : StreamWait::kWaiting;
            },
            [this] { return arrived; },
            [this] { stopped = true; },
            [this] { return present; },
            [] { return std::string("exposure 1.0 ms, gain 1.00x"); },
            [] { return device::kTransferFailed; },
            &arrivals};
  }

  const uint32_t wanted;
  ArrivalTimes arrivals;
  uint32_t arrived = 0;
  bool present = true;
  bool aborted = false;
  int waits = 0;
  int arriveAfterWaits = 0;  // 0: never
  int goneAfterWaits = 0;    // 0: never
  bool stopped = false;
};

TEST(FollowStream, AStreamThatCannotGoOnEndsWithOneLineThatSaysWhy) {
  const struct {
    const char* name;
    uint32_t arrived;
    bool aborted;
    int goneAfterWaits;
    uint32_t limitMs;
    const char* said;
  } cases[] = {
      {"no frame in time", 0, false, 0, kShortLimitMs,
       "rq5500: the camera did not deliver a frame within 1 s\n"},
      {"the camera went first", 0, false, 3, 60000,
       "rq5500: the camera was detached before its first frame\n"},
      {"the camera went later", 2, false, 3, 60000,
       "rq5500: the camera was detached after 2 frames\n"},
      {"the graph aborted", 1, true, 0, 60000,
       "rq5500: frame transfer stopped after 1 frames: transfer state 2 (transfer failed)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream stream(kFrames);
    stream.arrived = c.arrived;
    stream.aborted = c.aborted;
    stream.goneAfterWaits = c.goneAfterWaits;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FollowStream(stream.Running(), kFrames, false, "the fake", c.limitMs), kExitFailure);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_TRUE(stream.stopped);
  }
}

// Frames that keep coming after the first frame's time limit are a slow stream, not a silent one.
TEST(FollowStream, TheFirstFramesLimitEndsOnlyAStreamWithoutFrames) {
  FakeStream stream(kFrames);
  stream.arrived = 1;
  stream.arriveAfterWaits = 200;
  EXPECT_EQ(FollowStream(stream.Running(), kFrames, false, "the fake", 1), kExitOk);
}

TEST(FollowStream, TheRateIsThatBetweenTheFirstAndTheLastArrival) {
  constexpr uint32_t kMany = 2001;
  FakeStream stream(kMany);
  const auto start = ArrivalTimes::Clock::now();
  stream.arrivals.Note(0, start);
  stream.arrivals.Note(kMany / 2, start + std::chrono::seconds(1));
  stream.arrivals.Note(kMany - 1, start + std::chrono::seconds(2));
  stream.arrived = kMany;
  testing::internal::CaptureStdout();
  EXPECT_EQ(FollowStream(stream.Running(), kMany, false, "the fake", 60000), kExitOk);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "2001 frames through the fake, 2.00 s from the first to the last (1000.0 frames/s)\n");
}

}  // namespace
}  // namespace cli
