/*
 * Prints a text header and then the samples; the size is computed from the same header format, so
 * both agree.
 */
#include "pgm_writer.h"

namespace cli {
namespace {

constexpr char kHeaderFormat[] = "P5\n%u %u\n255\n";

}  // namespace

bool WritePgm(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* pixels) {
  if (file == nullptr || pixels == nullptr) return false;
  if (std::fprintf(file, kHeaderFormat, width, height) < 0) return false;
  // The unsigned row never passes below zero: height 2 writes row 1, then row 0, and stops.
  for (uint32_t row = height; row-- > 0;) {
    if (std::fwrite(pixels + size_t{row} * width, 1, width, file) != width) return false;
  }
  return std::fflush(file) == 0;
}

uint64_t PgmFileBytes(uint32_t width, uint32_t height) {
  const int header = std::snprintf(nullptr, 0, kHeaderFormat, width, height);
  return static_cast<uint64_t>(header > 0 ? header : 0) + uint64_t{width} * height;
}

}  // namespace cli
