#pragma once
// The picture the simulated sensor sees: a test chart of gradients, bars, rings and fine
// checkers, as a brightness of 0..255 at the reference exposure; the camera scales it by the
// programmed exposure and gain and clips it as a sensor does.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class Scene {
 public:
  Scene();
  // Brightness at raw offset (row-major, 1360 x 1024).
  uint8_t At(size_t offset) const { return chart_[offset]; }

 private:
  std::vector<uint8_t> chart_;
};

// Table that maps chart brightness to the sensor's output for an exposure and gain.
void BuildResponse(double exposureUs, double gainFactor, uint8_t (&response)[256]);

}  // namespace sim
