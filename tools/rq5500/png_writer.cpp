#include "png_writer.h"

#include <array>
#include <cstring>
#include <vector>

namespace cli {
namespace {

constexpr size_t kStoredBlockMax = 65535;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool WriteChunk(std::FILE* file, const char type[4], const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return false;
  std::vector<uint8_t> head;
  PutBig32(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uint32_t crc = Crc32(head.data() + 4, 4);
  crc = Crc32(data, size, crc);
  std::vector<uint8_t> tail;
  PutBig32(tail, crc);
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

// The filtered scanlines: per row from the top, filter type 0 and the row as RGB.
std::vector<uint8_t> Scanlines(uint32_t width, uint32_t height, size_t stride,
                               const uint8_t* bottomUpBgr) {
  std::vector<uint8_t> lines;
  lines.reserve(size_t{height} * (1 + size_t{width} * 3));
  for (uint32_t row = height; row-- > 0;) {
    const uint8_t* bgr = bottomUpBgr + size_t{row} * stride;
    lines.push_back(0);
    for (uint32_t x = 0; x < width; ++x, bgr += 3) {
      lines.push_back(bgr[2]);
      lines.push_back(bgr[1]);
      lines.push_back(bgr[0]);
    }
  }
  return lines;
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  out.reserve(data.size() + data.size() / kStoredBlockMax * 5 + 16);
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // no preset dictionary; header check: 0x7801 % 31 == 0
  size_t offset = 0;
  do {
    const size_t size = std::min(data.size() - offset, kStoredBlockMax);
    const bool last = offset + size == data.size();
    out.push_back(last ? 1 : 0);  // final-block bit, block type 00
    const auto length = static_cast<uint16_t>(size);
    const auto complement = static_cast<uint16_t>(~length);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(complement));
    out.push_back(static_cast<uint8_t>(complement >> 8));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset + size));
    offset += size;
  } while (offset < data.size());
  PutBig32(out, Adler32(data.data(), data.size()));
  return out;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
  constexpr uint32_t kModulus = 65521;
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

bool WritePng(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr) {
  if (file == nullptr || bottomUpBgr == nullptr || width == 0 || height == 0) return false;
  if (stride < size_t{width} * 3 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;

  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.push_back(8);  // bits per sample
  header.push_back(2);  // RGB
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering
  header.push_back(0);  // not interlaced
  if (!WriteChunk(file, "IHDR", header.data(), header.size())) return false;
  const std::vector<uint8_t> data = StoredZlib(Scanlines(width, height, stride, bottomUpBgr));
  if (!WriteChunk(file, "IDAT", data.data(), data.size())) return false;
  if (!WriteChunk(file, "IEND", nullptr, 0)) return false;
  return std::fflush(file) == 0;
}

}  // namespace cli
