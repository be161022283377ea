// The kit against the real run time, with no module: the test source, made with new, in the
// system's filter graph, connected as the graph connects to the system's Sample Grabber and Null
// Renderer, and directly to the grabber alone (a graph without a renderer, where a live source
// must answer that it cannot cue while paused).
#include <memory>
#include <vector>

#include "kit_fixture.h"
#include "platform/clock.h"
#include "test_support/wine_grabber.h"

namespace kit_test {
namespace {

using wine_graph::GrabbedSample;
using wine_graph::kSettleMs;

class WineGraphTest : public KitTest {
 protected:
  void SetUp() override {
    source_ = TestSource::Create();
    ASSERT_EQ(graph_->Build(source_), S_OK);
  }

  void TearDown() override {
    graph_.reset();  // stops the graph and lets the filters go
    source_->Release();
    KitTest::TearDown();
  }

  void ExpectFramesOfTheSource(size_t count) {
    ASSERT_TRUE(graph_->callback.WaitFor(count, kPatienceMs));
    const std::vector<GrabbedSample> samples = graph_->callback.Samples();
    for (size_t n = 0; n < count; ++n) {
      const int frame = static_cast<int>(n);
      EXPECT_EQ(samples[n].timeResult, S_OK);
      EXPECT_EQ(samples[n].start, frame * kFrameDuration);
      EXPECT_EQ(samples[n].end, (frame + 1) * kFrameDuration);
      EXPECT_EQ(samples[n].length, 96) << "8 x 4 RGB24";
      EXPECT_EQ(samples[n].first, PatternByte(frame, 0));
    }
  }

  std::unique_ptr<wine_graph::GrabberGraph> graph_ = std::make_unique<wine_graph::GrabberGraph>();
  TestSource* source_ = nullptr;
};

TEST_F(WineGraphTest, StreamsIntoTheGrabberAndNullRenderer) {
  ASSERT_EQ(graph_->graph->Connect(source_->OutputPin(), graph_->grabberIn), S_OK);
  ASSERT_EQ(graph_->AddRenderer(), S_OK);
  EXPECT_EQ(source_->Stream().CurrentMediaType().subtype, MEDIASUBTYPE_RGB24);

  ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << "S_FALSE while it settles";
  ExpectFramesOfTheSource(5);
  OAFilterState state = State_Stopped;
  EXPECT_EQ(graph_->control->GetState(kSettleMs, &state), S_OK);
  EXPECT_EQ(state, State_Running);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_FALSE(source_->Stream().ThreadExists());
  EXPECT_EQ(source_->Stream().threadsDestroyed.load(), 1);
}

TEST_F(WineGraphTest, StreamsIntoTheGrabberAloneOnceItKnowsTheSourceCannotCue) {
  ASSERT_EQ(graph_->graph->Connect(source_->OutputPin(), graph_->grabberIn), S_OK);

  const HRESULT paused = graph_->control->Pause();
  EXPECT_TRUE(paused == S_OK || paused == S_FALSE);
  OAFilterState state = State_Stopped;
  const uint32_t before = platform::TickCount();
  EXPECT_EQ(graph_->control->GetState(kSettleMs, &state), VFW_S_CANT_CUE);
  EXPECT_LT(platform::TickCount() - before, static_cast<uint32_t>(kSettleMs));
  EXPECT_EQ(state, State_Paused);

  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectFramesOfTheSource(5);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(source_->Stream().threadsDestroyed.load(), 1);
}

}  // namespace
}  // namespace kit_test
