#pragma once
// Writes a bottom-up BGR24 frame as an 8-bit RGB PNG file (top row first), its image data in
// stored (uncompressed) deflate blocks so that no compression library is needed.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace cli {

// stride: bytes per row of pixels, at least 3 x width. False when any write fails.
bool WritePng(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr);

// The checksums the format uses: CRC-32 of the chunks and Adler-32 of the zlib stream.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace cli
