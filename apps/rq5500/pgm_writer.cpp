#include "pgm_writer.h"

namespace cli {

bool WritePgm(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* pixels) {
  if (file == nullptr || pixels == nullptr) return false;
  if (std::fprintf(file, "P5\n%u %u\n255\n", width, height) < 0) return false;
  for (uint32_t row = height; row-- > 0;) {
    if (std::fwrite(pixels + size_t{row} * width, 1, width, file) != width) return false;
  }
  return std::fflush(file) == 0;
}

}  // namespace cli
