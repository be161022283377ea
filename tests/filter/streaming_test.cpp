// The filter streaming through the host graph from simulated cameras: delivered frames and their
// times, pausing without restarting the camera, stopping during a frame read, a camera missing at
// the first start, a transfer failure, a downstream that keeps every sample, and a filter let go
// while it runs or is paused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "filter_fixture.h"
#include "test_support/hang_guard.h"

namespace filter_test {
namespace {

using host_runtime::ReceivedSample;
using host_runtime::ReceiveMode;

// 4080 is 1360 pixels of three bytes. It is a multiple of four, so the rows need no padding.
constexpr LONG kImageBytes = 4080 * 1024;
// Longer than the acquisition thread's look at a paused graph, so that what it does shows.
constexpr int kSettleMs = 500;

class StreamingTest : public FilterTest {
 protected:
  // The flag goes on to FilterTest. The default lets TEST_F construct the fixture without
  // arguments.
  explicit StreamingTest(bool manualTime = false) : FilterTest(manualTime) {}

  int32_t GoodFrames() { return filter_->Engine()->ReadStatistics().goodFrames; }
  static size_t StreamStarts(const sim::Camera& camera) {
    size_t starts = 0;
    for (const sim::LoggedRequest& request : camera.VendorRequestLog(device::kRequestStreamMode)) {
      starts += request.vendor.value == device::kStreamStart ? 1 : 0;
    }
    return starts;
  }
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs)); }
  // Waits until neither the camera's frame count nor the sink's sample count moves for kSettleMs;
  // false when they keep moving for kPatienceMs.
  bool BecomesQuiet() {
    return WaitUntil([&] {
      const int32_t frames = GoodFrames();
      const size_t samples = sink_->SampleCount();
      Settle();
      return GoodFrames() == frames && sink_->SampleCount() == samples;
    });
  }
};

// The same fixture with time that moves only when a test advances clock_, so sample times can be
// compared exactly.
class ManualTimeStreamingTest : public StreamingTest {
 protected:
  ManualTimeStreamingTest() : StreamingTest(true) {}
};

TEST_F(ManualTimeStreamingTest, FramesComeWithContiguousTimesFromTheStart) {
  Attach();
  BuildConnected();
  // The index of the sample whose delivery is delayed. The delay shows in the length of the next
  // one, sample 3.
  constexpr size_t kGapAfter = 2;
  // Atomic because the handler runs on the streaming thread.
  std::atomic<size_t> delivered{0};
  // A 20-second wait downstream, on the streaming thread after the sample was stamped.
  sink_->SetSampleHandler([&](IMediaSample*) {
    // The old value is compared, so this is true once, for the third sample. 20000 ms then pass
    // before the next stamp.
    if (delivered++ == kGapAfter) clock_.Advance(20000);
  });
  ASSERT_EQ(graph_->Run(), S_OK);
  // Five samples: three up to the gap, the one that spans it and one more, so continuity is
  // checked after it as well.
  ASSERT_TRUE(sink_->WaitForSamples(kGapAfter + 3, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);

  const std::vector<ReceivedSample> samples = sink_->Samples();
  // Fatal, because the indexing below needs these entries.
  ASSERT_GE(samples.size(), kGapAfter + 3);
  EXPECT_EQ(samples[0].start, 0) << "from the activation";
  for (size_t n = 0; n < samples.size(); ++n) {
    EXPECT_EQ(samples[n].timeResult, S_OK);
    EXPECT_TRUE(samples[n].syncPoint);
    EXPECT_EQ(samples[n].actualLength, kImageBytes);
    EXPECT_EQ(samples[n].end % kSampleUnitsPerMs, 0) << "whole milliseconds";
    if (n > 0) {
      EXPECT_EQ(samples[n].start, samples[n - 1].end) << "contiguous at " << n;
    }
    // Grey output: every pixel's three bytes are equal.
    EXPECT_EQ(samples[n].firstBytes[0], samples[n].firstBytes[1]);
    EXPECT_EQ(samples[n].firstBytes[0], samples[n].firstBytes[2]);
  }
  const ReceivedSample& afterGap = samples[kGapAfter + 1];
  // 15 s x 1000 ms x 10000 units = 150000000.
  EXPECT_EQ(afterGap.end - afterGap.start, 150000000) << "a 20 s wait counts as 15 s";
  EXPECT_TRUE(graph_->Events().empty());
  EXPECT_EQ(sink_->EndOfStreamCount(), 0);
}

TEST_F(StreamingTest, PauseStopsCaptureAndRunResumesItWithoutRestartingTheCamera) {
  const std::shared_ptr<sim::Camera> camera = Attach();
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(3, kPatienceMs));

  ASSERT_EQ(graph_->Pause(), S_OK);
  FILTER_STATE state = State_Running;
  EXPECT_EQ(filter_->GetState(0, &state), VFW_S_CANT_CUE) << "a live source cannot cue";
  EXPECT_EQ(state, State_Paused);
  // The frame read in progress ends and the queued frames go downstream; then nothing more.
  EXPECT_TRUE(BecomesQuiet()) << "capture or delivery goes on while paused";
  const size_t samplesPausedAt = sink_->SampleCount();

  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_TRUE(sink_->WaitForSamples(samplesPausedAt + 3, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestAnnounceLink).size(), 1u) << "opened once";
  EXPECT_EQ(StreamStarts(*camera), 2u) << "at the engine's start and the delivery loop's";
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
  EXPECT_EQ(filter_->GetState(0, nullptr), E_POINTER);
}

TEST_F(StreamingTest, StopDuringAFrameReadDoesNotWaitForItsTimeOut) {
  const std::shared_ptr<sim::Camera> camera = Attach();
  // Silent for ten minutes, far longer than a frame read waits, so a quick stop cannot be
  // explained by data arriving.
  camera->Faults().silentUntilMs = platform::CurrentClock().NowMs() + 600000;
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  // Without this wait, Stop could come before a read was under way and the test would show
  // nothing.
  ASSERT_TRUE(WaitUntil([&] { return camera->PendingReads() > 0; }));

  // Real time, since the length of the wait itself is under test. The limit of 30 s leaves room
  // for a slow machine and is still well under the 61 s.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(graph_->Stop(), S_OK);
  const auto took = std::chrono::steady_clock::now() - start;
  // A frame read gives up on its own after 61 s.
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_EQ(camera->PendingReads(), 0u);
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
  EXPECT_EQ(sink_->SampleCount(), 0u);
  EXPECT_EQ(sink_->EndOfStreamCount(), 0) << "a stop is no end of the stream";
  EXPECT_TRUE(graph_->Events().empty());
}

TEST_F(StreamingTest, WithoutACameraTheGraphStaysStoppedUntilOneIsAttached) {
  BuildConnected();
  EXPECT_EQ(graph_->Run(), E_FAIL);
  EXPECT_EQ(FilterState(), State_Stopped);
  // A worker left behind by the failed start would get in the way of the second Run, which uses
  // the same graph without rebuilding it.
  EXPECT_FALSE(Pin().ThreadExists()) << "the next activation starts a new worker";

  Attach();
  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_TRUE(sink_->WaitForSamples(2, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_TRUE(graph_->Events().empty());
}

TEST_F(StreamingTest, ATransferFailureEndsTheStreamWithAnErrorAndTheNextRunStartsAfresh) {
  // Two frames take ten reads and three take fifteen, so 12 falls inside the third frame.
  const std::shared_ptr<sim::Camera> camera = Attach();
  // In the third frame: five reads make a frame.
  camera->Faults().readCompletionErrors[12] = platform::kErrorGenFailure;
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  host_runtime::GraphEvent event = {};
  ASSERT_TRUE(graph_->WaitForEvent(EC_ERRORABORT, kPatienceMs, &event));
  EXPECT_EQ(event.param1, E_FAIL);
  EXPECT_EQ(event.param2, 0);
  ASSERT_TRUE(sink_->WaitForEndOfStream(kPatienceMs));
  // Checked before Stop is called, so it is the failure that closed the handles.
  EXPECT_EQ(bus_.OpenHandleCount(), 0u) << "the engine stopped with the stream";
  // An upper limit only, since the test does not demand that both good frames were delivered
  // before the end.
  EXPECT_LE(sink_->SampleCount(), 2u) << "two frames came before the failure";
  EXPECT_EQ(filter_->Engine()->GetTransferState(), device::kDeviceFailure);
  EXPECT_EQ(graph_->Stop(), S_OK);

  // Taken after the stop, when no more samples arrive, so the wait below counts only the new run.
  const size_t before = sink_->SampleCount();
  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_TRUE(sink_->WaitForSamples(before + 2, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  // Events and end-of-stream counts add up over both runs: the one of each comes from the failure,
  // and the second run adds none.
  EXPECT_EQ(graph_->Events().size(), 1u);
  EXPECT_EQ(sink_->EndOfStreamCount(), 1);
}

TEST_F(StreamingTest, ADownstreamThatKeepsItsSamplesStopsCaptureWhenTheRingIsFull) {
  Attach();
  BuildConnected();
  // Set before Run, so that the first sample is held as well.
  sink_->SetReceiveMode(ReceiveMode::kHold);
  ASSERT_EQ(graph_->Run(), S_OK);
  // Three samples held downstream, and three frames waiting in the ring.
  ASSERT_TRUE(sink_->WaitForSamples(3, kPatienceMs));
  ASSERT_TRUE(WaitUntil([&] { return GoodFrames() == 6; }));
  // Reaching 6 is not enough. After a further wait the count must still be 6, which shows that
  // capture has stopped and is not merely slow.
  Settle();
  EXPECT_EQ(GoodFrames(), 6) << "capture waits for a free buffer";
  EXPECT_EQ(sink_->SampleCount(), 3u);

  // One release moves the whole chain by one: the fourth sample goes downstream, its place in the
  // ring comes free, and the seventh frame is captured.
  sink_->ReleaseHeld(1);
  EXPECT_TRUE(sink_->WaitForSamples(4, kPatienceMs));
  EXPECT_TRUE(WaitUntil([&] { return GoodFrames() == 7; })) << "one buffer came free";
  Settle();
  EXPECT_EQ(GoodFrames(), 7);
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_TRUE(graph_->Events().empty());
}

// An application that connects the pin to a sink itself, runs or pauses both without a graph and
// lets everything go without stopping the filter: the filter's threads end and the camera closes
// before the filter goes, whatever each thread was doing.
class ReleasedUnstoppedTest : public StreamingTest,
                              public ::testing::WithParamInterface<FILTER_STATE> {};

TEST_P(ReleasedUnstoppedTest, TheFilterEndsItsThreadsAndClosesTheCameraBeforeItGoes) {
  const bool running = GetParam() == State_Running;
  const std::shared_ptr<sim::Camera> camera = Attach();
  MakeFilter();
  sink_ = host_runtime::HostSinkFilter::Create({});
  ASSERT_EQ(Pin().Connect(sink_->InputPin(), nullptr), S_OK);
  ASSERT_EQ(running ? sink_->Run(0) : sink_->Pause(), S_OK);
  ASSERT_EQ(running ? filter_->Run(0) : filter_->Pause(), S_OK);
  // The delivery loop has begun; while running, frames flow.
  ASSERT_TRUE(WaitUntil([&] { return StreamStarts(*camera) == 2; }));
  if (running) {
    ASSERT_TRUE(sink_->WaitForSamples(3, kPatienceMs));
  }

  // The sink lets go of the pin (in any state), and the application of both filters.
  ASSERT_EQ(sink_->InputPin()->Disconnect(), S_OK);
  {
    const test_support::HangGuard guard("letting go of the active filter",
                                        std::chrono::milliseconds(kPatienceMs));
    sink_->Release();
    sink_ = nullptr;
    filter_->Release();
    filter_ = nullptr;
  }
  EXPECT_EQ(KitLiveObjectCount(), 0);
  EXPECT_EQ(bus_.OpenHandleCount(), 0u) << "the camera was closed";
}

INSTANTIATE_TEST_SUITE_P(States, ReleasedUnstoppedTest,
                         ::testing::Values(State_Running, State_Paused),
                         [](const ::testing::TestParamInfo<FILTER_STATE>& param) {
                           return param.param == State_Running ? "Running" : "Paused";
                         });

}  // namespace
}  // namespace filter_test
