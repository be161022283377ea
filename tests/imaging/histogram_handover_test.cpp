// Auto levels on an application thread while the streaming thread computes histograms, until the
// reads met both of the frames it alternates: the level range always comes from one whole set of
// finished histograms. Under ThreadSanitizer this also shows that the two threads never touch the
// same histogram memory unordered.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "context_fixture.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/output_stride.h"
#include "test_support/race_until_seen.h"

using namespace imaging;  // the room under test

namespace {

constexpr int32_t kSide = 64;
// Reads that always run, so the race is tried at length even when both ranges are read early.
constexpr int kLeastReads = 2000;

// A BGR24 frame whose left half has one grey value and whose right half another; its histograms
// put half the pixels in each bin, so auto levels picks exactly that range.
std::vector<uint8_t> TwoLevelFrame(uint8_t left, uint8_t right) {
  const size_t stride = OutputStride(kSide);
  std::vector<uint8_t> frame(stride * kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const uint8_t value = x < kSide / 2 ? left : right;
      for (int channel = 0; channel < 3; ++channel) frame[y * stride + x * 3 + channel] = value;
    }
  }
  return frame;
}

using HistogramHandOver = ContextTest;

TEST_F(HistogramHandOver, AutoLevelsSeesOnlyWholeHistograms) {
  ContextPtr context = Create(kSide, kSide);
  ASSERT_TRUE(context);
  const std::vector<uint8_t> frames[2] = {TwoLevelFrame(20, 200), TwoLevelFrame(60, 150)};
  const std::pair<int, int> ranges[2] = {{20, 200}, {60, 150}};
  // Before the first histogram the range is the neutral one.
  const std::pair<int, int> neutral = {0, 255};

  std::atomic<bool> computing{true};
  std::thread streaming([&] {
    for (int i = 0; computing.load(); ++i) ComputeHistograms(context.get(), frames[i % 2].data());
  });
  // Reads go on until both frames' ranges were read while the other thread went on computing.
  int torn = 0;
  int reads = 0;
  bool seen[2] = {false, false};
  test_support::RaceUntilSeen(
      [&] {
        AutoLevelRange(context.get());
        uint8_t low[4], high[4];
        GetLevelRange(context.get(), low, high);
        const std::pair<int, int> range = {low[kLevelGrey], high[kLevelGrey]};
        ++reads;
        for (int f = 0; f < 2; ++f) seen[f] = seen[f] || range == ranges[f];
        torn += range == ranges[0] || range == ranges[1] || range == neutral ? 0 : 1;
      },
      [&] { return seen[0] && seen[1]; }, kLeastReads);
  computing = false;
  streaming.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " level ranges";
  EXPECT_TRUE(seen[0] && seen[1]) << "the reads never met both frames' histograms";

  // The last histograms computed are the ones auto levels uses in the end.
  ComputeHistograms(context.get(), frames[1].data());
  AutoLevelRange(context.get());
  uint8_t low[4], high[4];
  GetLevelRange(context.get(), low, high);
  EXPECT_EQ(low[kLevelGrey], 60);
  EXPECT_EQ(high[kLevelGrey], 150);
}

}  // namespace
