#pragma once
// IPersistPropertyBag for a filter that keeps nothing in a property bag. The system device
// enumerator makes a capture device's filter and then loads it from the device's bag (its friendly
// name and class id), failing the whole bind when the load fails; a filter that needs none of
// that answers with success and reads nothing. Its class id is the filter's own.
//
// Threads: any; it keeps no state.

#include "system/dshow.h"

template <typename Filter>
class CNothingToPersist : public IPersistPropertyBag {
 public:
  STDMETHODIMP GetClassID(CLSID* clsid) override {
    return static_cast<IBaseFilter*>(static_cast<Filter*>(this))->GetClassID(clsid);
  }
  STDMETHODIMP InitNew() override { return S_OK; }
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog*) override {
    return bag != nullptr ? S_OK : E_POINTER;
  }
  STDMETHODIMP Save(IPropertyBag* bag, BOOL, BOOL) override {
    return bag != nullptr ? S_OK : E_POINTER;
  }

 protected:
  ~CNothingToPersist() = default;
};
