/*
 * Checks how one capture call turns device reads into a frame and what it reports when they go
 * wrong. The fixture attaches a camera, opens the link and starts the stream; a test then scripts
 * faults by transfer or read index, calls Capture and compares the result, the resync flag, the
 * transfer state or the picture. A frame is four data reads and a fifth for the empty transfer, so
 * index 4 is the empty one of the first frame. Waits are measured on the manual clock, which the
 * tests also move forward themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link_fixture.h"
#include "platform/event.h"

namespace device {
namespace {

class FrameTest : public LinkTest {
 protected:
  FrameTest() : frame_(kRawFrameBytes), expected_(kRawFrameBytes) {
    // The order matters: the link needs an attached camera to open, and an open device to stream
    // from.
    camera_ = Attach(0);
    link_ = OpenedLink();
    link_->StartStream();
  }
  int Capture() { return link_->CaptureRaw(frame_.data(), stop_, resynced_); }
  void SilenceUntil(uint64_t ms) {
    camera_->ChangeFaults([ms](sim::FaultScript& f) { f.silentUntilMs = ms; });
  }
  // The read with this index, counted from the camera's attachment, ends aborted.
  void AbortRead(uint64_t index) {
    camera_->ChangeFaults([index](sim::FaultScript& f) { f.readCompletionErrors[index] = 995; });
  }
  bool FrameIsTheCamerasPicture() {
    camera_->RenderFrame(expected_.data());
    return frame_ == expected_;
  }

  std::shared_ptr<Camera> camera_;
  std::unique_ptr<CdtusbRq5500> link_;
  platform::Event stop_{platform::EventReset::Manual};
  std::vector<uint8_t> frame_;
  std::vector<uint8_t> expected_;
  // Starts at a value no expectation uses, so a capture that never sets it is noticed.
  int resynced_ = -1;
};

TEST_F(FrameTest, WholeFrameArrivesInOrder) {
  EXPECT_EQ(Capture(), kFrameRead);
  EXPECT_EQ(resynced_, 0);
  EXPECT_EQ(link_->GetTransferState(), kFramesFlowing);
  EXPECT_TRUE(FrameIsTheCamerasPicture());
  EXPECT_EQ(camera_->ReadsStarted(), 5u) << "four reads, and the fifth for the empty transfer";
  EXPECT_EQ(camera_->PendingReads(), 0u);
  EXPECT_EQ(Capture(), kFrameRead);
  EXPECT_EQ(camera_->PendingReads(), 0u);
}

struct FaultCase {
  const char* name;
  std::function<void(sim::FaultScript&)> fault;
  int result;
  int resynced;
  TransferState state;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FrameFaultTest : public FrameTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FrameFaultTest, ResultResyncAndState) {
  const FaultCase& c = GetParam();
  camera_->ChangeFaults(c.fault);
  // The script itself decides about skipping. Transfers have to be above kTransferBytes to count,
  // so the case with a full-sized fifth transfer still runs on either bus.
  for (const auto& transfer : camera_->Faults().transferBytes) {
    if (transfer.second > kTransferBytes && !bus_->ReportsLongTransfers()) {
      GTEST_SKIP() << "a kernel driver never reports more bytes than a read asked for";
    }
  }
  EXPECT_EQ(Capture(), c.result);
  EXPECT_EQ(resynced_, c.resynced);
  EXPECT_EQ(link_->GetTransferState(), c.state);
  EXPECT_EQ(camera_->PendingReads(), 0u) << "no read is left in flight";
  if (c.result == kFrameRead) {
    EXPECT_TRUE(FrameIsTheCamerasPicture());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FrameFaultTest,
    ::testing::Values(
        FaultCase{"EarlyEmptyTransfer", [](sim::FaultScript& f) { f.transferBytes[2] = 0; },
                  kFrameRead, 1, kFramesFlowing},
        // The camera carries on with its frame after a short or long transfer, so the
        // resynchronised frame meets the empty transfer early: a second mismatch.
        FaultCase{"ShortTransfer", [](sim::FaultScript& f) { f.transferBytes[1] = 1000; }, kNoFrame,
                  1, kFramesFlowing},
        FaultCase{"LongTransferIsNotCopied",
                  [](sim::FaultScript& f) { f.transferBytes[0] = kTransferBytes * 3; }, kNoFrame, 1,
                  kFramesFlowing},
        FaultCase{"FifthTransferNotEmpty",
                  [](sim::FaultScript& f) { f.transferBytes[4] = kTransferBytes; }, kFrameRead, 1,
                  kFramesFlowing},
        FaultCase{"SecondMismatchInOneCall",
                  [](sim::FaultScript& f) {
                    // Transfer 4 should have been empty and uses up the one resync of the call;
                    // transfer 6, in the data that follows, is short, so the call ends without a
                    // frame.
                    f.transferBytes[4] = kTransferBytes;
                    f.transferBytes[6] = 1000;
                  },
                  kNoFrame, 1, kFramesFlowing},
        FaultCase{"StartGeneralFailure", [](sim::FaultScript& f) { f.readStartErrors[0] = 31; },
                  kFrameFailed, 0, kDeviceFailure},
        FaultCase{"StartAborted", [](sim::FaultScript& f) { f.readStartErrors[2] = 995; }, kNoFrame,
                  0, kFramesFlowing},
        FaultCase{"StartOtherError", [](sim::FaultScript& f) { f.readStartErrors[4] = 5; },
                  kFrameFailed, 0, kTransferFailed},
        FaultCase{"CompletionGeneralFailure",
                  [](sim::FaultScript& f) { f.readCompletionErrors[1] = 31; }, kFrameFailed, 0,
                  kDeviceFailure},
        FaultCase{"CompletionAborted", [](sim::FaultScript& f) { f.readCompletionErrors[0] = 995; },
                  kNoFrame, 0, kFramesFlowing},
        FaultCase{"CompletionOtherError",
                  [](sim::FaultScript& f) { f.readCompletionErrors[3] = 1167; }, kFrameFailed, 0,
                  kTransferFailed},
        FaultCase{"UnpluggedWhileStreaming",
                  [](sim::FaultScript& f) { f.detachAfterTransfers = 2; }, kFrameFailed, 0,
                  kDeviceFailure}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(FrameTest, SilentCameraIsRestartedOnceThenFails) {
  // 200000 ms is more than three times the 61000 ms the first call waits, so the camera is still
  // silent in the second call.
  SilenceUntil(clock_.NowMs() + 200000);
  // Drops the requests of the stream's start, so the counts below belong to the captures alone.
  camera_->ClearRequestLog();
  const uint64_t start = clock_.NowMs();
  EXPECT_EQ(Capture(), kNoFrame);
  EXPECT_EQ(clock_.NowMs() - start, 61000u);
  EXPECT_EQ(camera_->VendorRequestLog(0x0E).size(), 1u);
  size_t aborts = 0;
  for (const auto& r : camera_->RequestLog()) aborts += r.code == kIoctlAbortPipe;
  EXPECT_EQ(aborts, 1u);
  EXPECT_EQ(camera_->PendingReads(), 0u);

  // The first call left the stall armed, so this one fails instead of restarting the camera again.
  EXPECT_EQ(Capture(), kFrameFailed);
  EXPECT_EQ(link_->GetTransferState(), kTransferFailed);
  EXPECT_EQ(camera_->VendorRequestLog(0x0E).size(), 1u) << "no second restart";
}

TEST_F(FrameTest, DataAfterARestartClearsTheStall) {
  // The first call gives up after 61000 ms, with 500 ms of silence left; the second waits those
  // out and gets its frame.
  SilenceUntil(clock_.NowMs() + 61500);
  EXPECT_EQ(Capture(), kNoFrame);
  EXPECT_EQ(Capture(), kFrameRead);
  // 70000 ms again outlasts one call. With the stall still armed the result would be kFrameFailed.
  SilenceUntil(clock_.NowMs() + 70000);
  EXPECT_EQ(Capture(), kNoFrame) << "a frame in between disarmed the stall";
}

TEST_F(FrameTest, StopWhileAReadIsPendingCancelsEverything) {
  SilenceUntil(clock_.NowMs() + 100000);
  ASSERT_EQ(Capture(), kNoFrame);  // arms the stall; the state stays as it was
  const TransferState before = link_->GetTransferState();
  // Of the 100000 ms of silence 39000 are left after the first call, so a read is still waiting
  // when the stop comes at 5000 ms.
  clock_.At(clock_.NowMs() + 5000, [this] { stop_.Set(); });
  const uint64_t start = clock_.NowMs();
  EXPECT_EQ(Capture(), kFrameStopped);
  EXPECT_EQ(clock_.NowMs() - start, 5000u);
  EXPECT_EQ(camera_->PendingReads(), 0u);
  EXPECT_EQ(link_->GetTransferState(), before);
}

TEST_F(FrameTest, NoWholeFrameForMoreThanTwentySeconds) {
  ASSERT_EQ(Capture(), kFrameRead);
  const uint64_t lastFrame = clock_.NowMs();
  EXPECT_EQ(link_->ReferenceTick(), static_cast<uint32_t>(lastFrame));
  // Empty calls within 20 s of the last frame's call are plain misses.
  AbortRead(camera_->ReadsStarted());
  clock_.Advance(20000);
  EXPECT_EQ(Capture(), kNoFrame);
  EXPECT_EQ(link_->LastReadTick(), static_cast<uint32_t>(lastFrame + 20000));
  AbortRead(camera_->ReadsStarted());
  // The limit is exclusive: 20000 ms after the last frame was still a miss, 20001 ms is a failure.
  clock_.Advance(1);
  EXPECT_EQ(Capture(), kFrameFailed);
  EXPECT_EQ(link_->GetTransferState(), kNoWholeFrame);
  // A frame puts the state back.
  EXPECT_EQ(Capture(), kFrameRead);
  EXPECT_EQ(link_->GetTransferState(), kFramesFlowing);
}

TEST_F(FrameTest, NoFrameEverCountsFromTheFirstEmptyCall) {
  AbortRead(0);
  EXPECT_EQ(Capture(), kNoFrame);
  // With no frame to count from, the first empty call sets the reference, and 20001 ms later the
  // next empty call fails.
  const uint32_t first = link_->ReferenceTick();
  EXPECT_NE(first, 0u);
  AbortRead(camera_->ReadsStarted());
  clock_.Advance(20001);
  EXPECT_EQ(Capture(), kFrameFailed);
  EXPECT_EQ(link_->GetTransferState(), kNoWholeFrame);
}

TEST_F(FrameTest, ReadFrameOnAClosedDeviceFails) {
  link_->Close();
  EXPECT_EQ(Capture(), kFrameFailed);
}

}  // namespace
}  // namespace device
