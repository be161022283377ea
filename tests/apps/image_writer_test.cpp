#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint32_t Big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Two rows of two BGR pixels, each row padded to 8 bytes with bytes that must not leak out.
const std::vector<uint8_t> kFrame = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,  // bottom row
                                     7, 8, 9, 10, 11, 12, 0xEE, 0xEE};

TEST(BmpWriter, KeepsTheBottomUpRowsWithZeroPadding) {
  const std::vector<uint8_t> bmp = Written(WriteBmp, 2, 2, 8, kFrame);
  ASSERT_EQ(bmp.size(), 54u + 16u);
  EXPECT_EQ(bmp.size(), BmpFileBytes(2, 8));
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

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

// Splits a PNG into chunks, checking each chunk's CRC.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& png) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
  std::vector<Chunk> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t size = Big32(&png[at]);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + size)};
    EXPECT_EQ(Big32(&png[at + 8 + size]), crc32(0, &png[at + 4], size + 4)) << chunk.type;
    chunks.push_back(chunk);
    at += 12 + size;
  }
  return chunks;
}

// The zlib stream of the IDAT chunks inflated; inflate checks the stream's framing and Adler-32.
std::vector<uint8_t> Inflated(const std::vector<Chunk>& chunks, size_t expectedBytes) {
  std::vector<uint8_t> stream;
  for (const Chunk& chunk : chunks) {
    if (chunk.type == "IDAT") stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
  }
  std::vector<uint8_t> data(expectedBytes + 1);  // one spare byte shows a stream that is too long
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = data.data();
  z.avail_out = static_cast<uInt>(data.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
  data.resize(z.total_out);
  inflateEnd(&z);
  return data;
}

// The scanlines with every filter of the format undone, as rows from the top of samples samples a
// pixel (3 for RGB).
std::vector<uint8_t> Unfiltered(const std::vector<uint8_t>& lines, uint32_t width, uint32_t height,
                                size_t samples = 3) {
  const size_t rowBytes = size_t{width} * samples;
  std::vector<uint8_t> rows(rowBytes * height);
  EXPECT_EQ(lines.size(), (1 + rowBytes) * height);
  if (lines.size() != (1 + rowBytes) * height) return rows;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t filter = lines[y * (1 + rowBytes)];
    const uint8_t* in = &lines[y * (1 + rowBytes) + 1];
    uint8_t* out = &rows[y * rowBytes];
    for (size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= samples ? out[i - samples] : 0;
      const int up = y > 0 ? out[i - rowBytes] : 0;
      const int upLeft = y > 0 && i >= samples ? out[i - rowBytes - samples] : 0;
      const int estimate = left + up - upLeft;
      const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up);
      const int toUpLeft = std::abs(estimate - upLeft);
      const int paeth = toLeft <= toUp && toLeft <= toUpLeft ? left
                        : toUp <= toUpLeft                   ? up
                                                             : upLeft;
      const int predictions[] = {0, left, up, (left + up) / 2, paeth};
      EXPECT_LT(filter, 5) << "row " << y;
      out[i] = static_cast<uint8_t>(in[i] + predictions[filter < 5 ? filter : 0]);
    }
  }
  return rows;
}

// The picture that a bottom-up BGR frame should decode to: RGB rows from the top.
std::vector<uint8_t> TopDownRgb(const std::vector<uint8_t>& frame, uint32_t width, uint32_t height,
                                size_t stride) {
  std::vector<uint8_t> rgb;
  for (uint32_t y = height; y-- > 0;) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* bgr = &frame[y * stride + x * 3];
      rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
    }
  }
  return rgb;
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
  EXPECT_EQ(Unfiltered(Inflated(chunks, 2 * (1 + 6)), 2, 2),
            (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

// A full camera frame of noise, which deflate cannot shrink, so its data spans several chunks;
// rows are padded as the pipeline pads them.
TEST(PngWriter, NoisyFullFrameDecodesToItsPixels) {
  const uint32_t width = 1361, height = 1024;
  const size_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> frame(stride * height);
  uint32_t state = 1;
  for (uint8_t& byte : frame) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  const std::vector<Chunk> chunks = Chunks(Written(WritePng, width, height, stride, frame));
  EXPECT_GT(std::count_if(chunks.begin(), chunks.end(),
                          [](const Chunk& chunk) { return chunk.type == "IDAT"; }),
            1);
  EXPECT_EQ(chunks.back().type, "IEND");
  EXPECT_TRUE(Unfiltered(Inflated(chunks, height * (1 + width * 3)), width, height) ==
              TopDownRgb(frame, width, height, stride));
}

// A raw camera frame: grey samples, rows without padding, the picture's bottom row first.
TEST(PngWriter, GreyFrameTopRowFirst) {
  const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6};  // rows {1, 2}, {3, 4}, {5, 6}
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteGreyPng(file, 2, 3, raw.data()));
  std::vector<uint8_t> png(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  ASSERT_EQ(std::fread(png.data(), 1, png.size(), file), png.size());
  std::fclose(file);
  const std::vector<Chunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].data[8], 8);  // bits per sample
  EXPECT_EQ(chunks[0].data[9], 0);  // grey
  EXPECT_EQ(Unfiltered(Inflated(chunks, 3 * (1 + 2)), 2, 3, 1),
            (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

// The room a picture's file reserves holds even a frame that deflate cannot shrink.
TEST(PngWriter, TheBoundHoldsAFrameOfNoise) {
  const uint32_t width = 1360, height = 1024;
  const size_t stride = width * 3;
  std::vector<uint8_t> frame(stride * height);
  uint32_t state = 7;
  for (uint8_t& byte : frame) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  EXPECT_LE(Written(WritePng, width, height, stride, frame).size(), PngFileBound(width, height, 3));
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteGreyPng(file, width, height, frame.data()));
  EXPECT_LE(static_cast<uint64_t>(std::ftell(file)), PngFileBound(width, height, 1));
  std::fclose(file);
}

TEST(PngWriter, RefusesFramesItCannotDescribe) {
  struct Case {
    const char* what;
    uint32_t width, height;
    size_t stride;
    const uint8_t* pixels;
  };
  const Case cases[] = {
      {"no width", 0, 2, 8, kFrame.data()},
      {"no height", 2, 0, 8, kFrame.data()},
      {"rows shorter than the width", 2, 2, 5, kFrame.data()},
      {"no pixels", 2, 2, 8, nullptr},
  };
  for (const Case& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(WritePng(file, c.width, c.height, c.stride, c.pixels)) << c.what;
    EXPECT_EQ(std::ftell(file), 0) << c.what;
    std::fclose(file);
  }
  EXPECT_FALSE(WritePng(nullptr, 2, 2, 8, kFrame.data()));
}

}  // namespace
}  // namespace cli
