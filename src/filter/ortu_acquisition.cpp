// The filter's streaming: the engine's start and stop, the acquisition thread that fills the ring,
// and the delivery of one captured frame into a media sample.
#include "device/ezusb.h"
#include "engine/comm_usb_rq5500.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "platform/clock.h"

namespace {

// How often a paused acquisition thread looks whether the graph runs again.
constexpr uint32_t kPausedPollMs = 200;

}  // namespace

bool COrtu::StartAcquisition() {
  platform::MutexLock lock(startLock_);
  if (++activeCount_ > 1) return true;
  stop_.Reset();
  bool started = engine_ != nullptr && engine_->Start();
  if (started) {
    runState_ = kAcquisitionRunning;
    wake_.Set();
    frameReady_.Reset();
    ring_.Reset();
    acquisitionResult_ = 0;
    started = acquisitionThread_.Start([this] { AcquisitionLoop(); });
    // The engine stays started; the matching StopAcquisition stops it.
    if (!started) runState_ = kAcquisitionStopped;
  }
  sampleClock_.Restart(platform::TickCount());
  frameIntervals_.Restart();
  return started;
}

void COrtu::AcquisitionLoop() {
  while (runState_ != kAcquisitionStopped) {
    platform::WaitOne(wake_, platform::kInfinite);
    while (runState_ != kAcquisitionStopped) {
      if (GraphState() == State_Paused) {
        // Nothing is captured while the graph is paused. A stop comes through the pause, and ends
        // the thread as it would end a frame read.
        if (platform::WaitOne(stop_, kPausedPollMs)) {
          acquisitionResult_ = device::kFrameStopped;
          frameReady_.Set();
          return;
        }
        continue;
      }
      FrameBuffer* const buffer = ring_.TakeFree();
      // Every buffer is filled and waits for the streaming thread: sleep until it returns one.
      if (buffer == nullptr) break;
      int result = 0;
      {
        platform::MutexLock device(deviceLock_);
        result = engine_->CaptureFrame(buffer->frame, stop_);
      }
      if (result < 0) {
        // The buffer stays out of both lists until the next start rebuilds them.
        acquisitionResult_ = result;
        frameReady_.Set();
        return;
      }
      if (result == device::kNoFrame) {
        ring_.ReturnFree(buffer);  // the same buffer is tried again at once
        continue;
      }
      ring_.QueueFilled(buffer);
      frameReady_.Set();
    }
  }
}

HRESULT COrtu::BeginPlay() {
  platform::MutexLock lock(startLock_);
  ++playCount_;
  if (engine_ == nullptr) return S_FALSE;
  if (playCount_ == 1) engine_->StartStream();
  return S_OK;
}

void COrtu::StopAcquisition() {
  platform::MutexLock lock(startLock_);
  if (--activeCount_ != 0) return;
  playCount_ = 0;
  if (acquisitionThread_.Joinable()) {
    runState_ = kAcquisitionStopped;
    // The filter's Stop has set it already; a deactivation without one must not wait for a frame
    // read's own time-out either.
    stop_.Set();
    wake_.Set();
    acquisitionThread_.Join();
  }
  if (engine_ != nullptr) engine_->Stop();
}

FrameBuffer* COrtu::TakeReadyBuffer() { return ring_.TakeFilled(); }

void COrtu::ReturnFreeBuffer(FrameBuffer* buffer) {
  ring_.ReturnFree(buffer);
  wake_.Set();
}

HRESULT COrtu::DeliverFrame(IMediaSample* sample) {
  if (engine_ == nullptr) return E_FAIL;
  if (sample == nullptr) return E_POINTER;
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)) || data == nullptr) return E_FAIL;
  const size_t frameBytes = FrameBytes();
  if (sample->GetSize() < 0 || static_cast<size_t>(sample->GetSize()) < frameBytes) return E_FAIL;

  const int32_t ended = acquisitionResult_;
  if (ended < 0) {
    {
      platform::MutexLock device(deviceLock_);
      engine_->Stop();
    }
    // Frames still queued are dropped with the stream.
    if (ended == device::kFrameFailed) return E_FAIL;
    // A stop was requested: no frame comes until the pin is told to stop.
    platform::WaitOne(pin_->CommandEvent(), platform::kInfinite);
    return S_FALSE;
  }

  FrameBuffer* const buffer = TakeReadyBuffer();
  if (buffer == nullptr) {
    platform::Event* const waited[] = {&pin_->CommandEvent(), &frameReady_};
    platform::WaitAny(waited, 2, platform::kInfinite);
    return S_FALSE;
  }
  // A frame outside the stream-control window is not processed; the stream's time goes on.
  const bool admitted = pin_->AdmitFrame(sampleClock_.NextStart());
  if (admitted) engine_->ProcessFrame(buffer->frame, data);
  ReturnFreeBuffer(buffer);

  int64_t start = 0;
  int64_t end = 0;
  sampleClock_.Stamp(platform::TickCount(), start, end);
  frameIntervals_.Note(end - start);
  if (!admitted) return S_FALSE;
  REFERENCE_TIME startTime = start;
  REFERENCE_TIME endTime = end;
  sample->SetTime(&startTime, &endTime);
  sample->SetSyncPoint(TRUE);
  // A buffer larger than a frame (an application's suggestion) carries the frame alone.
  if (static_cast<size_t>(sample->GetSize()) > frameBytes) {
    sample->SetActualDataLength(static_cast<LONG>(frameBytes));
  }
  return S_OK;
}
