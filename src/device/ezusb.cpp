/*
 * Opens a camera through the platform driver, brings its link up and carries vendor requests,
 * records and register writes over it. Open runs the steps in a fixed order: device handle,
 * events, link announcement, driver state, challenge, stream reset. Vendor traffic goes through
 * VendorRequest, which fails without a handle. The link word drawn at construction is announced to
 * the camera and later masks register writes, so both uses must see the same value.
 */
#include "device/ezusb.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "device/device_backend.h"
#include "device/device_names.h"
#include "device/link_transforms.h"
#include "device/minstd.h"
#include "platform/clock.h"

namespace device {
namespace {
constexpr uint32_t kAnnounceRetryWindowMs = 1000;
constexpr uint32_t kAnnounceRetryDelayMs = 200;
constexpr uint32_t kInterfaceSettleMs = 30;
constexpr uint32_t kFramePipe = 0;
}  // namespace

uint16_t DrawLinkWord(uint64_t secondsSince1970) {
  return static_cast<uint16_t>(MinstdToRange(MinstdNext(MinstdSeed(secondsSince1970)), 0, 65535));
}

// The driver is fixed here: installing another one later does not affect this object, so its
// handle goes back to the driver that opened it.
CEzusb::CEzusb(uint16_t primaryProductId, uint16_t secondaryProductId)
    : driver_(&ActiveDeviceDriver()),
      primaryProductId_(primaryProductId),
      secondaryProductId_(secondaryProductId),
      linkWord_(DrawLinkWord(static_cast<uint64_t>(std::time(nullptr)))),
      buffers_{} {}

CEzusb::~CEzusb() {
  CloseHandle();
  CloseEvents();
}

bool CEzusb::OpenPath(const std::wstring& path) {
  uint32_t error = 0;
  const platform::DeviceHandle handle = driver_->Open(path, error);
  if (handle == platform::kInvalidDevice) return false;
  handle_ = handle;
  return true;
}

bool CEzusb::OpenDevice(uint16_t productId) {
  if (productId == 0) return false;
  // A handle left by an earlier failed open is released, not overwritten.
  CloseHandle();
  const uint16_t requested = requestedInstance_;
  // The requested instance is opened directly, without a look at the name table. If that fails,
  // the scan below takes the first listed instance that opens, which may be a different camera.
  if (requested != kNoInstance && OpenPath(DevicePath(requested, productId))) return true;
  for (unsigned n = 0; n < kInstanceCount; ++n) {
    if (!driver_->DeviceNamePresent(DeviceName(n, productId))) continue;
    if (OpenPath(DevicePath(n, productId))) return true;
  }
  return false;
}

// Text that does not parse, or that names a product this object does not handle, leaves the
// earlier choice in place. The choice takes effect at the next OpenDevice.
void CEzusb::SelectInstance(const wchar_t* instanceString) {
  uint16_t instance = 0;
  uint16_t productId = 0;
  if (!ParseInstanceString(instanceString, instance, productId)) return;
  if (productId == primaryProductId_) requestedInstance_ = instance;
  if (secondaryProductId_ != 0 && productId == secondaryProductId_) requestedInstance_ = instance;
}

// The encoded record is the control call's input, while data is passed as its output buffer in
// both directions, even when the payload goes to the camera.
platform::ControlResult CEzusb::VendorRequest(uint8_t direction, uint8_t number, uint16_t value,
                                              uint16_t index, void* data, uint32_t size) {
  if (handle_ == platform::kInvalidDevice) return {false, 0, platform::kErrorInvalidParameter};
  uint8_t record[kVendorRecordBytes];
  EncodeVendorRequest({direction, number, value, index}, record);
  return driver_->Control(handle_, kIoctlVendorRequest, record, sizeof record, data, size);
}

platform::ControlResult CEzusb::OutRequest(uint8_t number, uint16_t value, uint16_t index) {
  uint8_t none = 0;  // the driver wants a valid buffer even for no data
  return VendorRequest(kDirectionOut, number, value, index, &none, 0);
}

bool CEzusb::AnnounceLink(uint8_t request) {
  const uint32_t start = platform::TickCount();
  uint8_t answer[2] = {};
  platform::ControlResult result{};
  for (;;) {
    result = VendorRequest(kDirectionIn, request, linkWord_, 0, answer, sizeof answer);
    // Only kErrorGenFailure is retried. The window is checked after a failed attempt, so if
    // requests took no time, attempts would fall at 0, 200, 400, 600, 800 and 1000 ms, and the
    // sixth would be the last.
    if (result.ok || result.error != platform::kErrorGenFailure) break;
    if (platform::TickCount() - start >= kAnnounceRetryWindowMs) break;
    platform::SleepMs(kAnnounceRetryDelayMs);
  }
  return result.ok && result.bytes != 0 && answer[0] == kLinkAnswerByte;
}

bool CEzusb::CreateEvents() {
  for (auto& event : events_) {
    // Events kept from an earlier attempt are reused, so a repeated Open creates just the ones
    // still absent.
    if (event) continue;
    event = std::make_unique<platform::Event>(platform::EventReset::Manual, false);
    if (event->NativeHandle() == nullptr) {
      event.reset();
      return false;
    }
  }
  return true;
}

bool CEzusb::StreamMode(uint16_t mode) {
  return OutRequest(kRequestStreamMode, mode, kStreamModeIndex).ok;
}

// Reports no result: opened_ is set only after the last step succeeds. A failure after the device
// was opened leaves the handle in place, and the next attempt's OpenDevice releases it.
void CEzusb::Open() {
  if (opened_) return;
  if (!OpenDevice(primaryProductId_) && !OpenDevice(secondaryProductId_)) return;
  if (!CreateEvents()) return;
  if (!AnnounceLink(kRequestAnnounceLink)) return;

  int32_t state = 0;
  const platform::ControlResult query =
      driver_->Control(handle_, kIoctlQueryDriverState, nullptr, 0, &state, sizeof state);
  // A negative state ends the attempt, 0 selects the interface and marks the driver ready, and a
  // positive state skips that setup.
  if (!query.ok || state < 0) return;
  if (state == 0) {
    const uint8_t setting[2] = {0, 1};  // interface 0, alternate setting 1
    driver_->Control(handle_, kIoctlSetInterface, setting, sizeof setting, nullptr, 0);
    platform::SleepMs(kInterfaceSettleMs);
    const int32_t ready = 1;
    driver_->Control(handle_, kIoctlSetDriverState, &ready, sizeof ready, nullptr, 0);
  }
  if (!VerifyDevice(kChallengeRequestLow, kChallengeRequestHigh, kAnswerRequestLow,
                    kAnswerRequestHigh)) {
    return;
  }
  if (!StreamMode(kStreamIdle) || !StreamMode(kStreamStop) || !StreamMode(kStreamIdle)) return;
  opened_ = true;
}

// Sends a time-seeded challenge and compares the camera's reply with the answer computed here.
// Both request numbers are drawn from the ranges passed in. The results of the two requests are
// not checked; the comparison alone decides.
bool CEzusb::VerifyDevice(uint8_t outLow, uint8_t outHigh, uint8_t inLow, uint8_t inHigh) {
  uint8_t challenge[kHandshakeBytes];
  uint32_t x = MinstdSeedFromTime();
  for (uint8_t& byte : challenge) {
    x = MinstdNext(x);
    byte = static_cast<uint8_t>(MinstdToRange(x, 0, 255));
  }
  uint8_t expected[kHandshakeBytes];
  HandshakeAnswer(challenge, expected);

  const auto draw = [](uint8_t low, uint8_t high) {
    return static_cast<uint8_t>(MinstdToRange(MinstdNext(MinstdSeedFromTime()), low, high));
  };
  VendorRequest(kDirectionOut, draw(outLow, outHigh), 0, 0, challenge, sizeof challenge);
  uint8_t answer[kHandshakeBytes] = {};
  VendorRequest(kDirectionIn, draw(inLow, inHigh), 0, 0, answer, sizeof answer);
  return std::memcmp(answer, expected, sizeof answer) == 0;
}

// The buffer must hold kRecordBufferBytes, as all of it is cleared first. A first request fetches
// the four-byte length, then reading starts again at offset 0 in chunks. Returns 0 on failure,
// when the buffer may already hold part of the record.
uint32_t CEzusb::ReadRecord(uint8_t* buffer) {
  if (buffer == nullptr) return 0;
  std::memset(buffer, 0, kRecordBufferBytes);
  uint32_t length = 0;
  const platform::ControlResult head =
      VendorRequest(kDirectionIn, kRequestReadRecord, 0, 0, &length, sizeof length);
  if (!head.ok || head.bytes != sizeof length || length < 1 || length > kRecordBufferBytes) {
    return 0;
  }
  // The serial record is read along with the main one, cut off where the buffer ends.
  const uint32_t total =
      static_cast<uint32_t>(std::min<size_t>(length + kSerialRecordBytes, kRecordBufferBytes));
  for (uint32_t offset = 0; offset < total;) {
    const uint32_t chunk = std::min<uint32_t>(total - offset, kRecordChunkBytes);
    const platform::ControlResult part = VendorRequest(
        kDirectionIn, kRequestReadRecord, static_cast<uint16_t>(offset), 0, buffer + offset, chunk);
    if (!part.ok || part.bytes < 1 || part.bytes > chunk) return 0;
    offset += chunk;
  }
  return total;
}

bool CEzusb::WriteRecord(const uint8_t* data, uint32_t length) {
  // Offsets travel in a 16-bit field; a longer record would wrap onto its own start.
  if (length > 0 && data == nullptr) return false;
  // The last byte's offset must fit: 65536 bytes pass with 65535 as the last offset, 65537 are
  // refused. A length of 0 succeeds without sending anything.
  if (length > 0 && length - 1 > 0xFFFFu) return false;
  for (uint32_t offset = 0; offset < length;) {
    const uint32_t chunk = std::min<uint32_t>(length - offset, kRecordChunkBytes);
    const platform::ControlResult part =
        VendorRequest(kDirectionOut, kRequestWriteRecord, static_cast<uint16_t>(offset), 0,
                      const_cast<uint8_t*>(data + offset), chunk);
    // Chunks sent before a failure are not undone, so false can mean a partly written record.
    if (!part.ok) return false;
    offset += chunk;
  }
  return true;
}

bool CEzusb::StartStream() { return StreamMode(kStreamStart); }

bool CEzusb::StopStream() { return StreamMode(kStreamStop); }

bool CEzusb::WriteRegister(uint8_t reg, uint32_t data) {
  // Data is cut to its low 24 bits before masking; the masked write travels in the request's value
  // and index fields, with no payload.
  const MaskedRegisterWrite masked = MaskRegisterWrite(linkWord_, reg, data & 0xFFFFFFu);
  return OutRequest(kRequestWriteRegister, masked.value, masked.index).ok;
}

bool CEzusb::AbortPipe() {
  if (handle_ == platform::kInvalidDevice) return false;
  const uint32_t pipe = kFramePipe;
  return driver_->Control(handle_, kIoctlAbortPipe, &pipe, sizeof pipe, nullptr, 0).ok;
}

// Does nothing without a handle, so Close, OpenDevice and the destructor can each call it without
// tracking who closed first.
void CEzusb::CloseHandle() {
  if (handle_ == platform::kInvalidDevice) return;
  driver_->Close(handle_);
  handle_ = platform::kInvalidDevice;
  // Closing the handle ends every read still in flight on it.
  for (bool& pending : readPending_) pending = false;
}

void CEzusb::CloseEvents() {
  for (auto& event : events_) event.reset();
}

}  // namespace device
