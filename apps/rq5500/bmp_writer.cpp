/*
 * Serialises a frame as a 54-byte header followed by the pixel rows. WriteBmp checks the sizes
 * before the first byte goes out, builds the header in memory through a cursor that Put16 and
 * Put32 move along, then writes the rows one at a time and flushes. BmpFileBytes supplies the size
 * stored in the header, so a caller that asks for it beforehand gets the same figure.
 */
#include "bmp_writer.h"

namespace cli {
namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

// The cursor is taken by reference, so each call leaves it behind the bytes just stored. Shifting
// puts the low byte first, as BMP needs, whatever the host's byte order.
void Put16(uint8_t*& p, uint16_t v) {
  *p++ = static_cast<uint8_t>(v);
  *p++ = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteBmp(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr) {
  if (file == nullptr || bottomUpBgr == nullptr || width == 0 || height == 0) return false;
  // BMP holds width and height as signed numbers, and a negative height would mean rows stored
  // top-down.
  if (stride < size_t{width} * 3 || stride % 4 != 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    return false;
  }
  const uint64_t imageBytes = uint64_t{stride} * height;
  const uint64_t fileBytes = BmpFileBytes(height, stride);
  if (fileBytes > UINT32_MAX) return false;

  uint8_t header[kFileHeaderBytes + kInfoHeaderBytes];
  uint8_t* p = header;
  *p++ = 'B';
  *p++ = 'M';
  Put32(p, static_cast<uint32_t>(fileBytes));
  Put32(p, 0);
  Put32(p, kFileHeaderBytes + kInfoHeaderBytes);
  Put32(p, kInfoHeaderBytes);
  Put32(p, width);
  Put32(p, height);  // positive: rows bottom-up
  Put16(p, 1);       // planes
  Put16(p, 24);      // bits per pixel
  Put32(p, 0);       // no compression
  Put32(p, static_cast<uint32_t>(imageBytes));
  Put32(p, 3780);  // 96 dots per inch, as pixels per metre
  Put32(p, 3780);
  Put32(p, 0);
  Put32(p, 0);
  if (std::fwrite(header, 1, sizeof header, file) != sizeof header) return false;
  const size_t rowBytes = size_t{width} * 3;
  const uint8_t zero[3] = {};
  for (uint32_t row = 0; row < height; ++row) {
    if (std::fwrite(bottomUpBgr + row * stride, 1, rowBytes, file) != rowBytes) return false;
    // The file's rows are padded with zeros whatever the buffer's padding holds.
    const size_t padding = stride - rowBytes;
    if (padding > 0 && std::fwrite(zero, 1, padding, file) != padding) return false;
  }
  // Buffered bytes may fail only when they reach the disk, so the flush is part of the result.
  return std::fflush(file) == 0;
}

uint64_t BmpFileBytes(uint32_t height, size_t stride) {
  return kFileHeaderBytes + kInfoHeaderBytes + uint64_t{stride} * height;
}

}  // namespace cli
