/*
 * Simulates the camera behind the driver: control requests change its stream mode, registers and
 * stored record, and reads receive frames drawn from the scene as those registers expose it.
 * StartRead queues a read and PumpLocked serves the queue in order, through DeliverLocked and
 * Finish, until it must wait. It then returns a wake time, for which WakeAt schedules a Pump that
 * carries on. mutex_ guards all this state; the methods ending in Locked, and Vendor and Finish,
 * expect it to be held, while WakeAt takes it itself. Injected faults are looked up by request
 * code, request number or running count.
 */
#include "sim/camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "device/link_transforms.h"
#include "device/sensor_timing.h"
#include "platform/clock.h"

namespace sim {
namespace {

using platform::ControlResult;

// What the camera keeps in a read's record while it is in flight and after it ended.
struct ReadState {
  uint32_t bytes;
  // kErrorIoPending while the read is in flight, 0 once it succeeded.
  uint32_t error;
};

// Valid only after StartReadWith has constructed a ReadState in the storage.
ReadState* StateOf(platform::AsyncRead& read) {
  return std::launder(reinterpret_cast<ReadState*>(read.storage));
}

ControlResult Ok(uint32_t bytes) { return {true, bytes, 0}; }
ControlResult Failed(uint32_t error) { return {false, 0, error}; }

// Offsets have 16 bits, so even a full chunk written at 65535 ends one byte below this limit.
constexpr size_t kMaxRecordBytes = 65536 + device::kRecordChunkBytes;

}  // namespace

Camera::Camera(Scheduler& scheduler, bool paced) : scheduler_(scheduler), paced_(paced) {
  // The picture for 110 ms at gain 1.0, used until the first accepted register write rebuilds the
  // table from the registers.
  BuildResponse(110000.0, 1.0, response_);
  // Every sensor has a few defects; these are spread over the chart's different areas.
  SetDefectivePixels({{40, 30},
                      {700, 100},
                      {1359, 0},
                      {300, 400},
                      {301, 400},
                      {1000, 600},
                      {255, 255},
                      {510, 700},
                      {1200, 900},
                      {0, 1023}});
}

ControlResult Camera::Control(uint32_t code, const void* input, uint32_t inputSize, void* data,
                              uint32_t dataSize) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unplugged_) return Failed(platform::kErrorGenFailure);
  LoggedRequest logged{code, {}, dataSize};
  device::VendorRequest vendor{};
  const bool isVendor =
      code == device::kIoctlVendorRequest &&
      device::DecodeVendorRequest(static_cast<const uint8_t*>(input), inputSize, vendor);
  if (isVendor) logged.vendor = vendor;
  // Logged ahead of the fault check and the validation, so refused requests appear in the log too;
  // those sent after unplugging do not.
  requestLog_.push_back(logged);

  auto failing = faults_.failingControlCodes.find(code);
  if (failing != faults_.failingControlCodes.end()) return Failed(failing->second);

  switch (code) {
    case device::kIoctlVendorRequest:
      if (!isVendor) return Failed(platform::kErrorInvalidParameter);
      return Vendor(vendor, data, dataSize);
    case device::kIoctlSetInterface:
      if (inputSize != 2) return Failed(platform::kErrorInvalidParameter);
      return Ok(0);
    case device::kIoctlAbortPipe:
      if (inputSize != 4) return Failed(platform::kErrorInvalidParameter);
      // Whichever pipe the four input bytes name, all queued reads end.
      for (const PendingRead& pending : pending_) {
        Finish(pending, 0, platform::kErrorOperationAborted);
      }
      pending_.clear();
      return Ok(0);
    case device::kIoctlQueryDriverState:
      if (data == nullptr || dataSize < 4) return Failed(platform::kErrorInvalidParameter);
      std::memcpy(data, &faults_.driverState, 4);
      return Ok(4);
    case device::kIoctlSetDriverState:
      if (input == nullptr || inputSize != 4) return Failed(platform::kErrorInvalidParameter);
      std::memcpy(&faults_.driverState, input, 4);
      return Ok(0);
    default:
      return Failed(platform::kErrorInvalidParameter);
  }
}

ControlResult Camera::Vendor(const device::VendorRequest& request, void* data, uint32_t dataSize) {
  auto failing = faults_.failingVendorRequests.find(request.number);
  if (failing != faults_.failingVendorRequests.end()) return Failed(failing->second);
  auto* bytes = static_cast<uint8_t*>(data);
  // From here on bytes may be used whenever dataSize is above 0.
  if (dataSize > 0 && bytes == nullptr) return Failed(platform::kErrorInvalidParameter);
  const uint64_t now = platform::CurrentClock().NowMs();
  const bool in = request.direction == device::kDirectionIn;

  switch (request.number) {
    case device::kRequestStreamMode:
      if (in || request.index != device::kStreamModeIndex) break;
      SetStreamModeLocked(request.value);
      return Ok(0);
    case device::kRequestWriteRegister:
      if (in) break;
      return WriteRegisterLocked(request.value, request.index);
    case device::kRequestRecover:
      if (in) break;
      // The next transfer begins a new frame; the stream mode and the queued reads stay as they
      // are.
      position_ = 0;
      return Ok(0);
    case device::kRequestAnnounceLink:
      if (!in || dataSize < 2) break;
      if (now < faults_.announceFailsUntilMs) return Failed(platform::kErrorGenFailure);
      // WriteRegisterLocked unmasks with this word, so a failed announcement leaves the earlier
      // one in force.
      linkWord_ = request.value;
      bytes[0] = faults_.announceAnswerByte;
      bytes[1] = 0;
      return Ok(2);
    case device::kRequestCloseLink:
      if (!in || dataSize < 2) break;
      bytes[0] = 0;
      bytes[1] = 0;
      return Ok(2);
    case device::kRequestReadRecord:
      if (!in) break;
      return ReadRecordLocked(request.value, bytes, dataSize);
    case device::kRequestWriteRecord:
      if (in) break;
      return WriteRecordLocked(request.value, bytes, dataSize);
    default:
      if (!in && request.number >= device::kChallengeRequestLow &&
          request.number <= device::kChallengeRequestHigh && dataSize == device::kHandshakeBytes) {
        uint8_t challenge[device::kHandshakeBytes];
        std::memcpy(challenge, bytes, sizeof challenge);
        // The answer is kept for a later request in the other direction, which fetches it.
        device::HandshakeAnswer(challenge, challengeAnswer_);
        // Flipping a single bit guarantees a mismatch, whatever the challenge was.
        if (faults_.wrongHandshakeAnswer) challengeAnswer_[5] ^= 0x10;
        return Ok(dataSize);
      }
      if (in && request.number >= device::kAnswerRequestLow &&
          request.number <= device::kAnswerRequestHigh && dataSize == device::kHandshakeBytes) {
        std::memcpy(bytes, challengeAnswer_, sizeof challengeAnswer_);
        return Ok(dataSize);
      }
      break;
  }
  // The firmware stalls requests it does not understand.
  return Failed(platform::kErrorGenFailure);
}

ControlResult Camera::WriteRegisterLocked(uint16_t value, uint16_t index) {
  // A rejected write uses up its number too: with rejectRegisterWriteAt at 3 the fourth write
  // fails, and a retry is number 4 and passes.
  const uint64_t writeIndex = registerWrites_++;
  if (faults_.rejectRegisterWriteAt >= 0 &&
      writeIndex == static_cast<uint64_t>(faults_.rejectRegisterWriteAt)) {
    return Failed(platform::kErrorGenFailure);
  }
  uint8_t reg = 0;
  uint32_t data = 0;
  device::UnmaskRegisterWrite(linkWord_, value, index, reg, data);
  registers_[reg] = data;
  registerLog_.push_back({reg, data});
  // Pixels are looked up in this table per transfer, so a write in mid-frame alters the rest of
  // that frame.
  BuildResponse(ExposureUsLocked(), GainLocked(), response_);
  return Ok(0);
}

ControlResult Camera::ReadRecordLocked(uint16_t value, uint8_t* data, uint32_t dataSize) {
  // Offset 0 serves both the length word (a 4-byte read) and the first chunk.
  if (value == 0 && dataSize == 4) {
    std::memcpy(data, &recordLength_, 4);
    return Ok(4);
  }
  const uint32_t size = std::min<uint32_t>(dataSize, device::kRecordChunkBytes);
  for (uint32_t i = 0; i < size; ++i) {
    const size_t at = size_t{value} + i;
    // Reading past the end is no error: with a 100-byte record, 4 bytes at offset 98 are two
    // record bytes and two zeros.
    data[i] = at < record_.size() ? record_[at] : 0;
  }
  return Ok(size);
}

ControlResult Camera::WriteRecordLocked(uint16_t value, const uint8_t* data, uint32_t dataSize) {
  if (dataSize > device::kRecordChunkBytes) return Failed(platform::kErrorInvalidParameter);
  const size_t end = size_t{value} + dataSize;
  if (end > kMaxRecordBytes) return Failed(platform::kErrorInvalidParameter);
  // Only ever grows; a gap between the old end and the new chunk is filled with zeros.
  if (record_.size() < end) record_.resize(end, 0);
  if (dataSize > 0) std::memcpy(record_.data() + value, data, dataSize);
  // The length word leaves out kSerialRecordBytes. Rewriting a chunk inside the known length does
  // not change it.
  if (end > size_t{recordLength_} + device::kSerialRecordBytes) {
    recordLength_ = static_cast<uint32_t>(end - device::kSerialRecordBytes);
  }
  return Ok(dataSize);
}

void Camera::SetStreamModeLocked(uint16_t mode) {
  const bool wasStreaming = streamMode_ == device::kStreamStart;
  streamMode_ = mode;
  // Repeating the start while streaming must not cut the current frame short. On a real start the
  // first frame is due one full period later.
  if (mode == device::kStreamStart && !wasStreaming) {
    position_ = 0;
    nextFrameDueMs_ = platform::CurrentClock().NowMs() + FramePeriodMsLocked();
  }
}

bool Camera::StartRead(platform::AsyncRead& read, void* buffer, uint32_t size,
                       platform::Event& done, uint32_t& error) {
  return StartReadWith(read, buffer, size, &done, nullptr, error);
}

bool Camera::StartRead(platform::AsyncRead& read, void* buffer, uint32_t size,
                       ReadListener& listener, uint32_t& error) {
  return StartReadWith(read, buffer, size, nullptr, &listener, error);
}

// Exactly one of done and listener is set, and it tells the caller of the end. The read record and
// the buffer are kept by pointer, so both must stay valid until then. True means the read was
// accepted; it may already have ended.
bool Camera::StartReadWith(platform::AsyncRead& read, void* buffer, uint32_t size,
                           platform::Event* done, ReadListener* listener, uint32_t& error) {
  uint64_t wakeAt = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unplugged_) {
      error = platform::kErrorGenFailure;
      return false;
    }
    // Counted before the start faults are checked, so a refused start takes a number as well. Both
    // the start and the completion faults use this number.
    const uint64_t index = readsStarted_++;
    auto failing = faults_.readStartErrors.find(index);
    if (failing != faults_.readStartErrors.end()) {
      error = failing->second;
      return false;
    }
    // The pending state and the event's reset must come before the pump, which may finish this
    // read at once; done later, they would wipe out its result.
    new (read.storage) ReadState{0, platform::kErrorIoPending};
    if (done != nullptr) done->Reset();
    pending_.push_back({&read, static_cast<uint8_t*>(buffer), size, done, listener, index});
    wakeAt = PumpLocked(platform::CurrentClock().NowMs());
  }
  // WakeAt locks mutex_ itself, so it has to wait until the block above has released it.
  if (wakeAt != 0) WakeAt(wakeAt);
  return true;
}

// False with kErrorIoPending means that the read is still in flight. Nothing but the record is
// looked at, so the result can be fetched after the camera is gone.
bool Camera::ReadResult(platform::AsyncRead& read, uint32_t& bytes, uint32_t& error) {
  const ReadState* state = StateOf(read);
  bytes = state->bytes;
  error = state->error;
  return error == 0;
}

// The result is stored before the signal, since the waiting thread may read it immediately, and
// the record is not touched afterwards. Callers hold mutex_ here, so a listener must not call back
// into a camera method that locks it.
void Camera::Finish(const PendingRead& pending, uint32_t bytes, uint32_t error) {
  *StateOf(*pending.read) = ReadState{bytes, error};
  if (pending.done != nullptr) {
    pending.done->Set();
  } else {
    pending.listener->ReadEnded(*pending.read);
  }
}

void Camera::CancelReads(uint32_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const PendingRead& pending : pending_) Finish(pending, 0, error);
  pending_.clear();
}

// Reads are matched by the record's address. False means that this read is not queued, for
// instance because it has already ended, and its result stands.
bool Camera::CancelRead(const platform::AsyncRead& read, uint32_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->read != &read) continue;
    // A copy, because erasing the entry invalidates the iterator.
    const PendingRead pending = *it;
    pending_.erase(it);
    Finish(pending, 0, error);
    return true;
  }
  return false;
}

void Camera::Unplug() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Set under the same lock that empties the queue, so no read can be queued in between and left
  // waiting.
  unplugged_ = true;
  for (const PendingRead& pending : pending_) Finish(pending, 0, platform::kErrorGenFailure);
  pending_.clear();
}

bool Camera::Unplugged() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unplugged_;
}

// Serves reads from the front while it can. Returns the time in milliseconds at which the front
// read may go on, or 0 when no timer would help: the queue is empty, the stream is off or the
// camera is unplugged.
uint64_t Camera::PumpLocked(uint64_t nowMs) {
  while (!pending_.empty() && !unplugged_) {
    const PendingRead front = pending_.front();
    // Checked before the stream mode, so an injected error ends a read even while the stream is
    // off. It delivers no transfer and leaves the position in the frame alone.
    auto failing = faults_.readCompletionErrors.find(front.index);
    if (failing != faults_.readCompletionErrors.end()) {
      pending_.erase(pending_.begin());
      Finish(front, 0, failing->second);
      continue;
    }
    if (streamMode_ != device::kStreamStart) return 0;
    if (nowMs < faults_.silentUntilMs) return faults_.silentUntilMs;
    // Only a frame's first transfer waits for its time; the others follow as fast as reads arrive.
    if (paced_ && position_ == 0 && nowMs < nextFrameDueMs_) return nextFrameDueMs_;
    pending_.erase(pending_.begin());
    DeliverLocked(front, nowMs);
  }
  return 0;
}

// A frame is kTransfersPerFrame full transfers followed by an empty one: positions 0 to 3 carry
// pixels and position 4 reports 0 bytes. The caller has already taken the read off the queue.
void Camera::DeliverLocked(const PendingRead& pending, uint64_t nowMs) {
  const uint64_t index = transfersDelivered_++;
  uint32_t reported = position_ < device::kTransfersPerFrame ? device::kTransferBytes : 0;
  auto fault = faults_.transferBytes.find(index);
  if (fault != faults_.transferBytes.end()) reported = fault->second;
  // A fault may report more bytes than the buffer holds; the reported count stands, but only what
  // fits is written.
  const uint32_t written = std::min(reported, pending.size);
  // Real time from steady_clock, as the platform clock's whole milliseconds are too coarse for one
  // transfer.
  const auto generationStart = std::chrono::steady_clock::now();
  FillTransferLocked(position_, pending.buffer, written);
  generationNs_ += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now() - generationStart)
                                             .count());
  if (position_ == 0) {
    // Counting from the due time keeps the pace free of drift: due at 1000 with a period of 110
    // and delivered at 1003, the next is due at 1110. After a long delay, say until 1500, it is
    // due at once, but missed frames are not made up.
    nextFrameDueMs_ = std::max(nextFrameDueMs_ + FramePeriodMsLocked(), nowMs);
  }
  // An empty transfer ends the frame, and so does the fifth transfer whatever its size.
  position_ = (reported == 0 || position_ == device::kTransfersPerFrame) ? 0 : position_ + 1;
  Finish(pending, reported, 0);
  // Comes after Finish, so the transfer that reaches the limit still succeeds and only the reads
  // behind it fail.
  if (faults_.detachAfterTransfers >= 0 &&
      transfersDelivered_ >= static_cast<uint64_t>(faults_.detachAfterTransfers)) {
    unplugged_ = true;
    for (const PendingRead& other : pending_) Finish(other, 0, platform::kErrorGenFailure);
    pending_.clear();
  }
}

void Camera::FillTransferLocked(unsigned position, uint8_t* buffer, uint32_t size) const {
  // The closing position has no pixels of its own; if a fault gives it bytes, it repeats the last
  // block.
  const size_t start =
      size_t{std::min(position, device::kTransfersPerFrame - 1)} * device::kTransferBytes;
  // Buffer bytes beyond the end of the raw frame keep their old contents.
  for (uint32_t i = 0; i < size && start + i < device::kRawFrameBytes; ++i) {
    buffer[i] = response_[scene_.At(start + i)];
  }
  for (const StuckPixel& pixel : stuck_) {
    // With rows of 1360 pixels, {300, 400} is byte 400 * 1360 + 300 = 544300 of the frame; it is
    // drawn only by the transfer that covers it.
    const size_t at = size_t{pixel.y} * device::kFrameWidth + pixel.x;
    if (at < start || at >= start + size) continue;
    // A stuck pixel shows the opposite of its surroundings, so repair is visible.
    buffer[at - start] = buffer[at - start] < 128 ? 255 : 0;
  }
}

// The index into kFramePeriodUs and kPixelClockMHz: a divider register of 0 selects entry 1,
// anything else entry 0.
int Camera::LevelLocked() const { return registers_[device::kRegisterClockDivider] == 0 ? 1 : 0; }

double Camera::ExposureUsLocked() const {
  const int level = LevelLocked();
  const uint32_t frames = registers_[device::kRegisterExposureFrames] & 0xFFFF;
  const uint32_t lineRegister = registers_[device::kRegisterShutterLine] >> 12;
  const uint32_t lines = lineRegister > device::kLastLine ? 0 : device::kLastLine - lineRegister;
  const double clocks = double(lines) * device::kLineClocks + device::kExposureOffsetClocks;
  // Clocks divided by MHz are microseconds, the unit of the frame periods.
  return frames * device::kFramePeriodUs[level] + clocks / device::kPixelClockMHz[level];
}

double Camera::GainLocked() const {
  const uint32_t code = registers_[device::kRegisterGain] & 0xFFFF;
  const double db = code * device::kGainStepDb + device::kGainOffsetDb;
  // Decibels of amplitude: 0 dB is a factor of 1 and 20 dB a factor of 10, before the scaling by
  // 100 / kGainScale.
  return std::pow(10.0, db / 20.0) * 100.0 / device::kGainScale;
}

uint64_t Camera::FramePeriodMsLocked() const {
  const int level = LevelLocked();
  const uint32_t frames = registers_[device::kRegisterExposureFrames] & 0xFFFF;
  // One period more than the whole exposure frames, rounded up so that no frame comes early: 2
  // exposure frames of 66700 us give 200.1 ms, hence 201.
  return static_cast<uint64_t>(std::ceil((frames + 1) * device::kFramePeriodUs[level] / 1000.0));
}

void Camera::Pump() {
  uint64_t wakeAt = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared first, or WakeAt would take this past wake for one still to come and schedule
    // nothing, and the stream would stall.
    wakeScheduledMs_ = 0;
    wakeAt = PumpLocked(platform::CurrentClock().NowMs());
  }
  if (wakeAt != 0) WakeAt(wakeAt);
}

void Camera::WakeAt(uint64_t atMs) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An earlier wake pumps the queue anyway and works out the next time itself.
    if (wakeScheduledMs_ != 0 && wakeScheduledMs_ <= atMs) return;
    wakeScheduledMs_ = atMs;
  }
  // A weak reference, so a scheduled wake does not keep a detached camera alive. It needs the
  // camera to be owned by a shared_ptr, as Bus::Attach makes it.
  std::weak_ptr<Camera> self = weak_from_this();
  scheduler_.At(atMs, [self] {
    if (auto camera = self.lock()) camera->Pump();
  });
}

// The length word is taken as given, even if it disagrees with the bytes, and the stuck pixels in
// the picture do not change.
void Camera::PresetRecord(std::vector<uint8_t> bytes, uint32_t lengthWord) {
  std::lock_guard<std::mutex> lock(mutex_);
  record_ = std::move(bytes);
  recordLength_ = lengthWord;
}

void Camera::SetDefectivePixels(std::vector<StuckPixel> pixels) {
  std::vector<uint8_t> record = BuildDeviceRecord(pixels);
  // Record and picture change under one lock, so the stored defects match those drawn. The length
  // is worked out before the record is moved from.
  std::lock_guard<std::mutex> lock(mutex_);
  recordLength_ = RecordLengthWord(record);
  record_ = std::move(record);
  stuck_ = std::move(pixels);
}

std::vector<uint8_t> Camera::Record() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return record_;
}

// The logs are handed out as copies, so a caller can go through one while the camera keeps adding
// entries.
std::vector<RegisterWrite> Camera::RegisterLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return registerLog_;
}

void Camera::ClearRegisterLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  registerLog_.clear();
}

uint32_t Camera::Register(uint8_t reg) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return registers_[reg];
}

std::vector<LoggedRequest> Camera::RequestLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLog_;
}

std::vector<LoggedRequest> VendorRequests(const std::vector<LoggedRequest>& log, uint8_t number) {
  std::vector<LoggedRequest> found;
  for (const LoggedRequest& request : log) {
    // The code must be compared too: entries of other requests carry an empty vendor part, whose
    // number 0 would match a search for 0.
    if (request.code == device::kIoctlVendorRequest && request.vendor.number == number) {
      found.push_back(request);
    }
  }
  return found;
}

std::vector<LoggedRequest> Camera::VendorRequestLog(uint8_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return VendorRequests(requestLog_, number);
}

void Camera::ClearRequestLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  requestLog_.clear();
}

uint16_t Camera::StreamMode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return streamMode_;
}

uint64_t Camera::ReadsStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readsStarted_;
}

uint64_t Camera::TransfersDelivered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return transfersDelivered_;
}

uint16_t Camera::LinkWord() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return linkWord_;
}

size_t Camera::PendingReads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

// Draws the frame as the registers stand now, without advancing the stream or counting transfers.
// out must hold at least kRawFrameBytes.
void Camera::RenderFrame(uint8_t* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (unsigned position = 0; position < device::kTransfersPerFrame; ++position) {
    FillTransferLocked(position, out + size_t{position} * device::kTransferBytes,
                       device::kTransferBytes);
  }
}

uint64_t Camera::GenerationNanoseconds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return generationNs_;
}

double Camera::ProgrammedExposureUs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ExposureUsLocked();
}

double Camera::ProgrammedGain() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GainLocked();
}

}  // namespace sim
