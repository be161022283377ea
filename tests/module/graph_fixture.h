#pragma once
// A case of a registered module's filter, made by the system device enumerator, in the system's
// filter graph with a Sample Grabber (Windows only): connected by the capture graph builder or
// directly, its graph events, the format and times of what it delivered, and the picture of each
// of the pin's formats. CameraTest is the
// fixture that gives the case COM and a camera at instance 0 before the filter is made.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "module_under_test.h"
#include "rq5500/rq5500_interfaces.h"
#include "system/fourcc_subtypes.h"
#include "test_support/capture_interfaces.h"
#include "test_support/pixel_formats.h"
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

  // With the camera holding its exposure, so that every frame is the same: the grabber connected
  // directly in each of the pin's formats gets frames of the format's type and size whose pixels
  // are those of the RGB24 stream, converted. Leaves the camera on auto exposure.
  void ExpectEachFormatToCarryTheRgb24Picture() {
    IVexlo* camera = nullptr;
    ASSERT_EQ(filter_->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera)), S_OK);
    EXPECT_EQ(camera->SetAutoExposureEnable(0), S_OK);
    EXPECT_EQ(camera->SetExposureTime(20000), S_OK);
    const std::vector<BYTE> rgb24 = StreamedFrame(kRgb24Format);
    EXPECT_EQ(rgb24.size(), static_cast<size_t>(kImageBytes));
    for (const FormatCase& format : {kY800Format, kRgb32Format}) {
      if (rgb24.size() != static_cast<size_t>(kImageBytes)) break;
      const std::vector<BYTE> frame = StreamedFrame(format);
      EXPECT_EQ(frame.size(), pixel_formats::FrameBytes(format.format, kFrameWidth, kFrameHeight))
          << format.name;
      // One comparison of the whole frame: a message per byte would be millions.
      EXPECT_TRUE(frame ==
                  pixel_formats::FromRgb24(rgb24, kFrameWidth, kFrameHeight, format.format))
          << format.name;
    }
    // The camera as the other cases expect it, whatever failed.
    EXPECT_EQ(camera->SetAutoExposureEnable(1), S_OK);
    camera->Release();
  }

  std::unique_ptr<wine_graph::GrabberGraph> graph_ = std::make_unique<wine_graph::GrabberGraph>();
  IBaseFilter* filter_ = nullptr;

 private:
  struct FormatCase {
    const char* name;
    const GUID* subtype;
    WORD bitCount;
    DWORD compression;
    pixel_formats::Format format;
  };
  static constexpr FormatCase kRgb24Format = {"RGB24", &MEDIASUBTYPE_RGB24, 24, BI_RGB,
                                              pixel_formats::Format::kRgb24};
  static constexpr FormatCase kY800Format = {"Y800", &MEDIASUBTYPE_Y800, 8, kFourCcY800,
                                             pixel_formats::Format::kY800};
  static constexpr FormatCase kRgb32Format = {"RGB32", &MEDIASUBTYPE_RGB32, 32, BI_RGB,
                                              pixel_formats::Format::kRgb32};

  // The last frame of a short stream through a direct connection in the format, each of whose
  // samples had the format's size; the connection is undone after.
  std::vector<BYTE> StreamedFrame(const FormatCase& format) {
    const size_t frameBytes = pixel_formats::FrameBytes(format.format, kFrameWidth, kFrameHeight);
    EXPECT_EQ(graph_->TakeOnly(*format.subtype), S_OK) << format.name;
    ConnectDirectly();
    AM_MEDIA_TYPE type = {};
    EXPECT_EQ(graph_->grabber->GetConnectedMediaType(&type), S_OK) << format.name;
    EXPECT_EQ(type.subtype, *format.subtype) << format.name;
    if (type.formattype == FORMAT_VideoInfo && type.pbFormat != nullptr) {
      const BITMAPINFOHEADER& header = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
      EXPECT_EQ(header.biWidth, kFrameWidth) << format.name;
      EXPECT_EQ(header.biHeight, kFrameHeight) << format.name << ": positive";
      EXPECT_EQ(header.biBitCount, format.bitCount) << format.name;
      EXPECT_EQ(header.biCompression, format.compression) << format.name;
      EXPECT_EQ(header.biSizeImage, static_cast<DWORD>(frameBytes)) << format.name;
    } else {
      ADD_FAILURE() << format.name << ": no video-info format";
    }
    CoTaskMemFree(type.pbFormat);
    if (type.pUnk != nullptr) type.pUnk->Release();

    graph_->callback.KeepLastFrame();
    const size_t first = graph_->callback.Samples().size();
    std::vector<BYTE> frame;
    EXPECT_TRUE(SUCCEEDED(graph_->control->Run())) << format.name;
    // Past the frames the filter's ring held from the start, all alike once the exposure holds.
    if (graph_->callback.WaitFor(first + kFrames + wine_graph::kSettlingSamples, kPatienceMs)) {
      frame = graph_->callback.LastFrame();
    } else {
      ADD_FAILURE() << format.name << ": the stream stopped";
    }
    EXPECT_EQ(graph_->control->Stop(), S_OK) << format.name;
    const std::vector<wine_graph::GrabbedSample> samples = graph_->callback.Samples();
    for (size_t n = first; n < samples.size(); ++n) {
      EXPECT_EQ(samples[n].length, static_cast<LONG>(frameBytes)) << format.name << " at " << n;
    }
    IPin* out = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
    EXPECT_EQ(graph_->graph->Disconnect(out), S_OK) << format.name;
    EXPECT_EQ(graph_->graph->Disconnect(graph_->grabberIn), S_OK) << format.name;
    if (out != nullptr) out->Release();
    return frame;
  }
};

}  // namespace module_test
