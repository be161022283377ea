// The filter of the registered test module, made by the system device enumerator, in the system's
// filter graph: built by the capture graph builder into the Sample Grabber and Null Renderer, and
// connected directly to the grabber alone. The samples, their times and their picture; pause and
// run; many starts; the camera going away or failing mid-stream; no camera at all.
#include <memory>
#include <vector>

#include "module_fixture.h"

namespace module_test {
namespace {

using wine_graph::GrabbedSample;
using wine_graph::kSettleMs;

constexpr size_t kFrames = 5;
constexpr int kRunStopCycles = 100;
constexpr DWORD kEventPollMs = 50;

class GraphTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    filter_ = CaptureDevice();
    ASSERT_NE(filter_, nullptr);
    UseThePlainPicture();
    ASSERT_EQ(graph_->Build(filter_), S_OK);
  }
  // The module keeps its settings in the prefix's user registry, where other programs (the
  // rq5500 program's stream) leave theirs: none of them may change these samples.
  void UseThePlainPicture() {
    IVexlo* camera = nullptr;
    ASSERT_EQ(filter_->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera)), S_OK);
    BYTE lows[4] = {0, 0, 0, 0};
    BYTE highs[4] = {255, 255, 255, 255};
    EXPECT_EQ(camera->SetLevelRange(lows, highs), S_OK);
    EXPECT_EQ(camera->SetVignettingEnable(0), S_OK);
    EXPECT_EQ(camera->SetShowAERect(0), S_OK);
    EXPECT_EQ(camera->SetHFlip(0), S_OK);
    EXPECT_EQ(camera->SetVFlip(0), S_OK);
    EXPECT_EQ(camera->SetAutoExposureEnable(1), S_OK);
    camera->Release();
  }
  void TearDown() override {
    graph_.reset();  // stops the graph and lets the filters go
    wine_graph::Release(filter_);
    ModuleTest::TearDown();
  }

  void ConnectDirectly() {
    IPin* out = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(graph_->graph->Connect(out, graph_->grabberIn), S_OK);
    out->Release();
  }
  // As capture programs build their graphs.
  void RenderThroughTheCaptureGraphBuilder() {
    ICaptureGraphBuilder2* builder = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICaptureGraphBuilder2, reinterpret_cast<void**>(&builder)),
              S_OK);
    ASSERT_EQ(builder->SetFiltergraph(graph_->graph), S_OK);
    ASSERT_EQ(CoCreateInstance(wine_graph::kNullRenderer, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IBaseFilter, reinterpret_cast<void**>(&graph_->renderer)),
              S_OK);
    ASSERT_EQ(graph_->graph->AddFilter(graph_->renderer, L"Renderer"), S_OK);
    EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, filter_,
                                    graph_->grabberFilter, graph_->renderer),
              S_OK);
    builder->Release();
  }

  OAFilterState GraphState() {
    OAFilterState state = -1;
    graph_->control->GetState(kSettleMs, &state);
    return state;
  }
  // The first event of that code within kPatienceMs, through the graph's event interface, as an
  // application reads it: it waits on the event handle and takes what is queued without waiting.
  // (GetEvent's own time-out cannot be relied on: Wine's ends at once when the queue runs empty.)
  bool WaitForEvent(long wanted, LONG_PTR* param1 = nullptr) {
    IMediaEvent* events = nullptr;
    if (FAILED(graph_->graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)))) {
      return false;
    }
    OAEVENT handle = 0;
    bool found = false;
    if (SUCCEEDED(events->GetEventHandle(&handle))) {
      found = WaitUntil([&] {
        long code = 0;
        LONG_PTR first = 0;
        LONG_PTR second = 0;
        while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
          const bool match = code == wanted;
          if (match && param1 != nullptr) *param1 = first;
          events->FreeEventParams(code, first, second);
          if (match) return true;
        }
        WaitForSingleObject(reinterpret_cast<HANDLE>(handle), kEventPollMs);
        return false;
      });
    }
    events->Release();
    return found;
  }

  // RGB24 of the full frame, bottom row first, each sample the frame's size and its times
  // contiguous from the first.
  void ExpectFramesOfTheFormat() {
    AM_MEDIA_TYPE type = {};
    ASSERT_EQ(graph_->grabber->GetConnectedMediaType(&type), S_OK);
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_RGB24);
    ASSERT_EQ(type.formattype, FORMAT_VideoInfo);
    const BITMAPINFOHEADER& header = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    EXPECT_EQ(header.biWidth, 1360);
    EXPECT_EQ(header.biHeight, kFrameHeight) << "positive: bottom-up";
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biSizeImage, static_cast<DWORD>(kImageBytes));
    CoTaskMemFree(type.pbFormat);
    if (type.pUnk != nullptr) type.pUnk->Release();

    ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
    const std::vector<GrabbedSample> samples = graph_->callback.Samples();
    for (size_t n = 0; n < kFrames; ++n) {
      EXPECT_EQ(samples[n].timeResult, S_OK);
      EXPECT_EQ(samples[n].length, kImageBytes);
      if (n > 0) {
        EXPECT_EQ(samples[n].start, samples[n - 1].end) << "contiguous at " << n;
      }
      // Durations are whole milliseconds of wall time: an unpaced camera may deliver two frames
      // within one.
      EXPECT_GE(samples[n].end, samples[n].start);
    }
  }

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

  std::unique_ptr<wine_graph::GrabberGraph> graph_ = std::make_unique<wine_graph::GrabberGraph>();
  IBaseFilter* filter_ = nullptr;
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
