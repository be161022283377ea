// The pin's part of IAMStreamControl: the graph's clock for the window, and the decision for each
// frame with its events.
#include "filter/push_pin_ortu.h"

HRESULT CPushPinOrtu::Active() {
  // Under the state lock, before the streaming thread starts: the graph sets its clock before it
  // leaves the stopped state.
  IReferenceClock* clock = nullptr;
  Filter()->GetSyncSource(&clock);
  IReferenceClock* const previous = clock_.exchange(clock);
  if (previous != nullptr) previous->Release();
  return CSourceStream::Active();
}

HRESULT CPushPinOrtu::Inactive() {
  // The streaming thread has ended when the kit's Inactive returns.
  const HRESULT result = CSourceStream::Inactive();
  ReleaseClock();
  return result;
}

void CPushPinOrtu::ReleaseClock() {
  IReferenceClock* const clock = clock_.exchange(nullptr);
  if (clock != nullptr) clock->Release();
}

bool CPushPinOrtu::AdmitFrame(REFERENCE_TIME streamTime) {
  REFERENCE_TIME time = streamTime;
  IReferenceClock* const clock = clock_.load();
  REFERENCE_TIME now = 0;
  if (clock != nullptr && SUCCEEDED(clock->GetTime(&now))) time = now;
  const Decision decision = Admit(time);
  if (decision.eventCode != 0) {
    Filter()->NotifyEvent(decision.eventCode, reinterpret_cast<LONG_PTR>(static_cast<IPin*>(this)),
                          static_cast<LONG_PTR>(decision.cookie));
  }
  return decision.deliver;
}
