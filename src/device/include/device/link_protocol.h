#pragma once
// What passes between the device link and the camera's driver and firmware: control codes, the
// vendor request record, request numbers and the frame transfer format.

#include <cstddef>
#include <cstdint>

namespace device {

constexpr uint16_t kProductId = 0x7141;
constexpr unsigned kInstanceCount = 16;
constexpr uint16_t kNoInstance = 0xFFFF;

// Control codes of the driver.
constexpr uint32_t kIoctlVendorRequest = 0x222059;
constexpr uint32_t kIoctlSetInterface = 0x222040;
constexpr uint32_t kIoctlAbortPipe = 0x22203D;
constexpr uint32_t kIoctlQueryDriverState = 0x2220A0;
constexpr uint32_t kIoctlSetDriverState = 0x2220A4;

// Vendor request numbers of the firmware.
constexpr uint8_t kRequestStreamMode = 0x01;
constexpr uint8_t kRequestWriteRegister = 0x08;
constexpr uint8_t kRequestRecover = 0x0E;
constexpr uint8_t kRequestAnnounceLink = 0x16;
constexpr uint8_t kRequestCloseLink = 0x17;
constexpr uint8_t kRequestReadRecord = 0x20;
constexpr uint8_t kRequestWriteRecord = 0x21;
constexpr uint8_t kChallengeRequestLow = 65;
constexpr uint8_t kChallengeRequestHigh = 96;
constexpr uint8_t kAnswerRequestLow = 97;
constexpr uint8_t kAnswerRequestHigh = 128;

constexpr uint16_t kStreamModeIndex = 15;
constexpr uint16_t kStreamStop = 0;
constexpr uint16_t kStreamIdle = 1;
constexpr uint16_t kStreamStart = 3;
constexpr uint8_t kLinkAnswerByte = 8;

constexpr size_t kHandshakeBytes = 16;
constexpr size_t kRecordBufferBytes = 8192;
constexpr size_t kRecordChunkBytes = 4096;
constexpr size_t kSerialRecordBytes = 32;

// A frame is four full transfers and one empty one.
constexpr uint32_t kTransferBytes = 348160;
constexpr unsigned kTransfersPerFrame = 4;
constexpr uint32_t kFrameWidth = 1360;
constexpr uint32_t kFrameHeight = 1024;
constexpr size_t kRawFrameBytes = size_t{kTransferBytes} * kTransfersPerFrame;
static_assert(kRawFrameBytes == size_t{kFrameWidth} * kFrameHeight, "a frame is whole rows");

enum : uint8_t { kDirectionOut = 0, kDirectionIn = 1 };
constexpr uint8_t kRequestTypeVendor = 2;
constexpr uint8_t kRecipientDevice = 0;

// The 10-byte vendor request record, multi-byte fields little-endian.
struct VendorRequest {
  uint8_t direction;
  uint8_t number;
  uint16_t value;
  uint16_t index;
};
constexpr size_t kVendorRecordBytes = 10;
void EncodeVendorRequest(const VendorRequest& request, uint8_t (&record)[kVendorRecordBytes]);
// False when the record is not a vendor request to the device.
bool DecodeVendorRequest(const uint8_t* record, size_t size, VendorRequest& request);

}  // namespace device
