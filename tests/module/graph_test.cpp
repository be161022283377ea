// The filter of the registered test module, made by the system device enumerator, in the system's
// filter graph: built by the capture graph builder into the Sample Grabber and Null Renderer, and
// connected directly to the grabber alone. The samples, their times and their picture, in each of
// the pin's formats; pause and run; many starts; the camera going away or failing mid-stream; no
// camera at all.
#include <vector>

#include "graph_fixture.h"
#include "module_fixture.h"

namespace module_test {
namespace {

constexpr int kRunStopCycles = 100;

class GraphTest : public GraphTestOn<ModuleTest> {
 protected:
  // Once auto exposure has settled, a sample is the camera's own rendering of its raw frame as
  // grey RGB24, row for row (the camera's first row is the picture's bottom row). The camera has no
  // defective pixels, which the filter would repair.
  void ExpectTheSimulatorsPicture() {
    graph_->callback.KeepLastFrame();
    std::vector<uint8_t> raw(simulated_camera::kRawFrameBytes);
    bool same = false;
    WaitUntil([&] {
      const std::vector<BYTE> frame = graph_->callback.LastFrame();
      if (frame.size() != static_cast<size_t>(kImageBytes)) return false;
      if (Cameras(simulated_camera::kRenderFrame, 0, 0, raw.data(),
                  static_cast<uint32_t>(raw.size())) != 0) {
        return false;
      }
      same = true;
      for (size_t pixel = 0; same && pixel < raw.size(); ++pixel) {
        same = frame[3 * pixel] == raw[pixel] && frame[3 * pixel + 1] == raw[pixel] &&
               frame[3 * pixel + 2] == raw[pixel];
      }
      return same;
    });
    EXPECT_TRUE(same) << "no sample showed the simulated camera's picture";
  }
};

TEST_F(GraphTest, TheCaptureGraphBuildersGraphStreamsTheSimulatorsPicture) {
  ASSERT_EQ(Cameras(simulated_camera::kAttachFlawless, 0), 0);
  RenderThroughTheCaptureGraphBuilder();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << "S_FALSE while it settles";
  ExpectFramesOfTheFormat();
  ExpectTheSimulatorsPicture();
  EXPECT_EQ(GraphState(), State_Running);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(Cameras(simulated_camera::kCountOpenHandles, 0), 0) << "the camera was closed";
}

TEST_F(GraphTest, ADirectConnectionStreamsOnceItKnowsTheSourceCannotCueWhilePaused) {
  ASSERT_EQ(Cameras(simulated_camera::kAttachFlawless, 0), 0);
  ConnectDirectly();
  OAFilterState state = State_Stopped;
  EXPECT_EQ(graph_->PauseAndSettle(state), VFW_S_CANT_CUE);
  EXPECT_EQ(state, State_Paused);

  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectFramesOfTheFormat();
  ExpectTheSimulatorsPicture();

  // Paused again, and running again: the stream goes on.
  EXPECT_EQ(graph_->PauseAndSettle(state), VFW_S_CANT_CUE);
  const size_t pausedAt = graph_->callback.Samples().size();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  EXPECT_TRUE(graph_->callback.WaitFor(pausedAt + kFrames, kPatienceMs));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(GraphTest, EachFormatStreamsTheRgb24Picture) {
  ASSERT_EQ(Cameras(simulated_camera::kAttachFlawless, 0), 0);
  ExpectEachFormatToCarryTheRgb24Picture();
}

TEST_F(GraphTest, AHundredRunsAndStopsLeaveTheCameraClosedAndTheStreamWorking) {
  ConnectDirectly();
  for (int cycle = 0; cycle < kRunStopCycles; ++cycle) {
    ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << cycle;
    ASSERT_EQ(graph_->control->Stop(), S_OK) << cycle;
  }
  EXPECT_EQ(Cameras(simulated_camera::kCountOpenHandles, 0), 0);
  const size_t before = graph_->callback.Samples().size();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  EXPECT_TRUE(graph_->callback.WaitFor(before + kFrames, kPatienceMs));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(GraphTest, ACameraUnpluggedMidStreamEndsTheStreamWithAnAbort) {
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
  ASSERT_EQ(Cameras(simulated_camera::kDetach, 0), 0);
  EXPECT_TRUE(WaitForEvent(EC_ERRORABORT));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(GraphTest, AFailingFrameReadEndsTheStreamWithAnAbortAndTheNextRunStreams) {
  // In the third frame: five reads make a frame.
  ASSERT_EQ(Cameras(simulated_camera::kAttachWithFailingRead, 0, 12), 0);
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  LONG_PTR result = 0;
  EXPECT_TRUE(WaitForEvent(EC_ERRORABORT, &result));
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(graph_->control->Stop(), S_OK);

  const size_t before = graph_->callback.Samples().size();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  EXPECT_TRUE(graph_->callback.WaitFor(before + kFrames, kPatienceMs));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(GraphTest, WithoutACameraTheGraphFailsToRunAndStaysStopped) {
  ASSERT_EQ(Cameras(simulated_camera::kDetach, 0), 0);
  ConnectDirectly();
  EXPECT_TRUE(FAILED(graph_->control->Run()));
  EXPECT_EQ(GraphState(), State_Stopped);
  FILTER_STATE state = State_Running;
  EXPECT_EQ(filter_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
  EXPECT_TRUE(graph_->callback.Samples().empty());
  // Wine's graph leaves the filters that it paused before ours failed in that state (Windows
  // stops them) and then cannot take them out of the graph: stop the grabber for it.
  EXPECT_EQ(graph_->grabberFilter->Stop(), S_OK);
}

}  // namespace
}  // namespace module_test
