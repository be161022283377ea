#pragma once
// A source filter: a CBaseFilter whose pins are CSourceStream pins that it owns. Pins add
// themselves when they are made and remove themselves when they are deleted; pins still held when
// the filter goes are deleted with it.
//
// Threads: the pin list changes under the state lock, in the filter's and pins' construction and
// destruction; enumeration and lookups read it under the same lock.

#include <vector>

#include "kit/base_filter.h"

class CSourceStream;

class CSource : public CBaseFilter {
 public:
  CSource(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid);
  ~CSource() override;

  int GetPinCount() override;
  CBasePin* GetPin(int index) override;

  // E_OUTOFMEMORY when the list cannot grow.
  HRESULT AddPin(CSourceStream* pin);
  // S_FALSE when the pin is not in the list.
  HRESULT RemovePin(CSourceStream* pin);

 private:
  std::vector<CSourceStream*> pins_;
};
