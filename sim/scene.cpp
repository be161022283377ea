/*
 * Computes a fixed chart when a Scene is built and, separately, a table that turns chart
 * brightness into sensor output. The chart does not depend on exposure or gain, so a new setting
 * needs only a new table.
 */
#include "sim/scene.h"

#include <cmath>

#include "device/link_protocol.h"

namespace sim {
namespace {
constexpr double kReferenceExposureUs = 110000.0;
constexpr double kDarkLevel = 6.0;

uint8_t ChartValue(uint32_t x, uint32_t y) {
  const uint32_t w = device::kFrameWidth;
  const uint32_t h = device::kFrameHeight;
  if (y < h / 4) return static_cast<uint8_t>(x * 255 / (w - 1));          // horizontal ramp
  if (y < h / 2) return static_cast<uint8_t>(((x / 85) % 2) ? 200 : 40);  // wide bars
  if (x < w / 2) {                                                        // rings
    // The rings centre on (340, 768), and their values run from 28 to 228.
    const double dx = double(x) - w / 4.0;
    const double dy = double(y) - 3.0 * h / 4.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    return static_cast<uint8_t>(128 + 100 * std::cos(r / 6.0));
  }
  if (y < 3 * h / 4) return static_cast<uint8_t>(((x / 2 + y / 2) % 2) ? 180 : 60);  // checkers
  return static_cast<uint8_t>((y - 3 * h / 4) * 255 / (h / 4 - 1));  // vertical ramp
}
}  // namespace

Scene::Scene() : chart_(device::kRawFrameBytes) {
  for (uint32_t y = 0; y < device::kFrameHeight; ++y) {
    for (uint32_t x = 0; x < device::kFrameWidth; ++x) {
      chart_[size_t{y} * device::kFrameWidth + x] = ChartValue(x, y);
    }
  }
}

void BuildResponse(double exposureUs, double gainFactor, uint8_t (&response)[256]) {
  const double scale = exposureUs / kReferenceExposureUs * gainFactor;
  for (int i = 0; i < 256; ++i) {
    // At 55000 us and gain 1, brightness 200 gives 6 + 100 = 106. Clipping comes before the cast
    // because converting a double of 256 or more to uint8_t is undefined.
    const double level = kDarkLevel + i * scale;
    response[i] = static_cast<uint8_t>(level >= 255.0 ? 255.0 : std::floor(level));
  }
}

}  // namespace sim
