#pragma once
// A test double of the filter's four control interfaces that records each call as its method's
// name followed by its arguments ("SetSize 1360 1024"), so a test sees which method a slot reached
// and what arrived there. It writes no out-parameter; the "value" methods answer their own slot
// number; RequestHistogram and SetExposureCallback call the given function at once.

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "rq5500/rq5500_interfaces.h"

namespace testing_support {

class RecordingVexlo final : public IVexlo,
                             public IVexloInternal,
                             public IVexloSerialNumber,
                             public IVexloInstance {
 public:
  // Histograms handed to a histogram callback: a picture whose pixels are all black.
  static constexpr double kAllBlack = 1.0;

  std::vector<std::string> calls;
  ULONG references = 1;

  // The latest call's method name, without its arguments.
  std::string LastMethod() const {
    return calls.empty() ? std::string() : calls.back().substr(0, calls.back().find(' '));
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    Ran(__func__);
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IVexlo)) {
      *object = static_cast<IVexlo*>(this);
    } else if (IsEqualIID(riid, IID_IVexloInternal)) {
      *object = static_cast<IVexloInternal*>(this);
    } else if (IsEqualIID(riid, IID_IVexloSerialNumber)) {
      *object = static_cast<IVexloSerialNumber*>(this);
    } else if (IsEqualIID(riid, IID_IVexloInstance)) {
      *object = static_cast<IVexloInstance*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++references;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    Ran(__func__);
    return ++references;
  }
  STDMETHODIMP_(ULONG) Release() override {
    Ran(__func__);
    return --references;
  }

  // IVexlo
  STDMETHODIMP SetSize(int width, int height) override { return Ran(__func__, width, height); }
  STDMETHODIMP GetSize(int* width, int* height) override { return Ran(__func__, width, height); }
  STDMETHODIMP SetSizeIndex(int index) override { return Ran(__func__, index); }
  STDMETHODIMP GetSizeIndex(int* index) override { return Ran(__func__, index); }
  STDMETHODIMP AutoLevelRange() override { return Ran(__func__); }
  STDMETHODIMP RequestHistogram(HistogramCallback fn, void* argument) override {
    static const double kBlack[256] = {kAllBlack};
    if (fn != nullptr) fn(kBlack, kBlack, kBlack, kBlack, argument);
    return Ran(__func__, fn, argument);
  }
  STDMETHODIMP SetExposureCallback(ExposureCallback fn, void* argument) override {
    if (fn != nullptr) fn(argument);
    return Ran(__func__, fn, argument);
  }
  STDMETHODIMP GetAutoExposureEnable(int* enable) override { return Ran(__func__, enable); }
  STDMETHODIMP SetAutoExposureEnable(int enable) override { return Ran(__func__, enable); }
  STDMETHODIMP GetAutoExposureTarget(BYTE* target) override { return Ran(__func__, target); }
  STDMETHODIMP SetAutoExposureTarget(BYTE target) override { return Ran(__func__, target); }
  STDMETHODIMP Reserved11(int a, int b) override { return Ran(__func__, a, b); }
  STDMETHODIMP SetMeasureRect(const RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP GetMeasureRect(RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP SetShowAERect(int show) override { return Ran(__func__, show); }
  STDMETHODIMP GetShowAERect(int* show) override { return Ran(__func__, show); }
  STDMETHODIMP SetVignettingEnable(int enable) override { return Ran(__func__, enable); }
  STDMETHODIMP GetVignettingEnable(int* enable) override { return Ran(__func__, enable); }
  STDMETHODIMP SetVignettingAmount(double amount) override { return Ran(__func__, amount); }
  STDMETHODIMP GetVignettingAmount(double* amount) override { return Ran(__func__, amount); }
  STDMETHODIMP SetVignettingMidPoint(double midpoint) override { return Ran(__func__, midpoint); }
  STDMETHODIMP GetVignettingMidPoint(double* midpoint) override { return Ran(__func__, midpoint); }
  STDMETHODIMP Reserved22(int a) override { return Ran(__func__, a); }
  STDMETHODIMP Reserved23(int a) override { return Ran(__func__, a); }
  STDMETHODIMP SetHue(int hue) override { return Ran(__func__, hue); }
  STDMETHODIMP GetHue(int* hue) override { return Ran(__func__, hue); }
  STDMETHODIMP SetSaturation(int saturation) override { return Ran(__func__, saturation); }
  STDMETHODIMP GetSaturation(int* saturation) override { return Ran(__func__, saturation); }
  STDMETHODIMP SetBrightness(int brightness) override { return Ran(__func__, brightness); }
  STDMETHODIMP GetBrightness(int* brightness) override { return Ran(__func__, brightness); }
  STDMETHODIMP GetExposureTime(unsigned* time) override { return Ran(__func__, time); }
  STDMETHODIMP SetExposureTime(unsigned time) override { return Ran(__func__, time); }
  STDMETHODIMP GetExposureGain(USHORT* gain) override { return Ran(__func__, gain); }
  STDMETHODIMP SetExposureGain(USHORT gain) override { return Ran(__func__, gain); }
  STDMETHODIMP SetLevelRange(BYTE low[4], BYTE high[4]) override {
    return Ran(__func__, low, high);
  }
  STDMETHODIMP GetLevelRange(BYTE low[4], BYTE high[4]) override {
    return Ran(__func__, low, high);
  }
  STDMETHODIMP GetContrast(int* contrast) override { return Ran(__func__, contrast); }
  STDMETHODIMP SetContrast(int contrast) override { return Ran(__func__, contrast); }
  STDMETHODIMP GetGamma(int* gamma) override { return Ran(__func__, gamma); }
  STDMETHODIMP SetGamma(int gamma) override { return Ran(__func__, gamma); }
  STDMETHODIMP GetMonochrome(int* mono) override { return Ran(__func__, mono); }
  STDMETHODIMP SetMonochrome(int mono) override { return Ran(__func__, mono); }
  STDMETHODIMP GetVFlip(int* flip) override { return Ran(__func__, flip); }
  STDMETHODIMP SetVFlip(int flip) override { return Ran(__func__, flip); }
  STDMETHODIMP GetHFlip(int* flip) override { return Ran(__func__, flip); }
  STDMETHODIMP SetHFlip(int flip) override { return Ran(__func__, flip); }
  STDMETHODIMP SetFrameRate(BYTE level) override { return Ran(__func__, level); }
  STDMETHODIMP GetFrameRate(BYTE* level) override { return Ran(__func__, level); }
  STDMETHODIMP_(int) GetMaxFrameRate() override {
    Ran(__func__);
    return 48;
  }
  STDMETHODIMP Reserved49(int a) override { return Ran(__func__, a); }
  STDMETHODIMP Reserved50(int a) override { return Ran(__func__, a); }
  STDMETHODIMP Reserved51(int a) override { return Ran(__func__, a); }
  STDMETHODIMP Reserved52(int a) override { return Ran(__func__, a); }
  STDMETHODIMP Reserved53(int a, int b) override { return Ran(__func__, a, b); }
  STDMETHODIMP GetExposureTimeRange(unsigned* minimum, unsigned* maximum,
                                    unsigned* standard) override {
    return Ran(__func__, minimum, maximum, standard);
  }
  STDMETHODIMP GetExposureGainRange(USHORT* minimum, USHORT* maximum, USHORT* standard) override {
    return Ran(__func__, minimum, maximum, standard);
  }
  STDMETHODIMP_(int) GetResolutionCount() override {
    Ran(__func__);
    return 56;
  }
  STDMETHODIMP GetResolution(int index, int* width, int* height) override {
    return Ran(__func__, index, width, height);
  }
  STDMETHODIMP Reserved58(int a, int b) override { return Ran(__func__, a, b); }
  STDMETHODIMP GetTempTint(int* temperature, int* tint) override {
    return Ran(__func__, temperature, tint);
  }
  STDMETHODIMP SetVignettingAmountInt(int value) override { return Ran(__func__, value); }
  STDMETHODIMP GetVignettingAmountInt(int* value) override { return Ran(__func__, value); }
  STDMETHODIMP SetVignettingMidPointInt(int value) override { return Ran(__func__, value); }
  STDMETHODIMP GetVignettingMidPointInt(int* value) override { return Ran(__func__, value); }
  STDMETHODIMP Reserved64(int a, int b) override { return Ran(__func__, a, b); }
  STDMETHODIMP SetAWBRect(const RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP GetAWBRect(RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP SetAERect(const RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP GetAERect(RECT* rect) override { return Ran(__func__, rect); }
  STDMETHODIMP Reserved69() override { return Ran(__func__); }
  STDMETHODIMP SetAutoExposureLimits(unsigned maxTime, USHORT maxGain) override {
    return Ran(__func__, maxTime, maxGain);
  }

  // IVexloInternal
  STDMETHODIMP_(int) GetTransferState() override {
    Ran(__func__);
    return 0;
  }
  STDMETHODIMP GetStatistics(unsigned* elapsedMs, int* goodFrames, int* captureCalls,
                             int* successPerMille, int* framesPer10s, int* readPasses) override {
    return Ran(__func__, elapsedMs, goodFrames, captureCalls, successPerMille, framesPer10s,
               readPasses);
  }
  STDMETHODIMP InternalReserved() override { return Ran(__func__); }
  STDMETHODIMP_(int) GetNominalFrameRate() override {
    Ran(__func__);
    return 3;
  }

  // IVexloSerialNumber
  STDMETHODIMP GetSerialNumber(char out[32]) override { return Ran(__func__, out); }

  // IVexloInstance
  STDMETHODIMP SetInstance(const wchar_t* text) override { return Ran(__func__, text); }

 private:
  template <typename T>
  static void Put(std::ostringstream& out, T value) {
    if constexpr (std::is_integral_v<T>) {
      out << +value;  // BYTE as a number, not a character
    } else if constexpr (std::is_floating_point_v<T>) {
      out << value;
    } else {
      out << (value == nullptr ? "null" : "ptr");  // out-parameters, callbacks, arguments
    }
  }
  static void Put(std::ostringstream& out, const RECT* rect) {
    if (rect == nullptr) {
      out << "null";
      return;
    }
    out << '{' << rect->left << ',' << rect->top << ',' << rect->right << ',' << rect->bottom
        << '}';
  }
  static void Put(std::ostringstream& out, const wchar_t* text) {
    if (text == nullptr) {
      out << "null";
      return;
    }
    out << '"';
    for (; *text != 0; ++text) out << static_cast<char>(*text);
    out << '"';
  }

  template <typename... Args>
  HRESULT Ran(const char* method, Args... args) {
    std::ostringstream call;
    call << method;
    ((call << ' ', Put(call, args)), ...);
    calls.push_back(call.str());
    return S_OK;
  }
};

}  // namespace testing_support
