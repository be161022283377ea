#pragma once
// The device record a camera leaves the factory with: the offset of the serial-number record,
// the tag '2', the size of the fault-pixel table, the table compressed with bzip2, and the
// 32-byte serial-number record (all zero: not yet given one).

#include <cstdint>
#include <vector>

namespace sim {

struct StuckPixel {
  uint32_t x;
  uint32_t y;
};

// The record for these defective pixels (at most 2047); empty when compression fails.
std::vector<uint8_t> BuildDeviceRecord(const std::vector<StuckPixel>& pixels);
// The length word the camera reports for a record: the offset of its serial-number record.
uint32_t RecordLengthWord(const std::vector<uint8_t>& record);

}  // namespace sim
