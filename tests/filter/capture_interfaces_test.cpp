// The standard capture interfaces of the filter and its pin in the host graph: every answer of the
// shared tables, and what needs a stream: the frame interval the camera delivers at each chosen
// level, the counts of delivered and dropped frames, the stream-control window, the stream offset,
// and the application's buffer suggestion within its limits.
#include "test_support/capture_interfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "filter_fixture.h"

namespace filter_test {
namespace {

using host_runtime::ReceivedSample;

constexpr LONG kImageBytes = 4080 * 1024;
constexpr REFERENCE_TIME kSevenAndAHalf = 1333333;
constexpr REFERENCE_TIME kFifteen = 666666;
// A short exposure keeps each frame to one frame period.
constexpr unsigned kShortExposureUs = 5000;

// A property bag that holds nothing; the filter must not need it.
struct EmptyBag final : IPropertyBag {
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
  STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
};

class CaptureInterfacesTest : public FilterTest {
 protected:
  IUnknown* FilterObject() { return static_cast<IBaseFilter*>(filter_); }
  IUnknown* PinObject() { return static_cast<IPin*>(filter_->Pin()); }
  IAMVideoControl& VideoControl() { return *filter_; }
  IAMDroppedFrames& Frames() { return Pin(); }

  void ChooseFrameInterval(REFERENCE_TIME interval) {
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(Pin().GetFormat(&type), S_OK);
    reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame = interval;
    EXPECT_EQ(Pin().SetFormat(type), S_OK);
    DeleteMediaType(type);
  }
  void ExposeBriefly() {
    ASSERT_EQ(filter_->SetAutoExposureEnable(0), S_OK);
    ASSERT_EQ(filter_->SetExposureTime(kShortExposureUs), S_OK);
  }
  // Whether the measured frame interval comes within a tenth of expected.
  bool Measures(LONGLONG expected) {
    LONGLONG interval = 0;
    const bool reached = WaitUntil([&] {
      return VideoControl().GetCurrentActualFrameRate(&Pin(), &interval) == S_OK &&
             std::llabs(interval - expected) < expected / 10;
    });
    EXPECT_TRUE(reached) << "measured " << interval;
    return reached;
  }
};

TEST_F(CaptureInterfacesTest, AnUnconnectedFilterAndPinAnswerAsCaptureProgramsExpect) {
  BuildGraph();
  EmptyBag bag;
  capture_interfaces::ExpectEveryAnswerBeforeConnecting(FilterObject(), &Pin(), sink_->InputPin(),
                                                        &bag, 5);
  ASSERT_EQ(Connect(), S_OK);
  capture_interfaces::ExpectSuggestedBuffers(PinObject(), 5, kImageBytes);
  LONGLONG interval = 0;
  EXPECT_EQ(VideoControl().GetCurrentActualFrameRate(&Pin(), &interval), VFW_E_NOT_RUNNING)
      << "connected, stopped";
}

// The paced camera sends a frame each frame period of the level the format chose; the stream
// shows it, and so does the latency. The frames are timed but discarded (stream control), so that
// they cost no processing and the interval is the camera's whatever this machine's speed.
TEST_F(CaptureInterfacesTest, TheStreamDeliversTheChosenFrameRate) {
  Attach(0, true);
  MakeFilter();
  ExposeBriefly();
  ChooseFrameInterval(kSevenAndAHalf);
  BuildConnected();
  ASSERT_EQ(Pin().StopAt(nullptr, FALSE, 0), S_OK);
  ASSERT_EQ(graph_->Run(), S_OK);
  Measures(1329860);
  REFERENCE_TIME latency = 0;
  EXPECT_EQ(Pin().GetLatency(&latency), S_OK);
  EXPECT_EQ(latency, kShortExposureUs * 10 + 1329860);
  EXPECT_EQ(graph_->Stop(), S_OK);
  LONGLONG interval = 0;
  EXPECT_EQ(VideoControl().GetCurrentActualFrameRate(&Pin(), &interval), VFW_E_NOT_RUNNING);

  ChooseFrameInterval(kFifteen);
  ASSERT_EQ(graph_->Run(), S_OK);
  Measures(664930);
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(sink_->SampleCount(), 0u) << "every frame discarded";
}

// A program that sets the format it was offered, unchanged, asks for no frame rate: the level the
// Misc page stored stays.
TEST_F(CaptureInterfacesTest, TheOfferedFormatKeepsTheStoredLevel) {
  WriteFrameRateSetting(places_, 0);
  MakeFilter();
  AM_MEDIA_TYPE* type = nullptr;
  ASSERT_EQ(Pin().GetFormat(&type), S_OK);
  EXPECT_EQ(Pin().SetFormat(type), S_OK);
  DeleteMediaType(type);
  BYTE level = 9;
  EXPECT_EQ(filter_->GetFrameRate(&level), S_OK);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(ReadFrameRateSetting(places_), 0);
}

// The second frame comes torn (a transfer ends it early): the link gives it up. A sample the sink
// refuses ends delivery, and is no dropped frame.
TEST_F(CaptureInterfacesTest, DroppedFramesAreTheTornOnes) {
  const std::shared_ptr<sim::Camera> camera = Attach();
  constexpr uint64_t kThirdTransferOfTheSecondFrame = 7;
  camera->Faults().transferBytes[kThirdTransferOfTheSecondFrame] = 0;
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(5, kPatienceMs));
  sink_->SetReceiveMode(host_runtime::ReceiveMode::kRefuse);
  ASSERT_TRUE(WaitUntil([&] { return sink_->RefusedCount() > 0; }));
  EXPECT_EQ(graph_->Stop(), S_OK);

  LONG count = 0;
  EXPECT_EQ(Frames().GetNumNotDropped(&count), S_OK);
  EXPECT_EQ(count, static_cast<LONG>(sink_->SampleCount()));
  EXPECT_EQ(Frames().GetNumDropped(&count), S_OK);
  EXPECT_EQ(count, 1) << "the torn frame";
  EXPECT_EQ(Frames().GetAverageFrameSize(&count), S_OK);
  EXPECT_EQ(count, kImageBytes);

  // A new stream counts afresh.
  sink_->SetReceiveMode(host_runtime::ReceiveMode::kAccept);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(WaitUntil([&] {
    LONG delivered = 0;
    Frames().GetNumNotDropped(&delivered);
    return delivered >= 3;
  }));
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(Frames().GetNumDropped(&count), S_OK);
  EXPECT_EQ(count, 0);
}

// A graph without a clock: the window is in the stream's own time.
TEST_F(CaptureInterfacesTest, OnlySamplesInsideTheStreamControlWindowAreDelivered) {
  Attach();
  BuildConnected();
  const REFERENCE_TIME start = 2000000;  // 200 ms
  const REFERENCE_TIME stop = 4000000;
  ASSERT_EQ(Pin().StartAt(&start, 11), S_OK);
  ASSERT_EQ(Pin().StopAt(&stop, FALSE, 12), S_OK);
  ASSERT_EQ(graph_->Run(), S_OK);
  host_runtime::GraphEvent stopped = {};
  ASSERT_TRUE(graph_->WaitForEvent(EC_STREAM_CONTROL_STOPPED, kPatienceMs, &stopped));
  EXPECT_EQ(graph_->Stop(), S_OK);

  const std::vector<ReceivedSample> samples = sink_->Samples();
  ASSERT_FALSE(samples.empty()) << "the sample that started the window";
  for (const ReceivedSample& sample : samples) {
    EXPECT_GE(sample.start, start);
    EXPECT_LE(sample.start, stop);
  }
  host_runtime::GraphEvent started = {};
  ASSERT_TRUE(graph_->WaitForEvent(EC_STREAM_CONTROL_STARTED, 0, &started));
  const auto pin = reinterpret_cast<LONG_PTR>(static_cast<IPin*>(&Pin()));
  EXPECT_EQ(started.param1, pin);
  EXPECT_EQ(started.param2, 11);
  EXPECT_EQ(stopped.param1, pin);
  EXPECT_EQ(stopped.param2, 12);
  AM_STREAM_INFO info = {};
  EXPECT_EQ(Pin().GetInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, AM_STREAM_INFO_DISCARDING) << "both took effect";
}

TEST_F(CaptureInterfacesTest, TheStreamOffsetMovesEverySample) {
  Attach();
  BuildConnected();
  constexpr REFERENCE_TIME kOffset = 100000000;
  ASSERT_EQ(Pin().SetStreamOffset(kOffset), S_OK);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(3, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  const std::vector<ReceivedSample> samples = sink_->Samples();
  EXPECT_EQ(samples[0].start, kOffset) << "the stream starts at 0";
  EXPECT_EQ(samples[1].start, samples[0].end) << "still contiguous";
}

struct SuggestionCase {
  const char* name;
  ALLOCATOR_PROPERTIES suggested;
  ALLOCATOR_PROPERTIES granted;  // asked of the allocator in the end
};
void PrintTo(const SuggestionCase& c, std::ostream* os) { *os << c.name; }

class SuggestionTest : public CaptureInterfacesTest,
                       public ::testing::WithParamInterface<SuggestionCase> {};

// The input pin asks for 16-byte alignment and an 8-byte prefix and no count.
TEST_P(SuggestionTest, TheSuggestionCountsWithinItsLimits) {
  Attach();
  host_runtime::SinkOptions options;
  options.statesRequirements = true;
  options.requirements = {0, 0, 16, 8};
  BuildGraph(options);
  ASSERT_EQ(Pin().SuggestAllocatorProperties(&GetParam().suggested), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  ALLOCATOR_PROPERTIES granted = {};
  ASSERT_EQ(Pin().GetAllocatorProperties(&granted), S_OK);
  EXPECT_EQ(granted.cBuffers, GetParam().granted.cBuffers);
  EXPECT_EQ(granted.cbBuffer, GetParam().granted.cbBuffer);
  EXPECT_EQ(granted.cbAlign, GetParam().granted.cbAlign);
  EXPECT_EQ(granted.cbPrefix, GetParam().granted.cbPrefix);
  if (granted.cbBuffer == kImageBytes) return;
  // A larger buffer still carries exactly one frame.
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(1, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(sink_->LastSample().actualLength, kImageBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, SuggestionTest,
    ::testing::Values(
        SuggestionCase{"None", {-1, -1, -1, -1}, {3, kImageBytes, 16, 8}},
        SuggestionCase{"Count", {5, -1, -1, -1}, {5, kImageBytes, 16, 8}},
        SuggestionCase{"TooManyBuffers", {1000, -1, -1, -1}, {16, kImageBytes, 16, 8}},
        SuggestionCase{"NoBuffers", {0, -1, -1, -1}, {3, kImageBytes, 16, 8}},
        SuggestionCase{"ShortBuffers", {-1, 1000, -1, -1}, {3, kImageBytes, 16, 8}},
        SuggestionCase{
            "LargerBuffers", {-1, kImageBytes + 4096, -1, -1}, {3, kImageBytes + 4096, 16, 8}},
        SuggestionCase{"HugeBuffers", {-1, 0x7FFFFFFF, -1, -1}, {3, 2 * kImageBytes, 16, 8}},
        SuggestionCase{"Alignment", {-1, -1, 64, 0}, {3, kImageBytes, 64, 0}},
        SuggestionCase{"AlignmentNotAPowerOfTwo", {-1, -1, 48, -1}, {3, kImageBytes, 16, 8}},
        SuggestionCase{"AlignmentTooLarge", {-1, -1, 8192, 8192}, {3, kImageBytes, 16, 8}}),
    [](const ::testing::TestParamInfo<SuggestionCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace filter_test
