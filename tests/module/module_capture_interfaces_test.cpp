// The standard capture interfaces of the registered test module's filter, made by the system
// device enumerator, in the system's filter graph: every answer as capture programs meet them; the
// camera control and the video control steering the stream (a longer exposure brightens the
// picture, a flip moves it); and the capture graph builder's ControlStream choosing the samples
// that pass, by the graph's clock.
#include <chrono>
#include <vector>

#include "graph_fixture.h"
#include "module_fixture.h"

namespace module_test {
namespace {

constexpr LONG kWidth = 1360;
// Brighter by this much in grey levels shows a change took effect.
constexpr double kBrighter = 10;

class ModuleInterfacesTest : public GraphTestOn<ModuleTest> {
 protected:
  void SetUp() override {
    GraphTestOn<ModuleTest>::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Cameras(simulated_camera::kAttachFlawless, 0), 0);
  }

  // Whether a recent sample is the camera's own raw frame, mirrored and flipped as asked: output
  // row r, column c holds the raw sample of row r (or 1023 - r), column c (or 1359 - c), in all
  // three bytes.
  bool ShowsTheRawFrame(bool mirrored, bool flipped) {
    graph_->callback.KeepLastFrame();
    std::vector<uint8_t> raw(simulated_camera::kRawFrameBytes);
    return WaitUntil([&] {
      const std::vector<BYTE> frame = graph_->callback.LastFrame();
      if (frame.size() != static_cast<size_t>(kImageBytes)) return false;
      if (Cameras(simulated_camera::kRenderFrame, 0, 0, raw.data(),
                  static_cast<uint32_t>(raw.size())) != 0) {
        return false;
      }
      for (int row = 0; row < kFrameHeight; ++row) {
        const size_t rawRow = static_cast<size_t>(flipped ? kFrameHeight - 1 - row : row);
        for (int column = 0; column < kWidth; ++column) {
          const size_t rawColumn = static_cast<size_t>(mirrored ? kWidth - 1 - column : column);
          const BYTE* pixel = &frame[static_cast<size_t>(row) * kRowBytes + 3 * column];
          const uint8_t expected = raw[rawRow * kWidth + rawColumn];
          if (pixel[0] != expected || pixel[1] != expected || pixel[2] != expected) return false;
        }
      }
      return true;
    });
  }
  double SettledMean() {
    const double mean = graph_->callback.SettledMean(kPatienceMs);
    EXPECT_GE(mean, 0) << "the stream stopped";
    return mean;
  }
};

TEST_F(ModuleInterfacesTest, TheEnumeratorsFilterAndItsPinAnswerAsTheSystemsFiltersDo) {
  ExpectEveryStandardAnswer();
}

TEST_F(ModuleInterfacesTest, TheCameraAndVideoControlsChangeTheStream) {
  wine_graph::GraphClient client;
  ConnectDirectly();
  ASSERT_EQ(client.Find(*graph_), S_OK);
  IAMCameraControl* camera = client.Query<IAMCameraControl>(client.filter, IID_IAMCameraControl);
  IAMVideoControl* video = client.Query<IAMVideoControl>(client.filter, IID_IAMVideoControl);
  ASSERT_TRUE(camera != nullptr && video != nullptr);
  ASSERT_EQ(camera->Set(CameraControl_Exposure, -8, CameraControl_Flags_Manual), S_OK);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ASSERT_TRUE(graph_->callback.WaitFor(1, kPatienceMs));

  const double dim = SettledMean();
  ASSERT_EQ(camera->Set(CameraControl_Exposure, -6, CameraControl_Flags_Manual), S_OK);
  EXPECT_TRUE(graph_->callback.BrighterThan(dim + kBrighter, kPatienceMs))
      << "2^-6 s against 2^-8 s, from " << dim;

  EXPECT_TRUE(ShowsTheRawFrame(false, false));
  ASSERT_EQ(video->SetMode(client.pin, VideoControlFlag_FlipHorizontal), S_OK);
  EXPECT_TRUE(ShowsTheRawFrame(true, false)) << "mirrored";
  ASSERT_EQ(video->SetMode(client.pin, VideoControlFlag_FlipVertical), S_OK);
  EXPECT_TRUE(ShowsTheRawFrame(false, true)) << "upside down";
  ASSERT_EQ(video->SetMode(client.pin, 0), S_OK);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  client.Release();
}

// A window of one second starting a second after the graph's clock read it, through the capture
// graph builder as capture programs set it, and its two events.
TEST_F(ModuleInterfacesTest, ControlStreamDeliversTheWindowAlone) {
  ICaptureGraphBuilder2* builder = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICaptureGraphBuilder2, reinterpret_cast<void**>(&builder)),
            S_OK);
  ASSERT_EQ(builder->SetFiltergraph(graph_->graph), S_OK);
  ConnectDirectly();
  // The graph's clock, as the graph gives it to its filters when it leaves the stopped state.
  IMediaFilter* graphFilter = nullptr;
  ASSERT_EQ(graph_->graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&graphFilter)),
            S_OK);
  ASSERT_EQ(graph_->graph->SetDefaultSyncSource(), S_OK);
  IReferenceClock* clock = nullptr;
  ASSERT_EQ(graphFilter->GetSyncSource(&clock), S_OK);
  ASSERT_NE(clock, nullptr);
  REFERENCE_TIME now = 0;
  ASSERT_EQ(clock->GetTime(&now), S_OK);
  const auto steadyNow = std::chrono::steady_clock::now();
  REFERENCE_TIME start = now + 10000000;
  REFERENCE_TIME stop = start + 10000000;
  const HRESULT controlled = builder->ControlStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video,
                                                    filter_, &start, &stop, 21, 22);
  if (controlled == E_NOTIMPL) {
    // Wine's capture graph builder leaves ControlStream out. Windows' does what follows: it finds
    // the capture pin, as FindPin does, and asks its IAMStreamControl for the window.
    IPin* pin = nullptr;
    ASSERT_EQ(builder->FindPin(filter_, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video,
                               FALSE, 0, &pin),
              S_OK);
    IAMStreamControl* control = nullptr;
    ASSERT_EQ(pin->QueryInterface(IID_IAMStreamControl, reinterpret_cast<void**>(&control)), S_OK);
    EXPECT_EQ(control->StartAt(&start, 21), S_OK);
    EXPECT_EQ(control->StopAt(&stop, FALSE, 22), S_OK);
    control->Release();
    pin->Release();
  } else {
    EXPECT_EQ(controlled, S_OK);
  }

  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  IPin* capturePin = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
  ASSERT_NE(capturePin, nullptr);
  const auto pin = reinterpret_cast<LONG_PTR>(capturePin);
  capturePin->Release();
  LONG_PTR sender = 0;
  LONG_PTR cookie = 0;
  EXPECT_TRUE(WaitForEvent(EC_STREAM_CONTROL_STARTED, &sender, &cookie));
  EXPECT_EQ(sender, pin);
  EXPECT_EQ(cookie, 21);
  EXPECT_TRUE(WaitForEvent(EC_STREAM_CONTROL_STOPPED, &sender, &cookie));
  EXPECT_EQ(sender, pin);
  EXPECT_EQ(cookie, 22);
  // Long enough for several frames of the unpaced camera had the pin gone on delivering.
  Sleep(300);
  EXPECT_EQ(graph_->control->Stop(), S_OK);

  const std::vector<wine_graph::GrabbedSample> samples = graph_->callback.Samples();
  ASSERT_FALSE(samples.empty());
  // The grabber sees a sample after the pin decided on it: late by its processing, never early.
  const auto toReference = [&](std::chrono::steady_clock::time_point at) {
    return now + std::chrono::duration_cast<std::chrono::nanoseconds>(at - steadyNow).count() / 100;
  };
  constexpr REFERENCE_TIME kProcessing = 2000000;
  for (const wine_graph::GrabbedSample& sample : samples) {
    EXPECT_GE(toReference(sample.arrived), start);
    EXPECT_LE(toReference(sample.arrived), stop + kProcessing);
  }
  clock->Release();
  graphFilter->Release();
  builder->Release();
}

}  // namespace
}  // namespace module_test
