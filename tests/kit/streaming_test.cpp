// The streaming path of CSource and CSourceStream through a graph: activation, the worker's
// commands, delivery, the ends of a stream and state sequences.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "kit_fixture.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "test_support/wait_until.h"

namespace kit_test {
namespace {

using host_runtime::ReceiveMode;

// Judges the worker from outside, by the stream's public counters, its thread, its allocator and
// the filter's state.
class StreamingTest : public GraphTest {
 protected:
  // A committed allocator hands out a sample; a decommitted one refuses at once.
  bool AllocatorCommitted() {
    // A pin without an allocator counts as decommitted.
    if (Stream().Allocator() == nullptr) return false;
    IMediaSample* sample = nullptr;
    // Without AM_GBF_NOWAIT the call would block while every buffer is out. With it, an exhausted
    // but committed allocator answers a different error, so only VFW_E_NOT_COMMITTED means
    // decommitted.
    const HRESULT result =
        Stream().Allocator()->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT);
    // A buffer kept here would be missing from the stream.
    if (sample != nullptr) sample->Release();
    return result != VFW_E_NOT_COMMITTED;
  }
  FILTER_STATE SourceState() {
    FILTER_STATE state = State_Running;
    // The result is dropped because a paused test source answers VFW_S_CANT_CUE, a success code
    // that still comes with the state.
    source_->GetState(0, &state);
    return state;
  }
  // The counters run for the life of the stream and no stop resets them, so cycles is the total of
  // activations so far, failed ones included.
  void ExpectWorkerGone(int cycles) {
    EXPECT_FALSE(Stream().ThreadExists());
    EXPECT_EQ(Stream().threadsCreated.load(), cycles);
    EXPECT_EQ(Stream().threadsDestroyed.load(), cycles);
    EXPECT_FALSE(AllocatorCommitted());
  }
};

TEST_F(StreamingTest, RunDeliversFramesInOrderWithTimesAndSyncPoints) {
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(5, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);

  // The worker may deliver more than five samples before the stop takes hold, so whatever arrived
  // is checked.
  const std::vector<host_runtime::ReceivedSample> samples = sink_->Samples();
  ASSERT_GE(samples.size(), 5u);
  for (size_t n = 0; n < samples.size(); ++n) {
    const int frame = static_cast<int>(n);
    EXPECT_EQ(samples[n].timeResult, S_OK);
    // Times follow from the frame number alone: frame 2 runs from 666666 to 999999, where frame 3
    // begins.
    EXPECT_EQ(samples[n].start, frame * kFrameDuration);
    EXPECT_EQ(samples[n].end, (frame + 1) * kFrameDuration);
    EXPECT_TRUE(samples[n].syncPoint);
    EXPECT_EQ(samples[n].actualLength, 128) << "8 x 4 RGB32, the first type offered";
    for (size_t i = 0; i < sizeof samples[n].firstBytes; ++i) {
      // Byte 0 is 31 in frame 1 and 62 in frame 2, so a skipped, repeated or swapped frame shows
      // here.
      EXPECT_EQ(samples[n].firstBytes[i], PatternByte(frame, i)) << "frame " << n;
    }
  }
  EXPECT_EQ(Stream().playsStarted.load(), 1);
  ExpectWorkerGone(1);
  EXPECT_TRUE(graph_->Events().empty());
}

enum class Step { kPause, kRun, kStop };

// The steps run in order, and the whole list is repeated cycles times on one graph.
struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  int cycles;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class StateSequenceTest : public StreamingTest,
                          public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(StateSequenceTest, EveryCycleStartsAndEndsOneWorker) {
  const SequenceCase& c = GetParam();
  BuildConnected();
  for (int cycle = 1; cycle <= c.cycles; ++cycle) {
    for (Step step : c.steps) {
      // Counted before the step, so that frames from earlier steps cannot satisfy the wait below:
      // with 7 samples already there, Run must bring the count to 9.
      const size_t before = sink_->SampleCount();
      switch (step) {
        case Step::kPause:
          ASSERT_EQ(graph_->Pause(), S_OK);
          EXPECT_EQ(SourceState(), State_Paused);
          break;
        case Step::kRun:
          ASSERT_EQ(graph_->Run(), S_OK);
          EXPECT_EQ(SourceState(), State_Running);
          EXPECT_TRUE(sink_->WaitForSamples(before + 2, kPatienceMs)) << "frames flow";
          break;
        case Step::kStop:
          ASSERT_EQ(graph_->Stop(), S_OK);
          EXPECT_EQ(SourceState(), State_Stopped);
          break;
      }
      // Pausing already starts the worker, which then lives through changes between paused and
      // running until a stop.
      EXPECT_EQ(Stream().ThreadExists(), step != Step::kStop);
    }
    // Each cycle adds one start and one end, however often a state was repeated: the second cycle
    // of Repeated must leave both counters at 2.
    ExpectWorkerGone(cycle);
  }
  EXPECT_TRUE(graph_->Events().empty());
  // A stop is not an end of stream, so the sink must not have been told of one.
  EXPECT_EQ(sink_->EndOfStreamCount(), 0);
}

// Repeated asks for each state twice to show that the second request starts or ends no further
// worker. RunPauseRun goes back and forth without a stop, so one worker must serve the whole
// cycle.
INSTANTIATE_TEST_SUITE_P(
    Sequences, StateSequenceTest,
    ::testing::Values(
        SequenceCase{"RunStop", {Step::kRun, Step::kStop}, 3},
        SequenceCase{"PauseStop", {Step::kPause, Step::kStop}, 3},
        SequenceCase{"Repeated",
                     {Step::kPause, Step::kPause, Step::kRun, Step::kRun, Step::kStop, Step::kStop},
                     2},
        SequenceCase{
            "RunPauseRun", {Step::kRun, Step::kPause, Step::kRun, Step::kPause, Step::kStop}, 2}),
    CaseName<SequenceCase>);

// The samples field is what reaches the sink before the end. It equals the frame number at which
// the script acts, since frames count from 0.
struct StreamEndCase {
  const char* name;
  StreamScript script;
  size_t samples;
  bool errorAbort;
};
void PrintTo(const StreamEndCase& c, std::ostream* os) { *os << c.name; }

class StreamEndTest : public StreamingTest, public ::testing::WithParamInterface<StreamEndCase> {};

// Whether FillBuffer fails or answers S_FALSE, the sink gets one end of stream. Only a failure
// also raises EC_ERRORABORT, with the failing HRESULT as its first parameter.
TEST_P(StreamEndTest, FillBufferEndsTheStream) {
  const StreamEndCase& c = GetParam();
  BuildConnected(c.script);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForEndOfStream(kPatienceMs));
  host_runtime::GraphEvent event = {};
  if (c.errorAbort) {
    // Waited for on its own, since the sink seeing the end does not prove that the event has
    // reached the graph.
    ASSERT_TRUE(graph_->WaitForEvent(EC_ERRORABORT, kPatienceMs, &event));
    EXPECT_EQ(event.param1, c.script.fillFailure);
    EXPECT_EQ(event.param2, 0);
  }
  EXPECT_EQ(graph_->Stop(), S_OK);
  // Read after the stop, when no worker is left to add to the count.
  EXPECT_EQ(sink_->SampleCount(), c.samples) << "nothing after the end";
  EXPECT_EQ(sink_->EndOfStreamCount(), 1);
  EXPECT_EQ(graph_->Events().size(), c.errorAbort ? 1u : 0u);
  ExpectWorkerGone(1);
}

StreamScript FailingAt(int frame, HRESULT failure) {
  StreamScript script;
  script.failFillAt = frame;
  script.fillFailure = failure;
  return script;
}
StreamScript EndingAt(int frame) {
  StreamScript script;
  script.endAt = frame;
  return script;
}

// Failing at frame 3 lets frames 0, 1 and 2 through. Failing at frame 0 delivers no sample at all,
// yet the end of stream must still arrive.
INSTANTIATE_TEST_SUITE_P(
    Ends, StreamEndTest,
    ::testing::Values(StreamEndCase{"FailureAbortsWithItsResult", FailingAt(3, E_FAIL), 3, true},
                      StreamEndCase{"OtherFailure", FailingAt(0, E_OUTOFMEMORY), 0, true},
                      StreamEndCase{"FalseIsTheEndOfTheStream", EndingAt(2), 2, false}),
    CaseName<StreamEndCase>);

TEST_F(StreamingTest, FailedActivationLeavesTheFilterStoppedAndTheNextOneWorks) {
  StreamScript script;
  // Only the first OnThreadCreate fails. The stream remembers that it has used up this failure, so
  // the second activation succeeds.
  script.failThreadCreates = 1;
  BuildConnected(script);

  EXPECT_EQ(graph_->Pause(), E_FAIL);
  EXPECT_EQ(SourceState(), State_Stopped);
  // The failed start counts as a full cycle, because OnThreadDestroy runs after a failed
  // OnThreadCreate too, and the allocator must not stay committed.
  ExpectWorkerGone(1);

  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_TRUE(sink_->WaitForSamples(2, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  ExpectWorkerGone(2);
  EXPECT_TRUE(graph_->Events().empty());
}

TEST_F(StreamingTest, StopReturnsWhileTheDownstreamHoldsEverySample) {
  BuildConnected();
  sink_->SetReceiveMode(ReceiveMode::kHold);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(2, kPatienceMs)) << "both buffers handed downstream";
  // At about 1 ms a frame, this leaves time for a third sample if a buffer were free.
  platform::SleepMs(20);
  EXPECT_EQ(sink_->SampleCount(), 2u) << "the worker waits for a buffer";

  // The worker is blocked waiting for a buffer here, so the stop has to wake it. After the graph's
  // stop the sink holds nothing either.
  EXPECT_EQ(graph_->Stop(), S_OK);
  ExpectWorkerGone(1);
  EXPECT_EQ(sink_->HeldCount(), 0u);
  EXPECT_EQ(sink_->EndOfStreamCount(), 0);
  EXPECT_TRUE(graph_->Events().empty());
}

TEST_F(StreamingTest, TheSourceStopsAloneWhileEverySampleIsHeld) {
  BuildConnected();
  sink_->SetReceiveMode(ReceiveMode::kHold);
  // Only the source will be stopped below, so the sink goes on holding both samples and nothing
  // downstream can free the worker.
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(2, kPatienceMs));

  // The worker waits for a buffer the sink keeps; stopping must not wait for the sink.
  platform::Event stopped(platform::EventReset::Manual);
  HRESULT result = E_FAIL;
  // On its own thread, so that a stop that hangs becomes a failed expectation and not a test that
  // never ends.
  std::thread stopper([&] {
    result = source_->Stop();
    stopped.Set();
  });
  const bool returned = platform::WaitOne(stopped, kPatienceMs);
  if (!returned) sink_->ReleaseHeld();  // lets a stuck stop finish, so the test can end
  // Joined before result is read and before the locals that the lambda refers to go away.
  stopper.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(result, S_OK);
  ExpectWorkerGone(1);
  // The samples outlive the source's stop: the allocator is decommitted while the sink still has
  // both.
  EXPECT_EQ(sink_->HeldCount(), 2u);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_F(StreamingTest, HeldSamplesReleasedOnDemandLetDeliveryGoOn) {
  BuildConnected();
  sink_->SetReceiveMode(ReceiveMode::kHold);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(2, kPatienceMs));
  // The mode changes before the release; the other way round, the freed buffer could come back and
  // be held again.
  sink_->SetReceiveMode(ReceiveMode::kAccept);
  sink_->ReleaseHeld(1);
  // One released buffer is enough: it goes round for the third and fourth samples while the other
  // stays held.
  EXPECT_TRUE(sink_->WaitForSamples(4, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_F(StreamingTest, RefusedSampleEndsDeliveryWithoutAStreamError) {
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(2, kPatienceMs));
  sink_->SetReceiveMode(ReceiveMode::kRefuse);
  ASSERT_TRUE(test_support::WaitUntil([&] { return sink_->RefusedCount() > 0; },
                                      std::chrono::milliseconds(kPatienceMs)));
  // Time for several more frames at about 1 ms each, so a worker that went on delivering would be
  // refused again.
  platform::SleepMs(30);
  EXPECT_EQ(sink_->RefusedCount(), 1u) << "delivery ended at the first refusal";
  EXPECT_EQ(sink_->EndOfStreamCount(), 0);
  EXPECT_TRUE(graph_->Events().empty());
  EXPECT_EQ(graph_->Stop(), S_OK);
  ExpectWorkerGone(1);
}

TEST_F(StreamingTest, AnUnconnectedPinIsNeverActivated) {
  Build();
  // With no connected pin there is nothing to stream, but the filter itself must still follow the
  // graph's state.
  EXPECT_EQ(graph_->Run(), S_OK);
  EXPECT_EQ(SourceState(), State_Running);
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(Stream().threadsCreated.load(), 0);
}

TEST_F(StreamingTest, LiveSourceCannotCueWhilePaused) {
  Build();
  FILTER_STATE state = State_Running;
  EXPECT_EQ(source_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
  ASSERT_EQ(graph_->Pause(), S_OK);
  // The answer depends on the state alone, so the pin need not be connected.
  EXPECT_EQ(source_->GetState(0, &state), VFW_S_CANT_CUE);
  EXPECT_EQ(state, State_Paused);
  // The base class refuses the null pointer, and the override passes that failure on before it
  // would read the state.
  EXPECT_EQ(source_->GetState(0, nullptr), E_POINTER);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_F(KitTest, TheWorkerAnswersCommandsInItsOwnOrder) {
  // There is no graph here: the test does the work of activation and sends each command itself.
  // Create gives the one reference that is released at the end.
  TestSource* source = TestSource::Create();
  TestStream& stream = source->Stream();
  ASSERT_TRUE(stream.Create());
  EXPECT_FALSE(stream.Create()) << "one worker at a time";
  // A refused command does not end the worker: it still takes Init after this one, and Stop after
  // the unknown 99.
  EXPECT_EQ(stream.Run(), E_UNEXPECTED) << "nothing before the start";
  EXPECT_EQ(stream.Init(), S_OK);
  EXPECT_EQ(static_cast<HRESULT>(stream.CallWorker(99)), E_NOTIMPL);
  EXPECT_EQ(stream.Stop(), S_OK);
  EXPECT_EQ(stream.Exit(), S_OK);
  stream.Close();
  EXPECT_EQ(stream.threadsDestroyed.load(), 1);
  EXPECT_EQ(stream.Stop(), E_FAIL) << "no worker";
  // Closing again without a worker must do no harm.
  stream.Close();
  source->Release();
}

TEST_F(KitTest, AWorkerThatEndedAnswersNoMoreWithoutHanging) {
  StreamScript script;
  script.failThreadCreates = 1;
  TestSource* source = TestSource::Create(script);
  TestStream& stream = source->Stream();
  ASSERT_TRUE(stream.Create());
  EXPECT_EQ(stream.Init(), E_FAIL);
  // Checked straight after Init returns, before Close, so OnThreadDestroy must have run before the
  // caller got its answer.
  EXPECT_EQ(stream.threadsDestroyed.load(), 1) << "a failed start still cleans up";
  EXPECT_EQ(stream.Exit(), E_FAIL) << "the worker is gone, the caller is not kept waiting";
  stream.Close();
  EXPECT_FALSE(stream.ThreadExists());
  source->Release();
}

// An application that connects the pin to a sink itself, runs or pauses both without a graph, and
// lets everything go without stopping the source: the source stops first, so its worker ends
// through the derived pin's own OnThreadDestroy while every part of the filter still exists.
TEST_F(KitTest, ASourceLetGoWhileActiveEndsItsWorkerThroughTheDerivedPin) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "paused");
    // Kept outside the filter, whose own counters are gone by the time the count is read.
    std::atomic<int> workersEnded{0};
    StreamScript script;
    script.workersEnded = &workersEnded;
    TestSource* source = TestSource::Create(script);
    host_runtime::HostSinkFilter* sink = host_runtime::HostSinkFilter::Create({});
    ASSERT_EQ(source->OutputPin()->Connect(sink->InputPin(), nullptr), S_OK);
    // The sink starts first, so that it is ready when the source's worker delivers its first
    // sample.
    ASSERT_EQ(running ? sink->Run(0) : sink->Pause(), S_OK);
    ASSERT_EQ(running ? source->Run(0) : source->Pause(), S_OK);
    ASSERT_TRUE(sink->WaitForSamples(2, kPatienceMs)) << "the worker delivers";

    // Only the sink's pin is disconnected; the source is told neither to disconnect nor to stop.
    ASSERT_EQ(sink->InputPin()->Disconnect(), S_OK);
    sink->Release();
    // This gives up the test's only reference to the source, so the worker must have ended by the
    // time it returns.
    source->Release();
    EXPECT_EQ(workersEnded.load(), 1);
    EXPECT_EQ(KitLiveObjectCount(), 0);
  }
}

TEST_F(KitTest, EventsNeedAGraph) {
  TestSource* source = TestSource::Create();
  EXPECT_EQ(source->NotifyEvent(EC_COMPLETE, 0, 0), E_NOTIMPL);
  source->Release();
}

}  // namespace
}  // namespace kit_test
