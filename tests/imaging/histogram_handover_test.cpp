// Auto levels on an application thread while the streaming thread computes histograms: the level
// range always comes from one whole set of finished histograms. Under ThreadSanitizer this also
// shows that the two threads never touch the same histogram memory unordered.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "context_fixture.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/output_stride.h"

using namespace imaging;  // the room under test

namespace {

constexpr int32_t kSide = 64;
constexpr int kFramesComputed = 2000;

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
  // Before the first histogram the range is the neutral one.
  const std::pair<int, int> valid[] = {{0, 255}, {20, 200}, {60, 150}};

  std::thread streaming([&] {
    for (int i = 0; i < kFramesComputed; ++i)
      ComputeHistograms(context.get(), frames[i % 2].data());
  });
  int torn = 0;
  int reads = 0;
  for (; reads < kFramesComputed; ++reads) {
    AutoLevelRange(context.get());
    uint8_t low[4], high[4];
    GetLevelRange(context.get(), low, high);
    bool found = false;
    for (const auto& [l, h] : valid)
      found = found || (low[kLevelGrey] == l && high[kLevelGrey] == h);
    torn += found ? 0 : 1;
  }
  streaming.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " level ranges";

  // The last histograms computed are the ones auto levels uses in the end.
  AutoLevelRange(context.get());
  uint8_t low[4], high[4];
  GetLevelRange(context.get(), low, high);
  EXPECT_EQ(low[kLevelGrey], 60);
  EXPECT_EQ(high[kLevelGrey], 150);
}

}  // namespace
