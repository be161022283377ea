/*
 * Decodes a device record in a fixed order: header checks, fault-pixel table, then serial number.
 * The serial number is looked at only once the table has decoded, so a block that is no decodable
 * record never causes a write to the camera. A stored number that passes validation is copied;
 * otherwise a new one is made and sent back behind the unchanged leading bytes.
 */
#include "engine/device_record.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/fault_table.h"

namespace {

// Four bytes of offset, one tag byte and four bytes of decompressed size: 4 + 1 + 4 = 9.
constexpr size_t kHeaderSize = 9;
constexpr size_t kTagOffset = 4;
constexpr uint8_t kRecordTag = '2';

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Gives the camera a new serial number: the record's first serialOffset bytes, then the number.
void WriteBackNewSerial(DeviceRecord& record, const uint8_t* block, uint32_t serialOffset,
                        RecordWriter write, void* writeArgument) {
  if (!MakeSerialNumber(record.serialNumber) || write == nullptr) return;
  const size_t length = size_t{serialOffset} + kSerialNumberSize;
  const std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length]);
  if (!copy) return;
  std::memcpy(copy.get(), block, serialOffset);
  std::memcpy(copy.get() + serialOffset, record.serialNumber, kSerialNumberSize);
  record.serialValid = write(copy.get(), length, writeArgument);
}

}  // namespace

void LoadRecord(DeviceRecord& record, const uint8_t* block, size_t size, RecordWriter write,
                void* writeArgument) {
  // Set first, so that every early return below reports no table.
  record.faultPixelCount = -1;
  if (block == nullptr || size < kHeaderSize) return;
  const uint32_t serialOffset = ReadU32(block);
  if (serialOffset < kHeaderSize || block[kTagOffset] != kRecordTag) return;
  int32_t count = -1;
  if (!DecodeFaultTable(block, serialOffset, size, record.faultPixels, count)) return;
  SortFaultPixels(record.faultPixels, count);
  record.faultPixelCount = count;

  // The table may fit where the number does not: with size 8192, the largest offset that passes is
  // 8160.
  if (uint64_t{serialOffset} + kSerialNumberSize > size) return;
  const char* stored = reinterpret_cast<const char*>(block + serialOffset);
  if (IsValidSerialNumber(stored)) {
    std::memcpy(record.serialNumber, stored, kSerialNumberSize);
    record.serialValid = true;
    return;
  }
  WriteBackNewSerial(record, block, serialOffset, write, writeArgument);
}
