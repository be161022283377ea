#pragma once
// A stand-in for the object that a property frame hands the pages (the filter or its pin): it
// offers IVexlo with the settings the pages read and write kept as state, and ISpecifyPropertyPages
// with a page list of the test's choosing. It records every setter and request as its method's
// name and arguments ("SetHFlip 1", "SetLevelRange 0 0 0 10 / 255 255 255 90") and every read as
// its method's name, reads can be made to fail (all of them or one method's), and a hook runs
// inside every read, so a test can make things happen while a page loads its controls. A
// histogram request is kept until the test delivers the histogram, from whichever thread it likes,
// as the streaming thread would. Methods no page calls yet answer E_NOTIMPL
// (testing_support::VexloDouble).
//
// As the camera does, it calls the registered exposure callback after every change of exposure
// time or gain: on the caller's thread for the setters, on a thread of its own when it changes
// them itself (ChangeExposureOnCameraThread, and auto exposure once ConvergeUnderAutoExposure has
// set where it leads).
//
// Threads: any; calls and state are guarded, so a test may inspect them from another thread while
// a frame runs the pages.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"
#include "test_support/vexlo_double.h"

namespace pages_test {

// Calls as FakeCamera records them, oldest first.
using Calls = std::vector<std::string>;

class FakeCamera final : public testing_support::VexloDouble, public ISpecifyPropertyPages {
 public:
  explicit FakeCamera(std::vector<CLSID> pages = {}) : pages_(std::move(pages)) {}
  ~FakeCamera() { StopConverging(); }
  FakeCamera(const FakeCamera&) = delete;
  FakeCamera& operator=(const FakeCamera&) = delete;

  // What the pages have set; also what the getters answer.
  struct Settings {
    BYTE frameRateLevel = 0;
    int highestFrameRateLevel = 1;
    int hFlip = 0;
    int vFlip = 0;
    // The Histogram page's: the four level pairs (blue, green, red, grey), and what the camera's
    // automatic choice sets them to.
    std::array<BYTE, 4> low{0, 0, 0, 0};
    std::array<BYTE, 4> high{255, 255, 255, 255};
    std::array<BYTE, 4> autoLow{5, 6, 7, 12};
    std::array<BYTE, 4> autoHigh{250, 251, 252, 240};
    // The ROI page's: the frame and the measuring rectangle in it.
    int width = 1360;
    int height = 1024;
    RECT measureRect{400, 300, 800, 600};
  };

  // The settings of the Exposure page, in the camera's units.
  struct ExposureSettings {
    int autoExposure = 0;
    BYTE target = 120;
    unsigned timeUs = 110000;
    USHORT gain = 100;
    int vignetting = 0;
    double amount = 0.0;
    double midPoint = 0.125;
    int showAERect = 0;
  };

  Settings Get() const {
    std::lock_guard<std::mutex> hold(lock_);
    return settings_;
  }
  void Set(const Settings& settings) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_ = settings;
  }
  ExposureSettings GetExposure() const {
    std::lock_guard<std::mutex> hold(lock_);
    return exposure_;
  }
  // Changes the settings as another client would: without a notice.
  void SetExposure(const ExposureSettings& exposure) {
    std::lock_guard<std::mutex> hold(lock_);
    exposure_ = exposure;
  }
  // The exposure callback and its argument as registered now; false when none is.
  bool RegisteredCallback(ExposureCallback& callback, void*& argument) const {
    std::lock_guard<std::mutex> hold(lock_);
    callback = callback_;
    argument = callbackArgument_;
    return callback_ != nullptr;
  }
  // What the camera's auto exposure does: a new time and gain, then the notice, on the camera's
  // own thread (which has ended when this returns).
  void ChangeExposureOnCameraThread(unsigned timeUs, USHORT gain) {
    std::thread([&] {
      ChangeExposure(timeUs, gain);
      Notify();
    }).join();
  }
  // From now on, switching auto exposure on lets time and gain converge to these in the given
  // number of steps, each with its notice, on the camera's own thread.
  void ConvergeUnderAutoExposure(unsigned timeUs, USHORT gain, int steps) {
    std::lock_guard<std::mutex> hold(lock_);
    goal_ = {timeUs, gain, steps};
  }
  // The setter calls and requests so far.
  pages_test::Calls Calls() const {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }
  // The getters called so far, by name ("GetLevelRange").
  pages_test::Calls Reads() const {
    std::lock_guard<std::mutex> hold(lock_);
    return reads_;
  }
  // Forgets the setter calls, requests and reads so far.
  void ForgetCalls() {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.clear();
    reads_.clear();
  }
  void FailReads(bool fail) { failReads_ = fail; }
  // Makes the reads of one method ("GetLevelRange") fail, or work again.
  void FailRead(const std::string& method, bool fail = true) {
    std::lock_guard<std::mutex> hold(lock_);
    if (fail) {
      failing_.insert(method);
    } else {
      failing_.erase(method);
    }
  }
  // Delivers the histograms asked for last, with grey as the grey one and the other three empty,
  // on the calling thread; false when no request is waiting. Each request is answered once.
  bool DeliverHistogram(const double* grey) {
    HistogramCallback callback = nullptr;
    void* argument = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      std::swap(callback, histogramCallback_);
      argument = histogramArgument_;
    }
    if (callback == nullptr) return false;
    const std::vector<double> empty(256, 0.0);
    callback(grey, empty.data(), empty.data(), empty.data(), argument);
    return true;
  }
  bool HistogramRequested() const {
    std::lock_guard<std::mutex> hold(lock_);
    return histogramCallback_ != nullptr;
  }
  // Runs at the start of every read of a setting.
  void OnRead(std::function<void()> hook) { onRead_ = std::move(hook); }
  // References held by others than the test's own one.
  ULONG OtherReferences() const { return references_ - 1; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IVexlo)) {
      *object = static_cast<IVexlo*>(this);
    } else if (IsEqualIID(riid, IID_ISpecifyPropertyPages)) {
      *object = static_cast<ISpecifyPropertyPages*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

  STDMETHODIMP GetPages(CAUUID* pages) override {
    if (pages == nullptr) return E_POINTER;
    pages->cElems = static_cast<ULONG>(pages_.size());
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * (pages_.size() + 1)));
    if (pages->pElems == nullptr) return E_OUTOFMEMORY;
    for (size_t i = 0; i < pages_.size(); ++i) pages->pElems[i] = pages_[i];
    return S_OK;
  }

  // The settings of the Misc page.
  STDMETHODIMP_(int) GetMaxFrameRate() override {
    Read(__func__);
    return Get().highestFrameRateLevel;
  }
  STDMETHODIMP GetFrameRate(BYTE* level) override {
    return Answer(__func__, level, [&] { return Get().frameRateLevel; });
  }
  STDMETHODIMP SetFrameRate(BYTE level) override {
    return Change("SetFrameRate", level, [&] { settings_.frameRateLevel = level; });
  }
  STDMETHODIMP GetHFlip(int* flip) override {
    return Answer(__func__, flip, [&] { return Get().hFlip; });
  }
  STDMETHODIMP SetHFlip(int flip) override {
    return Change("SetHFlip", flip, [&] { settings_.hFlip = flip; });
  }
  STDMETHODIMP GetVFlip(int* flip) override {
    return Answer(__func__, flip, [&] { return Get().vFlip; });
  }
  STDMETHODIMP SetVFlip(int flip) override {
    return Change("SetVFlip", flip, [&] { settings_.vFlip = flip; });
  }

  // The settings of the Histogram page.
  STDMETHODIMP GetLevelRange(BYTE low[4], BYTE high[4]) override {
    Read(__func__);
    if (low == nullptr || high == nullptr) return E_POINTER;
    if (Fails("GetLevelRange")) return E_FAIL;
    const Settings now = Get();
    std::copy(now.low.begin(), now.low.end(), low);
    std::copy(now.high.begin(), now.high.end(), high);
    return S_OK;
  }
  STDMETHODIMP SetLevelRange(BYTE low[4], BYTE high[4]) override {
    if (low == nullptr || high == nullptr) return E_POINTER;
    std::string levels;
    for (int pair = 0; pair < 4; ++pair) levels += std::to_string(low[pair]) + " ";
    levels += "/";
    for (int pair = 0; pair < 4; ++pair) levels += " " + std::to_string(high[pair]);
    return Change("SetLevelRange", levels, [&] {
      std::copy(low, low + 4, settings_.low.begin());
      std::copy(high, high + 4, settings_.high.begin());
    });
  }
  STDMETHODIMP AutoLevelRange() override {
    return Change("AutoLevelRange", std::string(), [&] {
      settings_.low = settings_.autoLow;
      settings_.high = settings_.autoHigh;
    });
  }
  STDMETHODIMP RequestHistogram(HistogramCallback callback, void* argument) override {
    if (callback == nullptr) return E_POINTER;
    return Change("RequestHistogram", std::string(), [&] {
      histogramCallback_ = callback;
      histogramArgument_ = argument;
    });
  }

  // The settings of the ROI page.
  STDMETHODIMP GetSize(int* width, int* height) override {
    Read(__func__);
    if (width == nullptr || height == nullptr) return E_POINTER;
    if (Fails("GetSize")) return E_FAIL;
    const Settings now = Get();
    *width = now.width;
    *height = now.height;
    return S_OK;
  }
  STDMETHODIMP GetMeasureRect(RECT* rect) override {
    Read(__func__);
    if (rect == nullptr) return E_POINTER;
    if (Fails("GetMeasureRect")) return E_FAIL;
    *rect = Get().measureRect;
    return S_OK;
  }
  STDMETHODIMP SetMeasureRect(const RECT* rect) override {
    if (rect == nullptr) return E_POINTER;
    const std::string corners = std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
                                std::to_string(rect->right) + " " + std::to_string(rect->bottom);
    return Change("SetMeasureRect", corners, [&] { settings_.measureRect = *rect; });
  }

  // The settings of the Exposure page.
  STDMETHODIMP SetExposureCallback(ExposureCallback callback, void* argument) override {
    Change("SetExposureCallback", callback != nullptr ? 1 : 0, [&] {
      callback_ = callback;
      callbackArgument_ = argument;
    });
    return S_OK;
  }
  STDMETHODIMP GetAutoExposureEnable(int* enable) override {
    return Answer(__func__, enable, [&] { return GetExposure().autoExposure; });
  }
  STDMETHODIMP SetAutoExposureEnable(int enable) override {
    Change("SetAutoExposureEnable", enable, [&] { exposure_.autoExposure = enable; });
    if (enable != 0) {
      StartConverging();
    } else {
      StopConverging();
    }
    return S_OK;
  }
  STDMETHODIMP GetAutoExposureTarget(BYTE* target) override {
    return Answer(__func__, target, [&] { return GetExposure().target; });
  }
  STDMETHODIMP SetAutoExposureTarget(BYTE target) override {
    return Change("SetAutoExposureTarget", target, [&] { exposure_.target = target; });
  }
  STDMETHODIMP GetExposureTime(unsigned* timeUs) override {
    return Answer(__func__, timeUs, [&] { return GetExposure().timeUs; });
  }
  STDMETHODIMP SetExposureTime(unsigned timeUs) override {
    Change("SetExposureTime", timeUs, [&] { exposure_.timeUs = timeUs; });
    Notify();
    return S_OK;
  }
  STDMETHODIMP GetExposureGain(USHORT* gain) override {
    return Answer(__func__, gain, [&] { return GetExposure().gain; });
  }
  STDMETHODIMP SetExposureGain(USHORT gain) override {
    Change("SetExposureGain", gain, [&] { exposure_.gain = gain; });
    Notify();
    return S_OK;
  }
  STDMETHODIMP SetShowAERect(int show) override {
    return Change("SetShowAERect", show, [&] { exposure_.showAERect = show; });
  }
  STDMETHODIMP SetVignettingEnable(int enable) override {
    return Change("SetVignettingEnable", enable, [&] { exposure_.vignetting = enable; });
  }
  STDMETHODIMP GetVignettingEnable(int* enable) override {
    return Answer(__func__, enable, [&] { return GetExposure().vignetting; });
  }
  STDMETHODIMP SetVignettingAmount(double amount) override {
    return Change("SetVignettingAmount", amount, [&] { exposure_.amount = amount; });
  }
  STDMETHODIMP GetVignettingAmount(double* amount) override {
    return Answer(__func__, amount, [&] { return GetExposure().amount; });
  }
  STDMETHODIMP SetVignettingMidPoint(double midPoint) override {
    return Change("SetVignettingMidPoint", midPoint, [&] { exposure_.midPoint = midPoint; });
  }
  STDMETHODIMP GetVignettingMidPoint(double* midPoint) override {
    return Answer(__func__, midPoint, [&] { return GetExposure().midPoint; });
  }

  // The one size.
  STDMETHODIMP_(int) GetResolutionCount() override { return 1; }

 private:
  void Read(const char* method) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      reads_.push_back(method);
    }
    if (onRead_) onRead_();
  }
  bool Fails(const char* method) const {
    std::lock_guard<std::mutex> hold(lock_);
    return failReads_ || failing_.count(method) != 0;
  }
  template <typename Value, typename Pick>
  HRESULT Answer(const char* method, Value* out, Pick pick) {
    Read(method);
    if (out == nullptr) return E_POINTER;
    if (failReads_) return E_FAIL;
    *out = static_cast<Value>(pick());
    return S_OK;
  }
  // Whole numbers as they are, fractions to six digits ("-1.0472"), texts as they are.
  template <typename Argument>
  static std::string ArgumentText(Argument argument) {
    if constexpr (std::is_same_v<Argument, std::string>) {
      return argument;
    } else if constexpr (std::is_floating_point_v<Argument>) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", argument);
      return text;
    } else {
      return std::to_string(argument);
    }
  }
  template <typename Argument, typename Apply>
  HRESULT Change(const char* method, Argument argument, Apply apply) {
    std::lock_guard<std::mutex> hold(lock_);
    const std::string text = ArgumentText(argument);
    calls_.push_back(text.empty() ? std::string(method) : std::string(method) + " " + text);
    apply();
    return S_OK;
  }

  void ChangeExposure(unsigned timeUs, USHORT gain) {
    std::lock_guard<std::mutex> hold(lock_);
    exposure_.timeUs = timeUs;
    exposure_.gain = gain;
  }
  // Calls the registered callback, outside the lock, as the camera does.
  void Notify() {
    ExposureCallback callback = nullptr;
    void* argument = nullptr;
    if (RegisteredCallback(callback, argument)) callback(argument);
  }

  // Auto exposure's walk to its goal, one step at a time.
  struct Goal {
    unsigned timeUs = 0;
    USHORT gain = 0;
    int steps = 0;
  };
  static constexpr std::chrono::milliseconds kStepPause{20};
  void StartConverging() {
    StopConverging();
    const Goal goal = [&] {
      std::lock_guard<std::mutex> hold(lock_);
      return goal_;
    }();
    if (goal.steps <= 0) return;
    const ExposureSettings start = GetExposure();
    stopConverging_ = false;
    converging_ = std::thread([this, goal, start] {
      for (int step = 1; step <= goal.steps && !stopConverging_; ++step) {
        const auto between = [&](long long from, long long to) {
          return from + (to - from) * step / goal.steps;
        };
        ChangeExposure(static_cast<unsigned>(between(start.timeUs, goal.timeUs)),
                       static_cast<USHORT>(between(start.gain, goal.gain)));
        Notify();
        std::this_thread::sleep_for(kStepPause);
      }
    });
  }
  void StopConverging() {
    stopConverging_ = true;
    if (converging_.joinable()) converging_.join();
  }

  mutable std::mutex lock_;
  Settings settings_;
  ExposureSettings exposure_;
  ExposureCallback callback_ = nullptr;
  void* callbackArgument_ = nullptr;
  Goal goal_;
  std::thread converging_;
  std::atomic<bool> stopConverging_{false};
  std::vector<std::string> calls_;
  std::vector<std::string> reads_;
  std::set<std::string> failing_;
  HistogramCallback histogramCallback_ = nullptr;
  void* histogramArgument_ = nullptr;
  std::atomic<bool> failReads_{false};
  std::function<void()> onRead_;
  std::atomic<ULONG> references_{1};
  const std::vector<CLSID> pages_;
};

}  // namespace pages_test
