// What the pin tells about its stream: the delivered and dropped frames (IAMDroppedFrames), and
// its latency, clock and time offset (IAMPushSource).
#include <algorithm>

#include "engine/comm_usb_rq5500.h"
#include "filter/frame_rate_levels.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"

namespace {

constexpr LONG kMostCount = 0x7FFFFFFF;

LONG AsCount(uint64_t value) {
  return value < static_cast<uint64_t>(kMostCount) ? static_cast<LONG>(value) : kMostCount;
}

}  // namespace

STDMETHODIMP CPushPinOrtu::GetNumDropped(LONG* dropped) {
  if (dropped == nullptr) return E_POINTER;
  const EngineStatistics statistics = Ortu().Engine()->ReadStatistics();
  // Each resynchronisation gave up a frame the camera had begun to send. The two counts are read
  // one after the other while they grow: never fewer passes than calls.
  *dropped = std::max(statistics.readPasses - statistics.captureCalls, 0);
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetNumNotDropped(LONG* delivered) {
  if (delivered == nullptr) return E_POINTER;
  *delivered = AsCount(delivered_);
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetDroppedInfo(LONG, LONG*, LONG*) { return E_NOTIMPL; }

STDMETHODIMP CPushPinOrtu::GetAverageFrameSize(LONG* averageSize) {
  if (averageSize == nullptr) return E_POINTER;
  const uint32_t count = delivered_;
  *averageSize = count == 0 ? 0 : AsCount(deliveredBytes_ / count);
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetLatency(REFERENCE_TIME* latency) {
  if (latency == nullptr) return E_POINTER;
  unsigned exposure = 0;
  GetExposureTime(&exposure);
  BYTE level = frame_rates::kFastLevel;
  GetFrameRate(&level);
  *latency = static_cast<REFERENCE_TIME>(exposure) * 10 + frame_rates::PeriodOfLevel(level);
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetPushSourceFlags(ULONG* flags) {
  if (flags == nullptr) return E_POINTER;
  *flags = AM_PUSHSOURCECAPS_PRIVATE_CLOCK;
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::SetPushSourceFlags(ULONG) { return E_NOTIMPL; }

STDMETHODIMP CPushPinOrtu::SetStreamOffset(REFERENCE_TIME offset) {
  streamOffset_ = offset;
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetStreamOffset(REFERENCE_TIME* offset) {
  if (offset == nullptr) return E_POINTER;
  *offset = streamOffset_;
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetMaxStreamOffset(REFERENCE_TIME* maxOffset) {
  if (maxOffset == nullptr) return E_POINTER;
  *maxOffset = maxStreamOffset_;
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::SetMaxStreamOffset(REFERENCE_TIME maxOffset) {
  maxStreamOffset_ = maxOffset;
  return S_OK;
}
