/*
 * Parses the whole list of instance numbers into flags and only then attaches cameras to the
 * process's bus, so a bad item attaches nothing.
 */
#include "simulated_cameras.h"

#include <cstdint>

#include "device/link_protocol.h"
#include "options.h"
#include "sim/bus.h"
#include "sim/process_bus.h"

namespace cli {

bool AttachSimulatedCameras(const std::string& instances, bool paced, std::string& error) {
  if (instances == "none") return true;
  bool wanted[device::kInstanceCount] = {};
  size_t start = 0;
  for (;;) {
    const size_t comma = instances.find(',', start);
    // Without a further comma the count is npos minus start, which substr cuts to the rest of the
    // string.
    const std::string item = instances.substr(start, comma - start);
    uint32_t instance = 0;
    if (!ParseUnsigned(item, 0, device::kInstanceCount - 1, instance)) {
      error =
          "option --sim-instances needs instance numbers from 0 to 15 separated by commas (or "
          "none), "
          "not '" +
          instances + "'";
      return false;
    }
    // A repeated number sets the same flag again: 3,0,3 attaches slots 0 and 3 once each.
    wanted[instance] = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (unsigned slot = 0; slot < device::kInstanceCount; ++slot) {
    if (wanted[slot]) sim::ProcessBus().Attach(slot, sim::CameraOptions{paced});
  }
  return true;
}

}  // namespace cli
