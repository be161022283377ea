#pragma once
// IEnumPins over a filter's pins (CBaseFilter::EnumPins).

#include "kit/base_filter.h"
#include "kit/enumerator.h"

struct PinEnumTraits {
  using Source = CBaseFilter;
  using Item = IPin*;
  static const IID& Iid() { return IID_IEnumPins; }
  static int Version(CBaseFilter& filter) { return filter.GetPinVersion(); }
  static bool Exists(CBaseFilter& filter, int position) { return position < filter.GetPinCount(); }
  static HRESULT Fetch(CBaseFilter& filter, int position, IPin** pin);
};

using CEnumPins = CEnumerator<IEnumPins, PinEnumTraits>;
