// The frame read: up to four reads in flight on the bulk pipe, a frame is four full transfers
// and the empty one after them.
#include <cstring>
#include <iterator>

#include "device/ezusb.h"
#include "platform/clock.h"

namespace device {
namespace {
constexpr uint32_t kDrainWaitMs = 5000;
constexpr unsigned kMaxReadsPerFrame = kTransfersPerFrame + 1;
constexpr uint32_t kErrorIoIncomplete = 996;
// What a transfer wait reports: the stop event, or the transfer's own event.
constexpr int kWokenByStop = 0;
constexpr int kWokenByTransfer = 1;

// The four full transfers of a frame, then the empty one that ends it.
uint32_t ExpectedBytes(unsigned position) {
  return position < kTransfersPerFrame ? kTransferBytes : 0;
}
}  // namespace

// The reads of the frame being assembled: their buffers in the order they were started, and the
// transfer of the frame that comes next.
struct CEzusb::FrameReads {
  unsigned buffers[kMaxReadsPerFrame] = {};
  unsigned issued = 0;
  unsigned position = 0;

  unsigned Current() const { return buffers[position]; }
  // Drops the current transfer and those before it: the next one starts a new frame.
  void StartOverAfterCurrent() {
    unsigned kept = 0;
    for (unsigned k = position + 1; k < issued; ++k) buffers[kept++] = buffers[k];
    issued = kept;
    position = 0;
  }
};

bool CEzusb::AnyReadPending() const {
  for (bool pending : readPending_) {
    if (pending) return true;
  }
  return false;
}

int CEzusb::ReadFrame(uint8_t* destination, platform::Event& stopEvent, int& resynced) {
  resynced = 0;
  if (!ReadyToRead(destination)) return kFrameFailed;
  // Reads a stuck driver kept from an earlier call must end before their records are reused.
  if (AnyReadPending() && Abort(kNoFrame) != kNoFrame) return kFrameFailed;

  FrameReads reads;
  for (;;) {
    if (const std::optional<int> ended = StartFreeReads(reads, stopEvent)) return *ended;
    if (reads.position >= reads.issued) return Abort(kFrameFailed);
    const unsigned current = reads.Current();
    uint32_t bytes = 0;
    if (const std::optional<int> ended = AwaitTransfer(current, stopEvent, bytes)) return *ended;
    if (bytes == ExpectedBytes(reads.position)) {
      if (bytes > 0) {
        std::memcpy(destination + size_t{reads.position} * kTransferBytes, buffers_[current].data(),
                    bytes);
      }
      if (++reads.position == kMaxReadsPerFrame) {
        return AnyReadPending() ? Abort(kFrameRead) : kFrameRead;
      }
      continue;
    }
    // The sizes do not fit a frame: drop this transfer and start a new frame with the next one.
    if (resynced) return Drain(stopEvent, kNoFrame);
    resynced = 1;
    reads.StartOverAfterCurrent();
  }
}

bool CEzusb::ReadyToRead(const uint8_t* destination) const {
  if (destination == nullptr || handle_ == platform::kInvalidDevice) return false;
  for (const auto& event : events_) {
    if (!event) return false;
  }
  return true;
}

std::optional<int> CEzusb::StartFreeReads(FrameReads& reads, platform::Event& stopEvent) {
  for (unsigned i = 0; i < kTransferBufferCount && reads.issued < kMaxReadsPerFrame; ++i) {
    if (readPending_[i]) continue;
    uint32_t error = 0;
    if (!driver_->StartRead(handle_, reads_[i], buffers_[i].data(), kTransferBytes, *events_[i],
                            error)) {
      return ReadFailed(error, stopEvent);
    }
    reads.buffers[reads.issued++] = i;
    readPending_[i] = true;
  }
  return std::nullopt;
}

std::optional<int> CEzusb::AwaitTransfer(unsigned buffer, platform::Event& stopEvent,
                                         uint32_t& bytes) {
  platform::Event* const waited[] = {&stopEvent, events_[buffer].get()};
  const int woken = platform::WaitAny(waited, std::size(waited), kFrameWaitMs);
  if (woken == kWokenByStop) return Abort(kFrameStopped);
  if (woken == platform::kWaitTimeout) return RestartSilentCamera(stopEvent);
  if (woken != kWokenByTransfer) return Abort(kFrameFailed);

  uint32_t error = 0;
  if (!driver_->ReadResult(handle_, reads_[buffer], bytes, error)) {
    if (error != kErrorIoIncomplete) readPending_[buffer] = false;
    return ReadFailed(error, stopEvent);
  }
  stalled_ = false;
  readPending_[buffer] = false;
  return std::nullopt;
}

int CEzusb::ReadFailed(uint32_t error, platform::Event& stopEvent) {
  if (error == platform::kErrorOperationAborted) return Drain(stopEvent, kNoFrame);
  if (error == platform::kErrorGenFailure) deviceFailed_ = 1;
  return Abort(kFrameFailed);
}

int CEzusb::RestartSilentCamera(platform::Event& stopEvent) {
  if (stalled_) return Abort(kFrameFailed);
  stalled_ = true;
  AbortPipe();
  OutRequest(kRequestRecover, 0, 0);
  return Drain(stopEvent, kNoFrame);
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
