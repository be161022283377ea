#pragma once
// The COM plumbing of the run-time stand-ins: a reference-counted object over one or more
// interfaces. They are written apart from the kit, as the real run time is, so that a fault of the
// kit cannot hide behind the same fault in its peer.
//
// Threads: reference counts are atomic; the live count is process-wide.

#include <atomic>

#include "system/dshow.h"

namespace host_runtime {

// Stand-in objects alive in the process; tests check that it returns to 0.
LONG LiveObjectCount();
void CountObject(int change);

// Hands out one interface of an object with a new reference.
inline HRESULT HandOut(IUnknown* unknown, void** object) {
  *object = unknown;
  unknown->AddRef();
  return S_OK;
}

template <typename First, typename... Others>
class HostObject : public First, public Others... {
 public:
  HostObject() { CountObject(+1); }
  virtual ~HostObject() { CountObject(-1); }
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown) return HandOut(static_cast<First*>(this), object);
    IUnknown* found = Find(riid);
    return found != nullptr ? HandOut(found, object) : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    return static_cast<ULONG>(references_.fetch_add(1, std::memory_order_relaxed) + 1);
  }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) LastReleased();
    return static_cast<ULONG>(left);
  }

 protected:
  // The interface named by riid (other than IUnknown), or null.
  virtual IUnknown* Find(REFIID riid) = 0;
  // What happens when the last reference goes: the object is deleted unless it says otherwise.
  virtual void LastReleased() { delete this; }

 private:
  std::atomic<LONG> references_{0};
};

}  // namespace host_runtime
