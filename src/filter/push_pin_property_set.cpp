// The pin's IKsPropertySet: capture programs find the capture pin by reading its category.
#include <cstring>

#include "filter/push_pin_ortu.h"

namespace {

// Checks the property both reading methods serve: the pin category of the pin set.
HRESULT CheckPinCategory(REFGUID propertySet, DWORD id) {
  if (propertySet != AMPROPSETID_Pin) return E_PROP_SET_UNSUPPORTED;
  if (id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
  return S_OK;
}

}  // namespace

STDMETHODIMP CPushPinOrtu::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CPushPinOrtu::Get(REFGUID propertySet, DWORD id, LPVOID, DWORD, LPVOID data,
                               DWORD dataSize, DWORD* returnedSize) {
  const HRESULT supported = CheckPinCategory(propertySet, id);
  if (FAILED(supported)) return supported;
  if (data == nullptr && returnedSize == nullptr) return E_POINTER;
  if (returnedSize != nullptr) *returnedSize = sizeof(GUID);
  if (data == nullptr) return S_OK;  // a question for the size alone
  if (dataSize < sizeof(GUID)) return E_UNEXPECTED;
  std::memcpy(data, &PIN_CATEGORY_CAPTURE, sizeof(GUID));
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::QuerySupported(REFGUID propertySet, DWORD id, DWORD* support) {
  const HRESULT supported = CheckPinCategory(propertySet, id);
  if (FAILED(supported)) return supported;
  if (support != nullptr) *support = KSPROPERTY_SUPPORT_GET;
  return S_OK;
}
