#pragma once
// A case of a registered module's filter, made by the system device enumerator, in the system's
// filter graph with a Sample Grabber (Windows only): connected by the capture graph builder or
// directly, its graph events, and the format and times of what it delivered. CameraTest is the
// fixture that gives the case COM and a camera at instance 0 before the filter is made.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "module_under_test.h"
#include "rq5500/rq5500_interfaces.h"
#include "test_support/capture_interfaces.h"
#include "test_support/wine_grabber.h"

namespace module_test {

constexpr size_t kFrames = 5;
constexpr DWORD kEventPollMs = 50;
constexpr LONG kSuggestedBuffers = 5;

template <typename CameraTest>
class GraphTestOn : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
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
    CameraTest::TearDown();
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

  // Every answer of the standard capture interfaces as a program meets them: before the pin is
  // connected, connected, paused (where ours differ on purpose) and streaming.
  void ExpectEveryStandardAnswer() {
    IPin* pin = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
    IPropertyBag* bag = DeviceBag();
    ASSERT_TRUE(pin != nullptr && bag != nullptr);
    capture_interfaces::ExpectEveryAnswerBeforeConnecting(filter_, pin, graph_->grabberIn, bag,
                                                          kSuggestedBuffers);
    bag->Release();
    ConnectDirectly();
    capture_interfaces::ExpectSuggestedBuffers(pin, kSuggestedBuffers, kImageBytes);
    IAMVideoControl* control = nullptr;
    IAMDroppedFrames* frames = nullptr;
    ASSERT_EQ(filter_->QueryInterface(IID_IAMVideoControl, reinterpret_cast<void**>(&control)),
              S_OK);
    ASSERT_EQ(pin->QueryInterface(IID_IAMDroppedFrames, reinterpret_cast<void**>(&frames)), S_OK);
    LONGLONG interval = 0;
    EXPECT_EQ(control->GetCurrentActualFrameRate(pin, &interval), VFW_E_NOT_RUNNING);
    OAFilterState state = State_Stopped;
    EXPECT_EQ(graph_->PauseAndSettle(state), VFW_S_CANT_CUE) << "ours, on purpose";

    ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
    ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
    EXPECT_EQ(control->GetCurrentActualFrameRate(pin, &interval), S_OK);
    EXPECT_GE(interval, 0);
    LONG count = 0;
    EXPECT_EQ(frames->GetNumNotDropped(&count), S_OK);
    EXPECT_GE(count, static_cast<LONG>(kFrames));
    EXPECT_EQ(frames->GetAverageFrameSize(&count), S_OK);
    EXPECT_EQ(count, kImageBytes);
    EXPECT_EQ(graph_->control->Stop(), S_OK);
    frames->Release();
    control->Release();
    pin->Release();
  }

  OAFilterState GraphState() {
    OAFilterState state = -1;
    graph_->control->GetState(wine_graph::kSettleMs, &state);
    return state;
  }
  // The first event of that code within kPatienceMs, through the graph's event interface, as an
  // application reads it: it waits on the event handle and takes what is queued without waiting.
  // (GetEvent's own time-out cannot be relied on: Wine's ends at once when the queue runs empty.)
  bool WaitForEvent(long wanted, LONG_PTR* param1 = nullptr, LONG_PTR* param2 = nullptr) {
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
          if (match && param2 != nullptr) *param2 = second;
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
    const std::vector<wine_graph::GrabbedSample> samples = graph_->callback.Samples();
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

  std::unique_ptr<wine_graph::GrabberGraph> graph_ = std::make_unique<wine_graph::GrabberGraph>();
  IBaseFilter* filter_ = nullptr;
};

}  // namespace module_test
