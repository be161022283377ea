/*
 * Counts the passing samples and hands over one copy through three states. RequestCopy moves none
 * to requested, SampleCB moves requested to ready and posts the message, and TakeCopy moves ready
 * back to none. CancelRequest undoes only a request, so a finished copy stays until it is taken.
 */
#include "preview_frame_tap.h"

#include <algorithm>

#include "device/link_protocol.h"
#include "imaging/output_stride.h"

namespace cli {
namespace {

const size_t kFrameBytes =
    imaging::OutputStride(static_cast<int32_t>(device::kFrameWidth)) * device::kFrameHeight;

}  // namespace

PreviewFrameTap::PreviewFrameTap(HWND window, UINT message)
    : window_(window), message_(message), buffer_(kFrameBytes) {}

STDMETHODIMP PreviewFrameTap::SampleCB(double, IMediaSample* sample) {
  // Relaxed order is enough, as the count guards no other data.
  frames_.fetch_add(1, std::memory_order_relaxed);
  if (copy_.load(std::memory_order_acquire) != Copy::kRequested) return S_OK;
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)) ||
      static_cast<size_t>(sample->GetActualDataLength()) < kFrameBytes) {
    return S_OK;  // not a whole frame: the next one answers the request
  }
  std::copy(data, data + kFrameBytes, buffer_.begin());
  Copy requested = Copy::kRequested;
  // A request cancelled meanwhile stays cancelled, and nobody is told.
  if (copy_.compare_exchange_strong(requested, Copy::kReady, std::memory_order_acq_rel)) {
    PostMessageW(window_, message_, 0, 0);
  }
  return S_OK;
}

bool PreviewFrameTap::RequestCopy() {
  Copy none = Copy::kNone;
  return copy_.compare_exchange_strong(none, Copy::kRequested, std::memory_order_acq_rel);
}

const uint8_t* PreviewFrameTap::TakeCopy() {
  if (copy_.load(std::memory_order_acquire) != Copy::kReady) return nullptr;
  // The buffer stays as it is after this, because SampleCB writes it only once a new request is
  // made.
  copy_.store(Copy::kNone, std::memory_order_release);
  return buffer_.data();
}

void PreviewFrameTap::CancelRequest() {
  Copy requested = Copy::kRequested;
  copy_.compare_exchange_strong(requested, Copy::kNone, std::memory_order_acq_rel);
}

}  // namespace cli
