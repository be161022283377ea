// rq5500 stream on Windows: the capture device "RQ5500" that the system device enumerator lists
// (the registered module) in the system's filter graph, built as capture programs build it: the
// capture graph builder renders its capture pin into the Sample Grabber and a Null Renderer. The
// last frame the grabber saw is written as BMP or PNG. This checks an installed camera module
// end to end: whether a camera is there, the module alone finds out.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "capture_options.h"
#include "commands.h"
#include "dshow_client/capture_devices.h"
#include "dshow_client/system_filters.h"
#include "imaging/output_stride.h"
#include "kit/com_scope.h"
#include "platform/terminal.h"
#include "progress_bar.h"
#include "rq5500/rq5500_interfaces.h"
#include "stream_controls.h"
#include "stream_follow.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

constexpr const wchar_t* kDeviceName = L"RQ5500";
// How long the graph may take to run: far longer than the camera's start.
constexpr LONG kRunWaitMs = 10000;
const size_t kFrameBytes =
    imaging::OutputStride(static_cast<int32_t>(device::kFrameWidth)) * device::kFrameHeight;

template <typename T>
void Release(T*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

// Counts the samples and keeps a copy of the last of the first `wanted` in a buffer allocated
// once. SampleCB runs on the streaming thread; the rest on the program's.
class LastFrameGrabber final : public system_filters::OwnedGrabberCallback {
 public:
  explicit LastFrameGrabber(uint32_t wanted)
      : wanted_(wanted), frame_(kFrameBytes), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~LastFrameGrabber() {
    if (done_ != nullptr) CloseHandle(done_);
  }
  LastFrameGrabber(const LastFrameGrabber&) = delete;
  LastFrameGrabber& operator=(const LastFrameGrabber&) = delete;

  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    if (count_.load(std::memory_order_relaxed) >= wanted_) return S_OK;
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) &&
        static_cast<size_t>(sample->GetActualDataLength()) >= kFrameBytes) {
      std::lock_guard<std::mutex> guard(lock_);
      std::copy(data, data + kFrameBytes, frame_.begin());
      kept_ = true;
    }
    if (count_.fetch_add(1, std::memory_order_relaxed) + 1 == wanted_ && done_ != nullptr) {
      SetEvent(done_);
    }
    return S_OK;
  }

  uint32_t Count() const { return count_.load(std::memory_order_relaxed); }
  // Waits up to ms for the wanted samples; true once they are all there.
  bool WaitForAll(DWORD ms) const {
    if (done_ == nullptr) Sleep(ms);
    return (done_ != nullptr && WaitForSingleObject(done_, ms) == WAIT_OBJECT_0) ||
           Count() >= wanted_;
  }
  // The kept frame, once the graph has stopped; null when no whole frame came.
  const uint8_t* Last() {
    std::lock_guard<std::mutex> guard(lock_);
    return kept_ ? frame_.data() : nullptr;
  }

 private:
  const uint32_t wanted_;
  std::atomic<uint32_t> count_{0};
  std::mutex lock_;
  std::vector<uint8_t> frame_;
  bool kept_ = false;
  const HANDLE done_;  // set when the wanted samples are all there
};

// The graph of the stream and what the command reads and steers on it; the destructor stops the
// graph and lets everything go.
struct StreamGraph {
  ~StreamGraph() {
    if (control != nullptr) control->Stop();
    if (grabber != nullptr) grabber->SetCallback(nullptr, 0);
    Release(grabber);
    Release(grabberFilter);
    Release(renderer);
    Release(events);
    Release(control);
    Release(graph);
    Release(source);
  }

  IBaseFilter* source = nullptr;
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
  IBaseFilter* grabberFilter = nullptr;
  ISampleGrabber* grabber = nullptr;
  IBaseFilter* renderer = nullptr;
};

HRESULT Create(REFCLSID clsid, REFIID riid, void** object) {
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, object);
}

// A filter takes its frame-rate level from the settings when it is made: one filter stores the
// level for the one that streams. Without the device nothing is stored, and the graph reports it.
void StoreFrameRate(uint32_t level) {
  IBaseFilter* filter = nullptr;
  IVexlo* camera = nullptr;
  if (SUCCEEDED(CreateCaptureDevice(kDeviceName, &filter)) &&
      SUCCEEDED(filter->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera)))) {
    camera->SetFrameRate(static_cast<BYTE>(level));
  }
  Release(camera);
  Release(filter);
}

// The device's filter, the grabber for RGB24 video and the renderer, connected by the capture
// graph builder; an error message, or nothing when the graph is ready to run.
std::optional<std::string> BuildGraph(StreamGraph& g, LastFrameGrabber& callback) {
  if (FAILED(CreateCaptureDevice(kDeviceName, &g.source))) {
    return std::string("no capture device \"RQ5500\" is registered (regsvr32 rq5500.ax)");
  }
  HRESULT result = Create(CLSID_FilterGraph, IID_IGraphBuilder, reinterpret_cast<void**>(&g.graph));
  if (SUCCEEDED(result)) {
    result = g.graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&g.control));
  }
  if (SUCCEEDED(result)) {
    result = g.graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&g.events));
  }
  if (SUCCEEDED(result)) {
    result = Create(system_filters::kSampleGrabber, IID_IBaseFilter,
                    reinterpret_cast<void**>(&g.grabberFilter));
  }
  if (SUCCEEDED(result)) {
    result =
        g.grabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&g.grabber));
  }
  if (SUCCEEDED(result)) {
    result = Create(system_filters::kNullRenderer, IID_IBaseFilter,
                    reinterpret_cast<void**>(&g.renderer));
  }
  if (FAILED(result)) return std::string("the system's filter graph is not available");

  AM_MEDIA_TYPE wanted = {};
  wanted.majortype = MEDIATYPE_Video;
  wanted.subtype = MEDIASUBTYPE_RGB24;
  result = g.grabber->SetMediaType(&wanted);
  if (SUCCEEDED(result)) result = g.grabber->SetCallback(&callback, 0);
  if (SUCCEEDED(result)) result = g.graph->AddFilter(g.source, kDeviceName);
  if (SUCCEEDED(result)) result = g.graph->AddFilter(g.grabberFilter, L"Sample Grabber");
  if (SUCCEEDED(result)) result = g.graph->AddFilter(g.renderer, L"Null Renderer");
  ICaptureGraphBuilder2* builder = nullptr;
  if (SUCCEEDED(result)) {
    result = Create(CLSID_CaptureGraphBuilder2, IID_ICaptureGraphBuilder2,
                    reinterpret_cast<void**>(&builder));
  }
  if (SUCCEEDED(result)) result = builder->SetFiltergraph(g.graph);
  if (SUCCEEDED(result)) {
    result = builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, g.source,
                                   g.grabberFilter, g.renderer);
  }
  Release(builder);
  if (FAILED(result)) return std::string("the capture filter could not be connected");
  return std::nullopt;
}

// True when the graph reported that the stream ended with an error.
bool StreamAborted(IMediaEvent* events) {
  long code = 0;
  LONG_PTR first = 0;
  LONG_PTR second = 0;
  bool aborted = false;
  while (events->GetEvent(&code, &first, &second, 0) == S_OK) {
    aborted = aborted || code == EC_ERRORABORT;
    events->FreeEventParams(code, first, second);
  }
  return aborted;
}

// Runs until frames samples came or the stream failed; returns the exit code.
int StreamFrames(StreamGraph& g, StreamControls& controls, LastFrameGrabber& grabber,
                 uint32_t frames, bool progress) {
  const RunningStream stream{[&] {
                               if (grabber.WaitForAll(kStreamProgressMs))
                                 return StreamWait::kAllArrived;
                               return StreamAborted(g.events) ? StreamWait::kAborted
                                                              : StreamWait::kWaiting;
                             },
                             [&] { return grabber.Count(); }, [&] { g.control->Stop(); }};
  return FollowStream(stream, controls, frames, progress, "the capture device \"RQ5500\"");
}

}  // namespace

int RunStream(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 stream --out FILE.bmp|FILE.png [OPTIONS]\n\n"
      "Streams frames from the registered capture device \"RQ5500\", as the system device\n"
      "enumerator finds it, through the system's filter graph into its Sample Grabber, and\n"
      "writes the last frame the grabber received. The options are set, and the exposure and\n"
      "counters read, through the filter's control interfaces IVexlo and IVexloInternal once\n"
      "the stream runs.");
  CaptureSettings settings;
  std::optional<OutputFile> file;
  if (const std::optional<int> done =
          PrepareCaptureCommand(line, args, settings, file, CameraCheck::kLeftToTheModule)) {
    return *done;
  }

  ComScope com;
  StoreFrameRate(settings.sensor.level);
  LastFrameGrabber grabber(settings.frames);
  StreamGraph graph;
  if (const std::optional<std::string> error = BuildGraph(graph, grabber)) {
    return Fail(kExitFailure, *error);
  }
  StreamControls controls(graph.source);
  if (!controls.Found()) return Fail(kExitFailure, "the capture device has no control interfaces");
  // Run may answer while the filters still change state (S_FALSE, as Wine's graph does when a
  // filter cannot start); the graph's state then tells whether they all started.
  OAFilterState state = State_Stopped;
  if (FAILED(graph.control->Run()) || FAILED(graph.control->GetState(kRunWaitMs, &state))) {
    // Windows stops the graph itself when a filter cannot start; Wine's leaves the others paused.
    graph.grabberFilter->Stop();
    graph.renderer->Stop();
    return Fail(kExitFailure, "the camera could not be started");
  }
  if (!controls.Apply(settings)) {
    graph.control->Stop();
    return Fail(kExitFailure, "the capture device refused the settings");
  }

  const int code =
      StreamFrames(graph, controls, grabber, settings.frames, platform::StdoutIsTerminal());
  if (code != kExitOk) return code;
  const uint8_t* frame = grabber.Last();
  const bool written = frame != nullptr && WriteOutputFrame(file->Get(), settings.format, frame);
  if (!file->Finish(written)) return Fail(kExitFailure, "cannot write " + settings.out);
  return kExitOk;
}

}  // namespace cli
