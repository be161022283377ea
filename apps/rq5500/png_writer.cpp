#include "png_writer.h"

#define ZLIB_CONST  // zlib's input pointer is then const, as the frame is
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace cli {
namespace {

// A frame is written once, at the end of a run that took seconds to capture, so the file's size
// matters more than some tens of milliseconds. zlib's default level keeps most of the gain: the
// test chart shrinks 27-fold, a noisy camera picture 3-fold, in 30 to 180 ms. Its highest level
// makes files 10 to 17 % smaller for four to six times the time, nearly a second on noisy frames.
constexpr int kCompressionLevel = Z_DEFAULT_COMPRESSION;
constexpr int kWindowBits = 15;  // the largest window, 32 KiB: a match may reach eight rows back
constexpr int kMemoryLevel = 9;  // the largest hash tables (a few hundred KiB once): fewer misses
// Image data is split into chunks of this size, so memory does not grow with the picture.
constexpr size_t kImageDataChunkBytes = size_t{1} << 16;
// Each byte is stored as its difference from the byte above it: camera rows change little from
// one to the next, and the three equal bytes of a grey pixel stay equal.
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kBitsPerSample = 8;
constexpr uint8_t kColourTypeGrey = 0;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint32_t kLargestChunk = 0x7FFFFFFF;
constexpr size_t kChunkFrameBytes = 12;  // length, type and CRC
constexpr size_t kSignatureBytes = 8;
constexpr size_t kHeaderBytes = 13;

void PutBig32(uint8_t* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<uint8_t>(v >> shift);
}

bool WriteChunk(std::FILE* file, const char type[4], const uint8_t* data, size_t size) {
  if (size > kLargestChunk) return false;
  uint8_t head[8];
  PutBig32(head, static_cast<uint32_t>(size));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<uint8_t>(type[i]);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  uint8_t tail[4];
  PutBig32(tail, static_cast<uint32_t>(crc));
  return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

// Compresses the filtered scanlines into a zlib stream written as a sequence of IDAT chunks.
class ImageDataWriter {
 public:
  explicit ImageDataWriter(std::FILE* file) : file_(file), chunk_(kImageDataChunkBytes) {
    ready_ = deflateInit2(&stream_, kCompressionLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                          Z_DEFAULT_STRATEGY) == Z_OK;
    RestartChunk();
  }
  ~ImageDataWriter() {
    if (ready_) deflateEnd(&stream_);
  }
  ImageDataWriter(const ImageDataWriter&) = delete;
  ImageDataWriter& operator=(const ImageDataWriter&) = delete;

  bool Ready() const { return ready_; }

  bool Add(const uint8_t* data, size_t size) {
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(size);
    while (stream_.avail_in > 0) {
      if (deflate(&stream_, Z_NO_FLUSH) == Z_STREAM_ERROR || !WriteChunkIfFull()) return false;
    }
    return true;
  }

  // Ends the stream and writes what is left of it.
  bool Finish() {
    for (;;) {
      const int result = deflate(&stream_, Z_FINISH);
      if (result != Z_OK && result != Z_STREAM_END) return false;
      if (!WriteChunkIfFull()) return false;
      if (result == Z_STREAM_END) break;
    }
    const size_t used = kImageDataChunkBytes - stream_.avail_out;
    return used == 0 || WriteChunk(file_, "IDAT", chunk_.data(), used);
  }

 private:
  void RestartChunk() {
    stream_.next_out = chunk_.data();
    stream_.avail_out = static_cast<uInt>(chunk_.size());
  }

  bool WriteChunkIfFull() {
    if (stream_.avail_out != 0) return true;
    if (!WriteChunk(file_, "IDAT", chunk_.data(), chunk_.size())) return false;
    RestartChunk();
    return true;
  }

  std::FILE* file_;
  z_stream stream_{};
  std::vector<uint8_t> chunk_;
  bool ready_ = false;
};

// Fills row (counted from the top of the picture) with its samples.
using RowSource = std::function<void(uint32_t row, uint8_t* samples)>;

// Feeds the rows from the top, each as its filter type and its bytes less those above them.
bool WriteScanlines(ImageDataWriter& out, size_t rowBytes, uint32_t height,
                    const RowSource& source) {
  std::vector<uint8_t> above(rowBytes, 0);  // the row above the top one counts as zeros
  std::vector<uint8_t> current(rowBytes);
  std::vector<uint8_t> line(1 + rowBytes);
  line[0] = kFilterUp;
  for (uint32_t row = 0; row < height; ++row) {
    source(row, current.data());
    for (size_t i = 0; i < rowBytes; ++i) line[1 + i] = static_cast<uint8_t>(current[i] - above[i]);
    if (!out.Add(line.data(), line.size())) return false;
    std::swap(above, current);
  }
  return true;
}

bool WriteImage(std::FILE* file, uint32_t width, uint32_t height, uint8_t colourType,
                size_t samplesPerPixel, const RowSource& source) {
  if (file == nullptr || width == 0 || height == 0) return false;
  if (width > kLargestChunk || height > kLargestChunk) return false;
  static const uint8_t kSignature[kSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;

  uint8_t header[kHeaderBytes] = {};
  PutBig32(header, width);
  PutBig32(header + 4, height);
  header[8] = kBitsPerSample;
  header[9] = colourType;
  // Bytes 10 to 12 stay 0: deflate compression, adaptive filtering, no interlacing.
  if (!WriteChunk(file, "IHDR", header, sizeof header)) return false;
  ImageDataWriter imageData(file);
  if (!imageData.Ready() ||
      !WriteScanlines(imageData, size_t{width} * samplesPerPixel, height, source) ||
      !imageData.Finish()) {
    return false;
  }
  if (!WriteChunk(file, "IEND", nullptr, 0)) return false;
  return std::fflush(file) == 0;
}

}  // namespace

bool WritePng(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr) {
  if (bottomUpBgr == nullptr || stride < size_t{width} * 3) return false;
  return WriteImage(file, width, height, kColourTypeRgb, 3, [&](uint32_t row, uint8_t* rgb) {
    const uint8_t* bgr = bottomUpBgr + size_t{height - 1 - row} * stride;
    for (size_t i = 0; i < size_t{width} * 3; i += 3) {
      rgb[i] = bgr[i + 2];
      rgb[i + 1] = bgr[i + 1];
      rgb[i + 2] = bgr[i];
    }
  });
}

bool WriteGreyPng(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* bottomUpGrey) {
  if (bottomUpGrey == nullptr) return false;
  return WriteImage(file, width, height, kColourTypeGrey, 1, [&](uint32_t row, uint8_t* grey) {
    const uint8_t* samples = bottomUpGrey + size_t{height - 1 - row} * width;
    std::copy(samples, samples + width, grey);
  });
}

uint64_t PngFileBound(uint32_t width, uint32_t height, size_t samplesPerPixel) {
  const uint64_t scanlines = (1 + uint64_t{width} * samplesPerPixel) * height;
  const uint64_t imageData = compressBound(static_cast<uLong>(scanlines));
  const uint64_t imageChunks = imageData / kImageDataChunkBytes + 1;
  return kSignatureBytes + kChunkFrameBytes + kHeaderBytes + imageData +
         imageChunks * kChunkFrameBytes + kChunkFrameBytes;
}

}  // namespace cli
