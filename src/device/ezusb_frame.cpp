// The frame read: up to four reads in flight on the bulk pipe, a frame is four full transfers
// and the empty one after them.
#include <cstring>

#include "device/ezusb.h"
#include "platform/clock.h"

namespace device {
namespace {
constexpr uint32_t kFrameWaitMs = 61000;  // longer than the longest exposure
constexpr uint32_t kDrainWaitMs = 5000;
constexpr unsigned kMaxReadsPerFrame = kTransfersPerFrame + 1;
constexpr uint32_t kErrorIoIncomplete = 996;
}  // namespace

bool CEzusb::AnyReadPending() const {
  for (bool pending : readPending_) {
    if (pending) return true;
  }
  return false;
}

int CEzusb::ReadFrame(uint8_t* destination, platform::Event& stopEvent, int& resynced) {
  resynced = 0;
  if (destination == nullptr || handle_ == platform::kInvalidDevice) return kFrameFailed;
  for (const auto& event : events_) {
    if (!event) return kFrameFailed;
  }
  // Reads a stuck driver kept from an earlier call must end before their records are reused.
  if (AnyReadPending() && Abort(kNoFrame) != kNoFrame) return kFrameFailed;

  unsigned queue[kMaxReadsPerFrame] = {};
  unsigned issued = 0;
  unsigned position = 0;
  for (;;) {
    for (unsigned i = 0; i < kTransferBufferCount && issued < kMaxReadsPerFrame; ++i) {
      if (readPending_[i]) continue;
      uint32_t error = 0;
      if (!driver_->StartRead(handle_, reads_[i], buffers_[i].data(), kTransferBytes, *events_[i],
                              error)) {
        if (error == platform::kErrorOperationAborted) return Drain(stopEvent, kNoFrame);
        if (error == platform::kErrorGenFailure) deviceFailed_ = 1;
        return Abort(kFrameFailed);
      }
      queue[issued++] = i;
      readPending_[i] = true;
    }
    if (position >= issued) return Abort(kFrameFailed);

    const unsigned current = queue[position];
    platform::Event* const waited[] = {&stopEvent, events_[current].get()};
    const int woken = platform::WaitAny(waited, 2, kFrameWaitMs);
    if (woken == 0) return Abort(kFrameStopped);
    if (woken == platform::kWaitTimeout) {
      if (stalled_) return Abort(kFrameFailed);
      // A silent camera is restarted once; a second silence in a row is a failure.
      stalled_ = true;
      AbortPipe();
      OutRequest(kRequestRecover, 0, 0);
      return Drain(stopEvent, kNoFrame);
    }
    if (woken != 1) return Abort(kFrameFailed);

    uint32_t bytes = 0;
    uint32_t error = 0;
    if (!driver_->ReadResult(handle_, reads_[current], bytes, error)) {
      if (error != kErrorIoIncomplete) readPending_[current] = false;
      if (error == platform::kErrorOperationAborted) return Drain(stopEvent, kNoFrame);
      if (error == platform::kErrorGenFailure) deviceFailed_ = 1;
      return Abort(kFrameFailed);
    }
    stalled_ = false;
    readPending_[current] = false;
    const uint32_t expected = position < kTransfersPerFrame ? kTransferBytes : 0;
    if (bytes == expected) {
      if (expected > 0) {
        std::memcpy(destination + size_t{position} * kTransferBytes, buffers_[current].data(),
                    expected);
      }
      if (++position == kMaxReadsPerFrame) {
        return AnyReadPending() ? Abort(kFrameRead) : kFrameRead;
      }
      continue;
    }
    // The sizes do not fit a frame: drop this transfer and start a new frame with the next one.
    if (resynced) return Drain(stopEvent, kNoFrame);
    resynced = 1;
    unsigned kept = 0;
    for (unsigned k = position + 1; k < issued; ++k) queue[kept++] = queue[k];
    issued = kept;
    position = 0;
  }
}

int CEzusb::Drain(platform::Event& stopEvent, int result) {
  while (AnyReadPending()) {
    platform::Event* waited[1 + kTransferBufferCount] = {&stopEvent};
    unsigned buffer[1 + kTransferBufferCount] = {};
    size_t count = 1;
    for (unsigned i = 0; i < kTransferBufferCount; ++i) {
      if (!readPending_[i]) continue;
      buffer[count] = i;
      waited[count++] = events_[i].get();
    }
    const int woken = platform::WaitAny(waited, count, kDrainWaitMs);
    if (woken == 0) return Abort(kFrameStopped);
    if (woken < 0) return Abort(kFrameFailed);
    readPending_[buffer[woken]] = false;
  }
  return result;
}

int CEzusb::Abort(int result) {
  AbortPipe();
  platform::Event* waited[kTransferBufferCount] = {};
  size_t count = 0;
  for (unsigned i = 0; i < kTransferBufferCount; ++i) {
    if (readPending_[i]) waited[count++] = events_[i].get();
  }
  if (count == 0) return result;
  if (platform::WaitAll(waited, count, kDrainWaitMs) != 0) return kFrameFailed;
  for (bool& pending : readPending_) pending = false;
  return result;
}

}  // namespace device
