/*
 * Checks the BMP and PNG writers by the bytes they put in a file. Each image goes through Written,
 * which returns the file's content; PNG content then passes through Chunks and Unstore, which take
 * apart the container and the zlib layer and check the checksums on the way. Those checks use the
 * writer's own Crc32 and Adler32, so a separate test holds both functions to known values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "png_writer.h"

namespace cli {
namespace {

std::vector<uint8_t> Written(bool (*write)(std::FILE*, uint32_t, uint32_t, size_t, const uint8_t*),
                             uint32_t width, uint32_t height, size_t stride,
                             const std::vector<uint8_t>& frame) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  EXPECT_TRUE(write(file, width, height, stride, frame.data()));
  std::vector<uint8_t> bytes(1 << 20);
  // A stream needs a reposition between writing and reading. The read stops at 1 MiB, far above
  // the largest image here; a longer file would come back cut.
  std::rewind(file);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return bytes;
}

// The top byte is widened first: as an int, a byte of 0x80 or more shifted by 24 would reach the
// sign bit.
uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint32_t Big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Two rows of two BGR pixels, each row padded to 8 bytes with bytes that must not leak out.
const std::vector<uint8_t> kFrame = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,  // bottom row
                                     7, 8, 9, 10, 11, 12, 0xEE, 0xEE};

TEST(BmpWriter, KeepsTheBottomUpRowsWithZeroPadding) {
  const std::vector<uint8_t> bmp = Written(WriteBmp, 2, 2, 8, kFrame);
  // 54 bytes of headers, then two rows of 2 * 3 = 6 bytes, each padded to 8.
  ASSERT_EQ(bmp.size(), 54u + 16u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Little32(&bmp[2]), 70u);   // file size
  EXPECT_EQ(Little32(&bmp[10]), 54u);  // pixel data offset
  EXPECT_EQ(Little32(&bmp[18]), 2u);   // width
  EXPECT_EQ(Little32(&bmp[22]), 2u);   // height, positive: bottom-up
  EXPECT_EQ(bmp[28], 24);              // bits per pixel
  const std::vector<uint8_t> pixels(bmp.begin() + 54, bmp.end());
  EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
}

TEST(PngWriter, ChecksumsMatchKnownValues) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(Crc32(iend, sizeof iend), 0xAE426082u);
  const char* text = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(text), std::strlen(text)), 0x11E60398u);
}

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

// Splits a PNG into chunks, checking each chunk's CRC.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& png) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
  std::vector<Chunk> chunks;
  // A chunk is length, type, data and CRC, so one without data, such as IEND, takes exactly 12
  // bytes.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t size = Big32(&png[at]);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + size)};
    // The CRC covers type and data but not the length word, hence size + 4 bytes from the type on.
    EXPECT_EQ(Big32(&png[at + 8 + size]), Crc32(&png[at + 4], size + 4)) << chunk.type;
    chunks.push_back(chunk);
    at += 12 + size;
  }
  return chunks;
}

// The data of a zlib stream made of stored blocks, checking its framing and Adler-32.
std::vector<uint8_t> Unstore(const std::vector<uint8_t>& zlib, int& blocks) {
  EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0);
  std::vector<uint8_t> data;
  size_t at = 2;
  for (bool last = false; !last;) {
    // Bit 0 marks the last block, bits 1 and 2 give its type, 0 for stored. Length and complement
    // follow, so the data starts 5 bytes in.
    last = (zlib[at] & 1) != 0;
    EXPECT_EQ(zlib[at] & 6, 0) << "stored block";
    const unsigned length = zlib[at + 1] | zlib[at + 2] << 8;
    EXPECT_EQ(length ^ (zlib[at + 3] | zlib[at + 4] << 8), 0xFFFFu);
    data.insert(data.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
    at += 5 + length;
    ++blocks;
  }
  EXPECT_EQ(at + 4, zlib.size());
  EXPECT_EQ(Big32(&zlib[at]), Adler32(data.data(), data.size()));
  return data;
}

TEST(PngWriter, TopRowFirstAsRgb) {
  const std::vector<Chunk> chunks = Chunks(Written(WritePng, 2, 2, 8, kFrame));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(Big32(&chunks[0].data[0]), 2u);
  EXPECT_EQ(Big32(&chunks[0].data[4]), 2u);
  EXPECT_EQ(chunks[0].data[8], 8);  // bits per sample
  EXPECT_EQ(chunks[0].data[9], 2);  // RGB
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  int blocks = 0;
  // Each row starts with filter byte 0. The buffer's second row is the top one, so its first
  // pixel, 7, 8, 9 in BGR, comes out first as 9, 8, 7.
  EXPECT_EQ(Unstore(chunks[1].data, blocks),
            (std::vector<uint8_t>{0, 9, 8, 7, 12, 11, 10, 0, 3, 2, 1, 6, 5, 4}));
}

TEST(PngWriter, LargeImagesSpanSeveralStoredBlocks) {
  // A stored block holds at most 65,535 bytes, so 120 * (1 + 600) = 72,120 need two.
  const uint32_t width = 200, height = 120;  // 72,120 bytes of scanlines
  std::vector<uint8_t> frame(size_t{width} * 3 * height);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7);
  const std::vector<Chunk> chunks = Chunks(Written(WritePng, width, height, width * 3, frame));
  ASSERT_EQ(chunks.size(), 3u);
  int blocks = 0;
  const std::vector<uint8_t> lines = Unstore(chunks[1].data, blocks);
  EXPECT_EQ(blocks, 2);
  ASSERT_EQ(lines.size(), size_t{height} * (1 + width * 3));
  // The last scanline is the buffer's first row; its first pixel's red is the buffer's byte 2.
  const size_t last = size_t{height - 1} * (1 + width * 3);
  EXPECT_EQ(lines[last], 0);
  EXPECT_EQ(lines[last + 1], frame[2]);
  EXPECT_EQ(lines[last + 3], frame[0]);
}

}  // namespace
}  // namespace cli
