/*
 * Fetches a filter's pin by position, with a reference added for the enumerator's caller.
 */
#include "kit/enum_pins.h"

#include "kit/base_pin.h"

HRESULT PinEnumTraits::Fetch(CBaseFilter& filter, int position, IPin** pin) {
  CBasePin* found = position < filter.GetPinCount() ? filter.GetPin(position) : nullptr;
  if (found == nullptr) return S_FALSE;
  *pin = found;
  found->AddRef();
  return S_OK;
}
