#pragma once
// The sensor's initialisation table, played in order by InitSensor.

#include <cstddef>
#include <cstdint>

namespace device {

struct SensorRow {
  enum Kind : uint8_t { kWrite, kWait };
  Kind kind;
  uint8_t reg;
  uint32_t data;  // register data, or milliseconds for a wait
};

constexpr size_t kSensorTableRows = 108;
extern const SensorRow kSensorTable[kSensorTableRows];

}  // namespace device
