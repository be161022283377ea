// The ring's two lists: free buffers go last returned first, filled ones oldest first, and a reset
// puts every buffer back, whatever the lists held.
#include "filter/frame_ring.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FrameRing, FreeBuffersLastReturnedFirstFilledOnesOldestFirst) {
  auto ring = std::make_unique<FrameRing>();  // 4 MB: not on the stack
  FrameBuffer* taken[kRingBufferCount] = {};
  for (int i = 0; i < kRingBufferCount; ++i) {
    taken[i] = ring->TakeFree();
    ASSERT_EQ(ring->IndexOf(taken[i]), i) << "in order at first";
    EXPECT_EQ(taken[i]->next, nullptr) << "a buffer in use is in no list";
  }
  EXPECT_EQ(ring->TakeFree(), nullptr);

  ring->ReturnFree(taken[0]);
  ring->ReturnFree(taken[2]);
  EXPECT_EQ(ring->TakeFree(), taken[2]) << "the buffer just returned is tried again first";
  ring->QueueFilled(taken[2]);
  ring->QueueFilled(taken[1]);
  EXPECT_EQ(ring->TakeFilled(), taken[2]);
  EXPECT_EQ(ring->TakeFilled(), taken[1]);
  EXPECT_EQ(ring->TakeFilled(), nullptr);

  ring->QueueFilled(taken[1]);
  ring->Reset();
  EXPECT_EQ(ring->TakeFilled(), nullptr);
  for (int i = 0; i < kRingBufferCount; ++i) EXPECT_EQ(ring->IndexOf(ring->TakeFree()), i);
}

}  // namespace
