// A small DirectShow client of the RQ5500 camera module:
// 1. lists the video capture devices through the system device enumerator and makes the filter of
//    the one named "RQ5500";
// 2. turns auto exposure off and sets exposure time and gain through IVexlo;
// 3. connects the filter's output pin to the system's Sample Grabber and a Null Renderer, runs the
//    graph, and counts the frames that the grabber's callback receives;
// 4. asks IVexlo for the histograms of the next frame and reads them in the histogram callback;
// 5. puts the camera's settings back as it found them, since they persist for the user.
//
// It needs the camera module of its own bitness registered, the camera's kernel-mode USB driver
// and the camera. README.txt says how to build it; it prints what it does and returns 0 when every
// step worked.

#include <windows.h>
// clang-format off
#include <dshow.h>
#include <initguid.h>  // defines the identifiers of the next header in this file
#include <rq5500/rq5500_interfaces.h>
// clang-format on

#include <cstdio>
#include <cwchar>
#include <string>

#include "sample_grabber.h"

namespace {

constexpr wchar_t kCameraName[] = L"RQ5500";
constexpr unsigned kExposureMicroseconds = 20000;
constexpr USHORT kGain = 200;
constexpr long kFramesToGrab = 10;
// The camera sends 12 frames per second; a camera that sends none ends the wait.
constexpr DWORD kWaitMs = 20000;
constexpr int kLevels = 256;

// Holds one reference to a COM interface and releases it when it goes out of scope.
template <typename T>
class Ref {
 public:
  Ref() = default;
  ~Ref() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  // For the functions that hand out a reference.
  T** out() { return &pointer_; }
  void** out_void() { return reinterpret_cast<void**>(&pointer_); }

 private:
  T* pointer_ = nullptr;
};

bool Succeeded(HRESULT result, const char* what) {
  if (SUCCEEDED(result)) return true;
  std::printf("%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
  return false;
}

std::string Narrow(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return std::string();
  std::string narrow(static_cast<size_t>(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], bytes, nullptr, nullptr);
  return narrow;
}

// Prints the name of every video capture device and makes the filter of the first one named
// kCameraName, as capture programs do.
bool MakeCameraFilter(IBaseFilter** camera) {
  Ref<ICreateDevEnum> devices;
  if (!Succeeded(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ICreateDevEnum, devices.out_void()),
                 "creating the system device enumerator")) {
    return false;
  }
  Ref<IEnumMoniker> monikers;
  std::printf("Video capture devices:\n");
  // S_FALSE and no enumerator: the category is empty.
  if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, monikers.out(), 0) == S_OK) {
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
      IPropertyBag* properties = nullptr;
      if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                           reinterpret_cast<void**>(&properties)))) {
        VARIANT name;
        VariantInit(&name);
        if (SUCCEEDED(properties->Read(L"FriendlyName", &name, nullptr)) && name.vt == VT_BSTR) {
          std::printf("  %s\n", Narrow(name.bstrVal).c_str());
          if (*camera == nullptr && std::wcscmp(name.bstrVal, kCameraName) == 0) {
            Succeeded(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                            reinterpret_cast<void**>(camera)),
                      "making the camera's filter");
          }
        }
        VariantClear(&name);
        properties->Release();
      }
      moniker->Release();
    }
  }
  if (*camera == nullptr) {
    std::printf(
        "No capture device \"RQ5500\": is the camera module of this program's bitness "
        "registered?\n");
  }
  return *camera != nullptr;
}

// The first pin of filter that points in direction; null when it has none.
IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION direction) {
  Ref<IEnumPins> pins;
  if (FAILED(filter->EnumPins(pins.out()))) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION found;
    if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction) return pin;
    pin->Release();
  }
  return nullptr;
}

bool Connect(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const char* what) {
  Ref<IPin> output;
  Ref<IPin> input;
  *output.out() = PinOf(from, PINDIR_OUTPUT);
  *input.out() = PinOf(to, PINDIR_INPUT);
  if (output.get() == nullptr || input.get() == nullptr) {
    std::printf("%s: a pin is missing\n", what);
    return false;
  }
  return Succeeded(graph->Connect(output.get(), input.get()), what);
}

// Counts the samples that reach the Sample Grabber, on the graph's streaming thread, and signals
// once kFramesToGrab have arrived. It lives longer than the graph that calls it, so it counts no
// references.
class FrameCounter : public SampleGrabberCallback {
 public:
  FrameCounter() : enough_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~FrameCounter() { CloseHandle(enough_); }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidSampleGrabberCallback)) {
      *object = static_cast<SampleGrabberCallback*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample* sample) override {
    frameBytes_ = sample->GetActualDataLength();
    if (InterlockedIncrement(&frames_) == kFramesToGrab) SetEvent(enough_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long) override { return E_NOTIMPL; }

  bool WaitForEnough() const { return WaitForSingleObject(enough_, kWaitMs) == WAIT_OBJECT_0; }
  long Frames() const { return frames_; }
  long FrameBytes() const { return frameBytes_; }

 private:
  HANDLE enough_;
  volatile LONG frames_ = 0;
  volatile long frameBytes_ = 0;
};

// What the histogram callback found, and the event that tells the main thread it ran.
struct HistogramSummary {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  double mean = 0;
  double total = 0;
  int darkest = -1;
  int brightest = -1;
};

// Runs once, on the streaming thread, for the frame after the request. The histograms belong to
// the filter and are valid only during the call: keep what is needed.
void RQ5500_CALLBACK OnHistogram(const double* grey, const double*, const double*, const double*,
                                 void* argument) {
  HistogramSummary& summary = *static_cast<HistogramSummary*>(argument);
  for (int level = 0; level < kLevels; ++level) {
    summary.total += grey[level];
    summary.mean += level * grey[level];
    if (grey[level] > 0) {
      if (summary.darkest < 0) summary.darkest = level;
      summary.brightest = level;
    }
  }
  SetEvent(summary.done);
}

// The settings this example changes, to put back at the end.
struct ExposureSettings {
  int autoExposure = 1;
  unsigned microseconds = 0;
  USHORT gain = 0;
};

ExposureSettings ReadExposure(IVexlo* vexlo) {
  ExposureSettings settings;
  vexlo->GetAutoExposureEnable(&settings.autoExposure);
  vexlo->GetExposureTime(&settings.microseconds);
  vexlo->GetExposureGain(&settings.gain);
  return settings;
}

void WriteExposure(IVexlo* vexlo, const ExposureSettings& settings) {
  vexlo->SetAutoExposureEnable(settings.autoExposure);
  vexlo->SetExposureTime(settings.microseconds);
  vexlo->SetExposureGain(settings.gain);
}

// Steps 2 to 4 on the camera's filter.
bool Capture(IBaseFilter* camera, IVexlo* vexlo) {
  unsigned minTime = 0, maxTime = 0;
  USHORT minGain = 0, maxGain = 0;
  vexlo->GetExposureTimeRange(&minTime, &maxTime, nullptr);
  vexlo->GetExposureGainRange(&minGain, &maxGain, nullptr);
  WriteExposure(vexlo, ExposureSettings{0, kExposureMicroseconds, kGain});
  const ExposureSettings set = ReadExposure(vexlo);
  std::printf("Exposure time %u us of %u..%u, gain %u of %u..%u, auto exposure %s\n",
              set.microseconds, minTime, maxTime, set.gain, minGain, maxGain,
              set.autoExposure ? "on" : "off");

  Ref<IGraphBuilder> graph;
  Ref<IBaseFilter> grabberFilter;
  Ref<SampleGrabber> grabber;
  Ref<IBaseFilter> renderer;
  if (!Succeeded(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IGraphBuilder, graph.out_void()),
                 "creating the filter graph") ||
      !Succeeded(CoCreateInstance(kClsidSampleGrabber, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IBaseFilter, grabberFilter.out_void()),
                 "creating the Sample Grabber") ||
      !Succeeded(grabberFilter->QueryInterface(kIidSampleGrabber, grabber.out_void()),
                 "asking for the grabber's interface") ||
      !Succeeded(CoCreateInstance(kClsidNullRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IBaseFilter, renderer.out_void()),
                 "creating the Null Renderer")) {
    return false;
  }
  // The grabber takes only what it is told: the camera's bottom-up RGB24 frames.
  AM_MEDIA_TYPE wanted = {};
  wanted.majortype = MEDIATYPE_Video;
  wanted.subtype = MEDIASUBTYPE_RGB24;
  FrameCounter counter;
  if (!Succeeded(grabber->SetMediaType(&wanted), "setting the grabber's type") ||
      !Succeeded(grabber->SetCallback(&counter, 0), "setting the grabber's callback") ||
      !Succeeded(graph->AddFilter(camera, kCameraName), "adding the camera") ||
      !Succeeded(graph->AddFilter(grabberFilter.get(), L"Sample Grabber"), "adding the grabber") ||
      !Succeeded(graph->AddFilter(renderer.get(), L"Null Renderer"), "adding the renderer") ||
      !Connect(graph.get(), camera, grabberFilter.get(), "connecting the camera") ||
      !Connect(graph.get(), grabberFilter.get(), renderer.get(), "connecting the renderer")) {
    return false;
  }
  AM_MEDIA_TYPE connected = {};
  if (SUCCEEDED(grabber->GetConnectedMediaType(&connected))) {
    if (IsEqualGUID(connected.formattype, FORMAT_VideoInfo) &&
        connected.cbFormat >= sizeof(VIDEOINFOHEADER)) {
      const BITMAPINFOHEADER& image =
          reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat)->bmiHeader;
      std::printf("Connected: %ld x %ld, %u bits per pixel\n", image.biWidth, image.biHeight,
                  image.biBitCount);
    }
    CoTaskMemFree(connected.pbFormat);
    if (connected.pUnk != nullptr) connected.pUnk->Release();
  }

  Ref<IMediaControl> control;
  if (!Succeeded(graph->QueryInterface(IID_IMediaControl, control.out_void()),
                 "asking for the graph's control")) {
    return false;
  }
  // Run may answer while the filters still change state (S_FALSE); the graph's state then says
  // whether they all run. The camera's filter cannot run without its camera.
  OAFilterState state = State_Stopped;
  if (!Succeeded(control->Run(), "running the graph") ||
      !Succeeded(control->GetState(kWaitMs, &state), "starting the camera (is it plugged in?)")) {
    control->Stop();
    return false;
  }
  bool ok = counter.WaitForEnough();
  if (ok) {
    std::printf("Grabbed %ld frames of %ld bytes\n", counter.Frames(), counter.FrameBytes());
  } else {
    std::printf("Only %ld frames arrived in %lu ms: is the camera plugged in?\n", counter.Frames(),
                static_cast<unsigned long>(kWaitMs));
  }
  // A histogram needs a running stream: it is made from the next frame the filter delivers.
  HistogramSummary histogram;
  if (ok &&
      Succeeded(vexlo->RequestHistogram(&OnHistogram, &histogram), "asking for a histogram")) {
    ok = WaitForSingleObject(histogram.done, kWaitMs) == WAIT_OBJECT_0;
    if (ok) {
      std::printf(
          "Histogram of the next frame: mean grey level %.1f, levels %d to %d, "
          "fractions adding up to %.3f\n",
          histogram.mean, histogram.darkest, histogram.brightest, histogram.total);
    } else {
      std::printf("No histogram arrived in %lu ms\n", static_cast<unsigned long>(kWaitMs));
    }
  }
  const ExposureSettings streamed = ReadExposure(vexlo);
  std::printf("While streaming: exposure time %u us, gain %u\n", streamed.microseconds,
              streamed.gain);
  control->Stop();
  CloseHandle(histogram.done);
  return ok;
}

}  // namespace

int main() {
  if (!Succeeded(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "starting COM")) return 1;
  bool ok = false;
  {
    Ref<IBaseFilter> camera;
    Ref<IVexlo> vexlo;
    if (MakeCameraFilter(camera.out()) &&
        Succeeded(camera->QueryInterface(IID_IVexlo, vexlo.out_void()), "asking for IVexlo")) {
      const ExposureSettings found = ReadExposure(vexlo.get());
      ok = Capture(camera.get(), vexlo.get());
      WriteExposure(vexlo.get(), found);
      std::printf("Settings put back: auto exposure %s, exposure time %u us, gain %u\n",
                  found.autoExposure ? "on" : "off", found.microseconds, found.gain);
    }
  }
  CoUninitialize();
  std::printf(ok ? "Done\n" : "Failed\n");
  return ok ? 0 : 1;
}
