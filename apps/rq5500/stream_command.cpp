// rq5500 stream: runs the capture filter in the host's stand-in graph, from the chosen camera into
// a sink that keeps the last frame, and writes that frame as BMP or PNG. It steers and reads the
// camera through the filter's control interfaces only, as an application does.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "capture_options.h"
#include "commands.h"
#include "filter/filter_settings.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "host_runtime/host_runtime.h"
#include "output_file.h"
#include "platform/terminal.h"
#include "progress_bar.h"
#include "stream_controls.h"
#include "stream_follow.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

// The filter keeps the program's settings, apart from those of the filter that applications use.
const SettingsPlaces kStreamPlaces = {kProgramSettingsKeyPath, kProgramSettingsSection,
                                      kProgramSettingsFileSpec, kProgramSettingsKeyPath};
// The program reports the acquisition counters, which a filter offers in factory mode only.
constexpr int32_t kFactoryMode = 1;

// Releases a COM reference when the scope ends.
template <typename T>
class Reference {
 public:
  explicit Reference(T* object = nullptr) : object_(object) {}
  ~Reference() {
    if (object_ != nullptr) object_->Release();
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;
  T* operator->() const { return object_; }
  T* get() const { return object_; }

 private:
  T* object_;
};

// Counts the samples the sink receives, notes when they came and keeps the last of the first
// `wanted`, so that its memory stays valid after the graph stopped. Take runs on the streaming
// thread.
class LastFrameKeeper {
 public:
  explicit LastFrameKeeper(uint32_t wanted) : wanted_(wanted), arrivals_(wanted) {}
  ~LastFrameKeeper() { Keep(nullptr); }
  LastFrameKeeper(const LastFrameKeeper&) = delete;
  LastFrameKeeper& operator=(const LastFrameKeeper&) = delete;

  void Take(IMediaSample* sample) {
    const uint32_t index = count_.fetch_add(1, std::memory_order_relaxed);
    if (index >= wanted_) return;
    arrivals_.Note(index, ArrivalTimes::Clock::now());
    sample->AddRef();
    Keep(sample);
  }
  const ArrivalTimes& Arrivals() const { return arrivals_; }
  uint32_t Count() const { return std::min(count_.load(std::memory_order_relaxed), wanted_); }
  IMediaSample* Last() const { return last_.load(std::memory_order_acquire); }
  void Keep(IMediaSample* sample) {
    IMediaSample* previous = last_.exchange(sample, std::memory_order_acq_rel);
    if (previous != nullptr) previous->Release();
  }

 private:
  const uint32_t wanted_;
  ArrivalTimes arrivals_;
  std::atomic<uint32_t> count_{0};
  std::atomic<IMediaSample*> last_{nullptr};
};

// Runs the graph until frames samples arrived or the stream failed; returns the exit code.
int StreamFrames(host_runtime::HostGraph& graph, StreamControls& controls,
                 const CameraCommandLine& line, const LastFrameKeeper& keeper, uint32_t frames,
                 uint32_t firstFrameLimitMs) {
  const RunningStream stream{[&] {
                               if (keeper.Count() >= frames) return StreamWait::kAllArrived;
                               return graph.WaitForEvent(EC_ERRORABORT, kStreamProgressMs)
                                          ? StreamWait::kAborted
                                          : StreamWait::kWaiting;
                             },
                             [&] { return keeper.Count(); },
                             [&] { graph.Stop(); },
                             [&] { return line.CameraAttached(OwnCameraInstances()); },
                             [&] { return controls.ExposureText(); },
                             [&] { return controls.TransferState(); },
                             &keeper.Arrivals()};
  return FollowStream(stream, frames, platform::StdoutIsTerminal(), "the capture filter",
                      firstFrameLimitMs);
}

}  // namespace

int RunStream(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 stream --out FILE [OPTIONS]\n\n"
      "Streams frames from the camera through the capture filter, connected to a sink in the\n"
      "host's graph, and writes the last frame the sink received as BMP or PNG. The options are\n"
      "set, and the exposure and counters read, through the filter's control interfaces IVexlo\n"
      "and IVexloInternal once the stream runs.",
      CameraUse::kReadsFrames);
  CaptureSettings settings;
  std::optional<OutputFile> file;
  if (const std::optional<int> done =
          PrepareCaptureCommand(line, args, settings, file, CameraCheck::kOwnLink)) {
    return *done;
  }

  host_runtime::InstallHostRuntime();
  // A filter reads its frame-rate level and its factory mode when it is made.
  WriteFrameRateSetting(kStreamPlaces, settings.sensor.level);
  WriteFactorySetting(kStreamPlaces, kFactoryMode);
  HRESULT result = S_OK;
  COrtu* made = new (std::nothrow) COrtu(nullptr, &result, kStreamPlaces);
  if (made == nullptr) return Fail(kExitFailure, "out of memory");
  made->NonDelegatingAddRef();
  Reference<COrtu> filter(made);
  if (FAILED(result)) return Fail(kExitFailure, "out of memory");

  host_runtime::SinkOptions options;
  options.keepRecords = false;
  options.checksums = false;
  Reference<host_runtime::HostGraph> graph(host_runtime::HostGraph::Create());
  Reference<host_runtime::HostSinkFilter> sink(host_runtime::HostSinkFilter::Create(options));
  LastFrameKeeper keeper(settings.frames);
  sink->SetSampleHandler([&keeper](IMediaSample* sample) { keeper.Take(sample); });
  if (FAILED(graph->AddFilter(filter.get(), L"RQ5500")) ||
      FAILED(graph->AddFilter(sink.get(), L"Sink")) ||
      FAILED(graph->Connect(filter->Pin(), sink->InputPin()))) {
    return Fail(kExitFailure, "the capture filter could not be connected");
  }
  StreamControls controls(static_cast<IBaseFilter*>(filter.get()));
  if (!controls.Found()) return Fail(kExitFailure, "the capture filter has no control interfaces");
  if (!controls.ChooseCamera(line.InstanceString())) {
    return Fail(kExitFailure, "the capture filter refused the camera's choice");
  }
  const uint32_t firstFrameLimitMs = controls.FirstFrameLimitMs(settings);
  if (FAILED(graph->Run()) || !controls.Running()) {
    graph->Stop();
    return Fail(kExitFailure, line.CameraAttached(OwnCameraInstances())
                                  ? "the camera could not be started"
                                  : "no camera attached");
  }
  if (!controls.Apply(settings)) {
    graph->Stop();
    return Fail(kExitFailure, "the capture filter refused the settings");
  }

  const int code =
      StreamFrames(*graph.get(), controls, line, keeper, settings.frames, firstFrameLimitMs);
  if (code != kExitOk) return code;
  controls.PrintStatistics();
  BYTE* frame = nullptr;
  if (keeper.Last() == nullptr || FAILED(keeper.Last()->GetPointer(&frame))) {
    return Fail(kExitFailure, "no frame came to write");
  }
  const bool written =
      file->Write([&](std::FILE* out) { return WriteOutputFrame(out, settings.format, frame); });
  keeper.Keep(nullptr);
  if (!written) return Fail(kExitFailure, file->FailureMessage());
  return kExitOk;
}

}  // namespace cli
