#include "test_support/pixel_formats.h"

namespace pixel_formats {
namespace {

size_t BytesPerPixel(Format format) {
  switch (format) {
    case Format::kY800:
      return 1;
    case Format::kRgb32:
      return 4;
    case Format::kRgb24:
      break;
  }
  return 3;
}

size_t Stride(Format format, int width) {
  return (BytesPerPixel(format) * static_cast<size_t>(width) + 3) / 4 * 4;
}

// The weights of the luma, each product in double, summed red, green, blue.
uint8_t Luma(uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint8_t>((red * 0.299 + green * 0.587) + blue * 0.114);
}

}  // namespace

size_t FrameBytes(Format format, int width, int height) {
  return Stride(format, width) * static_cast<size_t>(height);
}

std::vector<uint8_t> FromRgb24(const std::vector<uint8_t>& rgb24, int width, int height,
                               Format format) {
  std::vector<uint8_t> out(FrameBytes(format, width, height));
  const size_t inStride = Stride(Format::kRgb24, width);
  const size_t outStride = Stride(format, width);
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = &rgb24[static_cast<size_t>(row) * inStride];
    // Y800 runs from the picture's top row, which is RGB24's last.
    const int outRow = format == Format::kY800 ? height - 1 - row : row;
    uint8_t* to = &out[static_cast<size_t>(outRow) * outStride];
    for (int x = 0; x < width; ++x, in += 3) {
      const uint8_t blue = in[0];
      const uint8_t green = in[1];
      const uint8_t red = in[2];
      if (format == Format::kY800) {
        *to++ = blue == green && green == red ? blue : Luma(blue, green, red);
        continue;
      }
      *to++ = blue;
      *to++ = green;
      *to++ = red;
      if (format == Format::kRgb32) *to++ = 0xFF;
    }
  }
  return out;
}

size_t ColouredPixels(const std::vector<uint8_t>& rgb24, int width, int height) {
  const size_t stride = Stride(Format::kRgb24, width);
  size_t coloured = 0;
  for (int row = 0; row < height; ++row) {
    const uint8_t* pixel = &rgb24[static_cast<size_t>(row) * stride];
    for (int x = 0; x < width; ++x, pixel += 3) {
      coloured += pixel[0] != pixel[1] || pixel[1] != pixel[2] ? 1 : 0;
    }
  }
  return coloured;
}

}  // namespace pixel_formats
