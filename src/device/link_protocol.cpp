/*
 * Packs a vendor request into the 10-byte record and unpacks it again. Both directions share one
 * byte layout, so a change to either must be matched in the other.
 */
#include "device/link_protocol.h"

namespace device {

void EncodeVendorRequest(const VendorRequest& request, uint8_t (&record)[kVendorRecordBytes]) {
  record[0] = request.direction;
  record[1] = kRequestTypeVendor;
  record[2] = kRecipientDevice;
  record[3] = 0;
  record[4] = request.number;
  record[5] = 0;
  // Split by shifts, so the host's byte order does not matter: value 0x1234 is stored as 0x34,
  // 0x12.
  record[6] = static_cast<uint8_t>(request.value & 0xFF);
  record[7] = static_cast<uint8_t>(request.value >> 8);
  record[8] = static_cast<uint8_t>(request.index & 0xFF);
  record[9] = static_cast<uint8_t>(request.index >> 8);
}

bool DecodeVendorRequest(const uint8_t* record, size_t size, VendorRequest& request) {
  if (record == nullptr || size != kVendorRecordBytes) return false;
  // Checked before any field is assigned, so a rejected record leaves request untouched.
  if (record[0] > kDirectionIn || record[1] != kRequestTypeVendor ||
      record[2] != kRecipientDevice) {
    return false;
  }
  request.direction = record[0];
  request.number = record[4];
  request.value = static_cast<uint16_t>(record[6] | (record[7] << 8));
  request.index = static_cast<uint16_t>(record[8] | (record[9] << 8));
  return true;
}

}  // namespace device
