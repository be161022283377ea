#pragma once
// A test double of the filter's four control interfaces that records each call as its method's
// name followed by its arguments ("SetSize 1360 1024"), so a test sees which method a slot reached
// and what arrived there. It writes no out-parameter; the "value" methods answer their own slot
// number; RequestHistogram and SetExposureCallback call the given function at once. Its methods
// are made from the interfaces' method lists, so every slot is there, in order.

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "rq5500/rq5500_methods.h"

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
    Recorder(this, "QueryInterface")();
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
    Recorder(this, "AddRef")();
    return ++references;
  }
  STDMETHODIMP_(ULONG) Release() override {
    Recorder(this, "Release")();
    return --references;
  }

 private:
  // Each interface's method names in slot order, for the slot numbers the "value" methods answer.
#define RQ_METHOD_NAME(target, result, method, parameters, arguments) #method,
  static constexpr const char* kVexloNames[] = {RQ_IVEXLO_METHODS(RQ_METHOD_NAME, )};
  static constexpr const char* kInternalNames[] = {RQ_IVEXLO_INTERNAL_METHODS(RQ_METHOD_NAME, )};
  static constexpr const char* kSerialNumberNames[] = {
      RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_METHOD_NAME, )};
  static constexpr const char* kInstanceNames[] = {RQ_IVEXLO_INSTANCE_METHODS(RQ_METHOD_NAME, )};
#undef RQ_METHOD_NAME

  template <size_t N>
  static int SlotOf(const char* const (&names)[N], const char* method) {
    for (size_t slot = 0; slot < N; ++slot) {
      if (std::strcmp(names[slot], method) == 0) return static_cast<int>(slot);
    }
    return -1;
  }

  // Records one call: Recorder(this, "SetSize")(width, height).
  class Recorder {
   public:
    Recorder(RecordingVexlo* owner, const char* method) : owner_(owner), method_(method) {}

    template <typename... Args>
    HRESULT operator()(Args... args) const {
      std::ostringstream call;
      call << method_;
      ((call << ' ', Put(call, args)), ...);
      owner_->calls.push_back(call.str());
      return S_OK;
    }
    // The two registrations call what they were given at once, before the call is recorded.
    HRESULT operator()(HistogramCallback fn, void* argument) const {
      static const double kBlack[256] = {kAllBlack};
      if (fn != nullptr) fn(kBlack, kBlack, kBlack, kBlack, argument);
      return operator()<HistogramCallback, void*>(fn, argument);
    }
    HRESULT operator()(ExposureCallback fn, void* argument) const {
      if (fn != nullptr) fn(argument);
      return operator()<ExposureCallback, void*>(fn, argument);
    }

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

    RecordingVexlo* owner_;
    const char* method_;
  };

 public:
  // What a recorded call answers, by its result type as the lists spell it (on the host HRESULT
  // and int are the same type, so the spelling tells them apart).
#define RQ_RECORDED_HRESULT(names, method, recorded) recorded
#define RQ_RECORDED_int(names, method, recorded) (recorded, SlotOf(names, method))
#define RQ_RECORD(names, result, method, parameters, arguments)                     \
  STDMETHODIMP_(result) method parameters override {                                \
    return RQ_RECORDED_##result(names, #method, Recorder(this, #method) arguments); \
  }
  RQ_IVEXLO_METHODS(RQ_RECORD, kVexloNames)
  RQ_IVEXLO_INTERNAL_METHODS(RQ_RECORD, kInternalNames)
  RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_RECORD, kSerialNumberNames)
  RQ_IVEXLO_INSTANCE_METHODS(RQ_RECORD, kInstanceNames)
#undef RQ_RECORD
#undef RQ_RECORDED_int
#undef RQ_RECORDED_HRESULT
};

}  // namespace testing_support
