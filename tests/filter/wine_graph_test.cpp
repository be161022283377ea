// The capture filter in the system's filter graph, made with new and reading a simulated camera in
// this process: connected by the graph to its Sample Grabber, which has no allocator of its own,
// with and without a Null Renderer behind it; and steered while it streams by a client that finds
// the filter and its pin in the graph, as an application does.
#include <memory>
#include <vector>

#include "filter_fixture.h"
#include "rq5500/rq5500_interfaces.h"
#include "test_support/histogram_recorder.h"
#include "test_support/wine_grabber.h"

namespace filter_test {
namespace {

using wine_graph::GrabbedSample;

constexpr LONG kImageBytes = 4080 * 1024;
constexpr size_t kFrames = 3;

class WineGraphTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    Attach();
    MakeFilter();
    ASSERT_EQ(graph_->Build(filter_), S_OK);
    ASSERT_EQ(graph_->graph->Connect(filter_->Pin(), graph_->grabberIn), S_OK);
  }
  void TearDown() override {
    graph_.reset();  // stops the graph and lets the filters go
    FilterTest::TearDown();
  }

  void ExpectContiguousFrames() {
    ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
    const std::vector<GrabbedSample> samples = graph_->callback.Samples();
    EXPECT_EQ(samples[0].start, 0);
    for (size_t n = 0; n < kFrames; ++n) {
      EXPECT_EQ(samples[n].timeResult, S_OK);
      EXPECT_EQ(samples[n].length, kImageBytes);
      if (n > 0) {
        EXPECT_EQ(samples[n].start, samples[n - 1].end) << n;
      }
    }
  }

  std::unique_ptr<wine_graph::GrabberGraph> graph_ = std::make_unique<wine_graph::GrabberGraph>();
};

TEST_F(WineGraphTest, StreamsIntoTheGrabberAndNullRenderer) {
  ASSERT_EQ(graph_->AddRenderer(), S_OK);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << "S_FALSE while it settles";
  ExpectContiguousFrames();
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_FALSE(Pin().ThreadExists());
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

TEST_F(WineGraphTest, StreamsIntoTheGrabberAloneAndCannotCueWhilePaused) {
  OAFilterState state = State_Stopped;
  EXPECT_EQ(graph_->PauseAndSettle(state), VFW_S_CANT_CUE);
  EXPECT_EQ(state, State_Paused);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectContiguousFrames();
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

// A client of the graph: the filter by the name it was added with, the pin as the grabber's peer.
class WineGraphClientTest : public WineGraphTest {
 protected:
  void SetUp() override {
    WineGraphTest::SetUp();
    ASSERT_EQ(client_.Find(*graph_), S_OK);
  }
  void TearDown() override {
    client_.Release();
    WineGraphTest::TearDown();
  }
  template <typename Interface>
  Interface* From(IUnknown* object, REFIID iid) {
    Interface* answered = client_.Query<Interface>(object, iid);
    EXPECT_NE(answered, nullptr);
    return answered;
  }
  double SettledMean() {
    const double mean = graph_->callback.SettledMean(kPatienceMs);
    EXPECT_GE(mean, 0) << "the stream stopped";
    return mean;
  }
  bool BrighterThan(double floor) { return graph_->callback.BrighterThan(floor, kPatienceMs); }

  wine_graph::GraphClient client_;
};

// Brighter by this much in grey levels shows the change took effect.
constexpr double kBrighter = 10;

TEST_F(WineGraphClientTest, SteersTheStreamThroughTheFilterAndItsPin) {
  IVexlo* filterSide = From<IVexlo>(client_.filter, IID_IVexlo);
  IVexlo* pinSide = From<IVexlo>(client_.pin, IID_IVexlo);
  IAMVideoProcAmp* pinProcAmp = From<IAMVideoProcAmp>(client_.pin, IID_IAMVideoProcAmp);
  ASSERT_TRUE(filterSide != nullptr && pinSide != nullptr && pinProcAmp != nullptr);
  void* instance = nullptr;
  EXPECT_EQ(client_.pin->QueryInterface(IID_IVexloInstance, &instance), E_NOINTERFACE);

  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ASSERT_TRUE(graph_->callback.WaitFor(1, kPatienceMs));
  ASSERT_EQ(filterSide->SetAutoExposureEnable(0), S_OK);
  ASSERT_EQ(filterSide->SetExposureTime(5000), S_OK);
  ASSERT_EQ(pinSide->SetExposureGain(100), S_OK);
  const double dim = SettledMean();
  ASSERT_EQ(filterSide->SetExposureTime(20000), S_OK);
  EXPECT_TRUE(BrighterThan(dim + kBrighter)) << "a longer exposure, from " << dim;
  const double exposed = SettledMean();
  ASSERT_EQ(pinProcAmp->Set(VideoProcAmp_Gain, 300, VideoProcAmp_Flags_Manual), S_OK);
  EXPECT_TRUE(BrighterThan(exposed + kBrighter)) << "Video ProcAmp's gain, from " << exposed;

  HistogramRecord histograms;
  ASSERT_EQ(pinSide->RequestHistogram(&RecordHistograms, &histograms), S_OK);
  ASSERT_TRUE(WaitUntil([&] { return histograms.calls.load() > 0; }));
  const std::thread::id streamingThread = graph_->callback.Samples().back().thread;
  SettledMean();
  EXPECT_EQ(histograms.calls.load(), 1);
  EXPECT_EQ(histograms.thread.load(), streamingThread);
  for (const double sum : histograms.sums) EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

}  // namespace
}  // namespace filter_test
