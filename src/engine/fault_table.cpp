#include "engine/fault_table.h"

#include <bzlib.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Offsets in the device record.
constexpr size_t kPlainSizeOffset = 5;
constexpr size_t kCompressedOffset = 9;
// Offsets in the decompressed table.
constexpr uint8_t kTableTag = '2';
constexpr uint16_t kTableVersion = 1;
constexpr size_t kVersionOffset = 1;
constexpr size_t kCountOffset = 3;
constexpr size_t kFirstGroupOffset = 7;
constexpr size_t kGroupHeaderSize = 4;
// A decompressed table larger than this many times the record buffer is not believed.
constexpr uint64_t kMaxExpansion = 16;
// The high parts of a coordinate count in steps of 255, not 256.
constexpr int32_t kHighPartStep = 255;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Decodes the groups of a decompressed table into out; the entry count must come out at exactly
// count, and every group must lie inside the table.
bool DecodeGroups(const uint8_t* table, size_t tableSize, int32_t count, imaging::FaultPixel* out) {
  size_t offset = kFirstGroupOffset;
  int32_t filled = 0;
  while (filled < count) {
    if (tableSize - offset < kGroupHeaderSize) return false;
    const int32_t highX = table[offset] * kHighPartStep;
    const int32_t highY = table[offset + 1] * kHighPartStep;
    const uint16_t entries = ReadU16(table + offset + 2);
    offset += kGroupHeaderSize;
    // Checked before anything is written: a group may neither overshoot the count nor the table.
    if (entries > count - filled || tableSize - offset < 2 * size_t{entries}) return false;
    const uint8_t* lowY = table + offset;
    const uint8_t* lowX = lowY + entries;
    for (uint16_t j = 0; j < entries; ++j) {
      out[filled + j] = {highX + lowX[j], highY + lowY[j]};
    }
    filled += entries;
    offset += 2 * size_t{entries};
  }
  return true;
}

}  // namespace

bool DecodeFaultTable(const uint8_t* block, uint32_t tableEnd, size_t size,
                      imaging::FaultPixel* out, int32_t& count) {
  // The compressed part must lie inside the buffer.
  if (block == nullptr || tableEnd < kCompressedOffset || tableEnd > size) return false;
  const uint32_t plainSize = ReadU32(block + kPlainSizeOffset);
  if (plainSize > kMaxExpansion * size || plainSize < kFirstGroupOffset) return false;

  const std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[plainSize]);
  if (!table) return false;
  unsigned int produced = plainSize;
  // The library takes its input through a non-const pointer but only reads it.
  char* const compressed =
      const_cast<char*>(reinterpret_cast<const char*>(block)) + kCompressedOffset;
  if (BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(table.get()), &produced, compressed,
                                 tableEnd - static_cast<uint32_t>(kCompressedOffset), 0,
                                 0) != BZ_OK ||
      produced != plainSize) {
    return false;
  }
  if (table[0] != kTableTag || ReadU16(table.get() + kVersionOffset) != kTableVersion) {
    return false;
  }
  const int32_t entries = static_cast<int32_t>(ReadU32(table.get() + kCountOffset));
  if (entries < 0 || entries > imaging::kMaxFaultPixels) return false;
  if (!DecodeGroups(table.get(), plainSize, entries, out)) return false;
  count = entries;
  return true;
}

void SortFaultPixels(imaging::FaultPixel* pixels, int32_t count) {
  if (count <= 0) return;
  std::sort(pixels, pixels + count, [](const imaging::FaultPixel& a, const imaging::FaultPixel& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
}
