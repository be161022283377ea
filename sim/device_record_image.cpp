/*
 * Serialises defective pixels into one byte record. They are grouped and written as a
 * little-endian table, which is compressed and placed behind a nine-byte header, with zeroed
 * serial bytes last. The header's first word is filled in once the compressed size is known, and
 * RecordLengthWord reads that word back.
 */
#include "sim/device_record_image.h"

#include <bzlib.h>

#include <map>
#include <utility>

namespace sim {
namespace {
constexpr uint8_t kTag = '2';
constexpr uint16_t kTableVersion = 1;
constexpr uint32_t kHighPartStep = 255;  // coordinates split into a multiple of 255 and the rest
constexpr size_t kHeaderSize = 9;
constexpr size_t kSerialBytes = 32;

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> BuildDeviceRecord(const std::vector<StuckPixel>& pixels) {
  // Pixels are grouped by the high parts of their coordinates; a group lists its low parts of y,
  // then of x.
  std::map<std::pair<uint32_t, uint32_t>, std::vector<StuckPixel>> groups;
  for (const StuckPixel& p : pixels) {
    // Pixel (600, 300) goes to group (2, 1) and leaves the low parts 90 and 45, so a coordinate
    // below 65280 fits in two bytes.
    groups[{p.x / kHighPartStep, p.y / kHighPartStep}].push_back(p);
  }
  std::vector<uint8_t> table = {kTag};
  PutU16(table, kTableVersion);
  PutU32(table, static_cast<uint32_t>(pixels.size()));
  for (const auto& [high, members] : groups) {
    table.push_back(static_cast<uint8_t>(high.first));
    table.push_back(static_cast<uint8_t>(high.second));
    PutU16(table, static_cast<uint16_t>(members.size()));
    for (const StuckPixel& p : members) table.push_back(static_cast<uint8_t>(p.y % kHighPartStep));
    for (const StuckPixel& p : members) table.push_back(static_cast<uint8_t>(p.x % kHighPartStep));
  }

  // Incompressible input grows under bzip2; one percent plus 600 bytes covers its worst case, so
  // the output fits.
  std::vector<uint8_t> compressed(table.size() + table.size() / 100 + 600);
  unsigned int compressedSize = static_cast<unsigned int>(compressed.size());
  if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(compressed.data()), &compressedSize,
                               reinterpret_cast<char*>(table.data()),
                               static_cast<unsigned int>(table.size()), 9, 0, 0) != BZ_OK) {
    return {};
  }
  std::vector<uint8_t> record(4, 0);
  record.push_back(kTag);
  PutU32(record, static_cast<uint32_t>(table.size()));
  record.insert(record.end(), compressed.begin(), compressed.begin() + compressedSize);
  // Set before the serial bytes are appended, so the word is 9 plus the compressed size, the
  // offset where they start.
  SetU32(record, 0, static_cast<uint32_t>(record.size()));
  record.resize(record.size() + kSerialBytes, 0);
  return record;
}

uint32_t RecordLengthWord(const std::vector<uint8_t>& record) {
  // A record too short for a header, such as the empty one after a failed compression, gives 0.
  if (record.size() < kHeaderSize) return 0;
  return uint32_t{record[0]} | (uint32_t{record[1]} << 8) | (uint32_t{record[2]} << 16) |
         (uint32_t{record[3]} << 24);
}

}  // namespace sim
