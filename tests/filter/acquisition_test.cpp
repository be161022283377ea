// The acquisition thread and the ring, driven as the pin drives them but from the test's thread:
// three frames fill the ring in capture order and then capture waits, a frame read without a
// frame tries the same buffer again, a returned buffer is filled next, and activations nest.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "filter_fixture.h"

namespace filter_test {
namespace {

// Time to see that nothing more happens: several frame reads of the unpaced camera.
constexpr int kQuietMs = 200;

class AcquisitionTest : public FilterTest {
 protected:
  EngineStatistics Statistics() { return filter_->Engine()->ReadStatistics(); }
  bool WaitForFrames(int32_t frames) {
    return WaitUntil([&] { return Statistics().goodFrames >= frames; });
  }
};

struct RingCase {
  const char* name;
  bool firstReadMisses;  // the first frame read ends without a frame
};
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class RingTest : public AcquisitionTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, ThreeFramesInCaptureOrderThenCaptureWaits) {
  const std::shared_ptr<sim::Camera> camera = Attach();
  if (GetParam().firstReadMisses) {
    camera->Faults().readCompletionErrors[0] = platform::kErrorOperationAborted;
  }
  COrtu& filter = MakeFilter();
  ASSERT_TRUE(filter.StartAcquisition());
  ASSERT_TRUE(WaitForFrames(kRingBufferCount));
  std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
  const int32_t missed = GetParam().firstReadMisses ? 1 : 0;
  EXPECT_EQ(Statistics().goodFrames, kRingBufferCount) << "no frame is dropped or overwritten";
  EXPECT_EQ(Statistics().captureCalls, kRingBufferCount + missed);

  // The buffer of a missed read was tried again, so the first frame is in the first buffer.
  FrameBuffer* filled[kRingBufferCount] = {};
  for (int i = 0; i < kRingBufferCount; ++i) {
    filled[i] = filter.TakeReadyBuffer();
    EXPECT_EQ(filter.Ring().IndexOf(filled[i]), i) << "oldest first";
  }
  EXPECT_EQ(filter.TakeReadyBuffer(), nullptr);

  filter.ReturnFreeBuffer(filled[1]);
  FrameBuffer* refilled = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (refilled = filter.TakeReadyBuffer()) != nullptr; }))
      << "a returned buffer wakes the capture";
  EXPECT_EQ(refilled, filled[1]);
  EXPECT_EQ(Statistics().goodFrames, kRingBufferCount + 1);
  filter.StopAcquisition();
  EXPECT_EQ(bus_.OpenHandleCount(), 0u) << "the engine stopped";
}

INSTANTIATE_TEST_SUITE_P(Ring, RingTest,
                         ::testing::Values(RingCase{"EveryReadAFrame", false},
                                           RingCase{"FirstReadWithoutAFrame", true}),
                         [](const ::testing::TestParamInfo<RingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(AcquisitionTest, NestedActivationsOnlyCount) {
  const std::shared_ptr<sim::Camera> camera = Attach();
  COrtu& filter = MakeFilter();
  ASSERT_TRUE(filter.StartAcquisition());
  ASSERT_TRUE(filter.StartAcquisition());
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestAnnounceLink).size(), 1u) << "opened once";
  filter.StopAcquisition();
  EXPECT_EQ(bus_.OpenHandleCount(), 1u) << "still streaming";
  ASSERT_TRUE(WaitForFrames(1));
  filter.StopAcquisition();
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestAnnounceLink).size(), 1u);
}

TEST_F(AcquisitionTest, AFailedStartCanBeUndoneAndRetried) {
  COrtu& filter = MakeFilter();
  EXPECT_FALSE(filter.StartAcquisition()) << "no camera";
  filter.StopAcquisition();
  Attach();
  ASSERT_TRUE(filter.StartAcquisition());
  EXPECT_TRUE(WaitForFrames(1));
  filter.StopAcquisition();
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace filter_test
