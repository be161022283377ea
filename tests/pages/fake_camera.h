#pragma once
// A stand-in for the object that a property frame hands the pages (the filter or its pin): it
// offers IVexlo with the settings the pages read and write kept as state, and ISpecifyPropertyPages
// with a page list of the test's choosing. It records every setter call as its method's name and
// argument ("SetHFlip 1"), reads can be made to fail, and a hook runs inside every read, so a test
// can make things happen while a page loads its controls. Methods no page calls yet answer
// E_NOTIMPL.
//
// Threads: any; calls and state are guarded, so a test may inspect them from another thread while
// a frame runs the pages.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "filter/rq5500_interfaces.h"
#include "platform/dshow.h"

namespace pages_test {

class FakeCamera final : public IVexlo, public ISpecifyPropertyPages {
 public:
  explicit FakeCamera(std::vector<CLSID> pages = {}) : pages_(std::move(pages)) {}

  // What the pages have set; also what the getters answer.
  struct Settings {
    BYTE frameRateLevel = 0;
    int highestFrameRateLevel = 1;
    int hFlip = 0;
    int vFlip = 0;
  };

  Settings Get() const {
    std::lock_guard<std::mutex> hold(lock_);
    return settings_;
  }
  void Set(const Settings& settings) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_ = settings;
  }
  // The setter calls so far, oldest first.
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }
  void ForgetCalls() {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.clear();
  }
  void FailReads(bool fail) { failReads_ = fail; }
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
    Read();
    return Get().highestFrameRateLevel;
  }
  STDMETHODIMP GetFrameRate(BYTE* level) override {
    return Answer(level, [](const Settings& s) { return s.frameRateLevel; });
  }
  STDMETHODIMP SetFrameRate(BYTE level) override {
    return Change("SetFrameRate", level, [&](Settings& s) { s.frameRateLevel = level; });
  }
  STDMETHODIMP GetHFlip(int* flip) override {
    return Answer(flip, [](const Settings& s) { return s.hFlip; });
  }
  STDMETHODIMP SetHFlip(int flip) override {
    return Change("SetHFlip", flip, [&](Settings& s) { s.hFlip = flip; });
  }
  STDMETHODIMP GetVFlip(int* flip) override {
    return Answer(flip, [](const Settings& s) { return s.vFlip; });
  }
  STDMETHODIMP SetVFlip(int flip) override {
    return Change("SetVFlip", flip, [&](Settings& s) { s.vFlip = flip; });
  }

  // Not used by any page yet.
  STDMETHODIMP SetSize(int, int) override { return E_NOTIMPL; }
  STDMETHODIMP GetSize(int*, int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetSizeIndex(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetSizeIndex(int*) override { return E_NOTIMPL; }
  STDMETHODIMP AutoLevelRange() override { return E_NOTIMPL; }
  STDMETHODIMP RequestHistogram(HistogramCallback, void*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExposureCallback(ExposureCallback, void*) override { return E_NOTIMPL; }
  STDMETHODIMP GetAutoExposureEnable(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetAutoExposureEnable(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetAutoExposureTarget(BYTE*) override { return E_NOTIMPL; }
  STDMETHODIMP SetAutoExposureTarget(BYTE) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved11(int, int) override { return E_NOTIMPL; }
  STDMETHODIMP SetMeasureRect(const RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMeasureRect(RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP SetShowAERect(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetShowAERect(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetVignettingEnable(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetVignettingEnable(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetVignettingAmount(double) override { return E_NOTIMPL; }
  STDMETHODIMP GetVignettingAmount(double*) override { return E_NOTIMPL; }
  STDMETHODIMP SetVignettingMidPoint(double) override { return E_NOTIMPL; }
  STDMETHODIMP GetVignettingMidPoint(double*) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved22(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved23(int) override { return E_NOTIMPL; }
  STDMETHODIMP SetHue(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetHue(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetSaturation(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetSaturation(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetBrightness(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetBrightness(int*) override { return E_NOTIMPL; }
  STDMETHODIMP GetExposureTime(unsigned*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExposureTime(unsigned) override { return E_NOTIMPL; }
  STDMETHODIMP GetExposureGain(USHORT*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExposureGain(USHORT) override { return E_NOTIMPL; }
  STDMETHODIMP SetLevelRange(BYTE[4], BYTE[4]) override { return E_NOTIMPL; }
  STDMETHODIMP GetLevelRange(BYTE[4], BYTE[4]) override { return E_NOTIMPL; }
  STDMETHODIMP GetContrast(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetContrast(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetGamma(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetGamma(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetMonochrome(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetMonochrome(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved49(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved50(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved51(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved52(int) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved53(int, int) override { return E_NOTIMPL; }
  STDMETHODIMP GetExposureTimeRange(unsigned*, unsigned*, unsigned*) override { return E_NOTIMPL; }
  STDMETHODIMP GetExposureGainRange(USHORT*, USHORT*, USHORT*) override { return E_NOTIMPL; }
  STDMETHODIMP_(int) GetResolutionCount() override { return 1; }
  STDMETHODIMP GetResolution(int, int*, int*) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved58(int, int) override { return E_NOTIMPL; }
  STDMETHODIMP GetTempTint(int*, int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetVignettingAmountInt(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetVignettingAmountInt(int*) override { return E_NOTIMPL; }
  STDMETHODIMP SetVignettingMidPointInt(int) override { return E_NOTIMPL; }
  STDMETHODIMP GetVignettingMidPointInt(int*) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved64(int, int) override { return E_NOTIMPL; }
  STDMETHODIMP SetAWBRect(const RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetAWBRect(RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP SetAERect(const RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetAERect(RECT*) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved69() override { return E_NOTIMPL; }
  STDMETHODIMP SetAutoExposureLimits(unsigned, USHORT) override { return E_NOTIMPL; }

 private:
  void Read() {
    if (onRead_) onRead_();
  }
  template <typename Value, typename Pick>
  HRESULT Answer(Value* out, Pick pick) {
    Read();
    if (out == nullptr) return E_POINTER;
    if (failReads_) return E_FAIL;
    *out = static_cast<Value>(pick(Get()));
    return S_OK;
  }
  template <typename Apply>
  HRESULT Change(const char* method, int argument, Apply apply) {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::string(method) + " " + std::to_string(argument));
    apply(settings_);
    return S_OK;
  }

  mutable std::mutex lock_;
  Settings settings_;
  std::vector<std::string> calls_;
  std::atomic<bool> failReads_{false};
  std::function<void()> onRead_;
  std::atomic<ULONG> references_{1};
  const std::vector<CLSID> pages_;
};

}  // namespace pages_test
