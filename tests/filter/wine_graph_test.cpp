// The capture filter in the system's filter graph, made with new and reading a simulated camera in
// this process: connected by the graph to its Sample Grabber, which has no allocator of its own,
// with and without a Null Renderer behind it.
#include <memory>
#include <vector>

#include "filter_fixture.h"
#include "wine_grabber.h"

namespace filter_test {
namespace {

using wine_graph::GrabbedSample;
using wine_graph::kSettleMs;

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
  const HRESULT paused = graph_->control->Pause();
  EXPECT_TRUE(paused == S_OK || paused == S_FALSE);
  OAFilterState state = State_Stopped;
  EXPECT_EQ(graph_->control->GetState(kSettleMs, &state), VFW_S_CANT_CUE);
  EXPECT_EQ(state, State_Paused);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectContiguousFrames();
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace filter_test
