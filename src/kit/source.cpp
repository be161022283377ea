/*
 * Keeps the list of a source filter's pins. A CSourceStream calls AddPin from its constructor and
 * RemovePin from its destructor, and a change to the list raises the pin version, so that open pin
 * enumerators report being out of sync.
 */
#include "kit/source.h"

#include <algorithm>
#include <new>

#include "kit/source_stream.h"

CSource::CSource(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid)
    : CBaseFilter(objectName, outer, clsid) {}

CSource::~CSource() {
  // Each pin takes itself out of the list as it goes.
  while (!pins_.empty()) delete pins_.back();
}

int CSource::GetPinCount() {
  platform::RecursiveMutexLock lock(StateLock());
  return static_cast<int>(pins_.size());
}

CBasePin* CSource::GetPin(int index) {
  platform::RecursiveMutexLock lock(StateLock());
  if (index < 0 || index >= static_cast<int>(pins_.size())) return nullptr;
  // The pointer carries no added reference; PinEnumTraits::Fetch adds the caller's.
  return pins_[static_cast<size_t>(index)];
}

HRESULT CSource::AddPin(CSourceStream* pin) {
  platform::RecursiveMutexLock lock(StateLock());
  try {
    pins_.push_back(pin);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Reached once the list has grown, so a failed add leaves enumerators in sync.
  IncrementPinVersion();
  return S_OK;
}

HRESULT CSource::RemovePin(CSourceStream* pin) {
  platform::RecursiveMutexLock lock(StateLock());
  const auto found = std::find(pins_.begin(), pins_.end(), pin);
  if (found == pins_.end()) return S_FALSE;
  pins_.erase(found);
  IncrementPinVersion();
  return S_OK;
}
