// What the filter answers of the standard capture interfaces beyond their shared templates: the
// pin's property set once more, and the pin and its measured frame interval for IAMVideoControl.
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"

STDMETHODIMP COrtu::Set(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                        LPVOID data, DWORD dataSize) {
  return pin_->Set(propertySet, id, instanceData, instanceSize, data, dataSize);
}

STDMETHODIMP COrtu::Get(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                        LPVOID data, DWORD dataSize, DWORD* returnedSize) {
  return pin_->Get(propertySet, id, instanceData, instanceSize, data, dataSize, returnedSize);
}

STDMETHODIMP COrtu::QuerySupported(REFGUID propertySet, DWORD id, DWORD* support) {
  return pin_->QuerySupported(propertySet, id, support);
}

bool COrtu::IsOwnPin(IPin* pin) const { return pin == static_cast<IPin*>(pin_); }

HRESULT COrtu::MeasuredFrameInterval(LONGLONG* interval) const {
  if (!pin_->IsConnected()) return VFW_E_NOT_CONNECTED;
  if (GraphState() != State_Running) return VFW_E_NOT_RUNNING;
  int64_t median = 0;
  if (!frameIntervals_.Median(&median)) return VFW_E_NOT_RUNNING;
  *interval = median;
  return S_OK;
}
