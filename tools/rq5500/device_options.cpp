/*
 * Declares the simulated-camera option and attaches those cameras in builds with RQ_SIM_DEVICE; in
 * others it declares nothing and Apply just succeeds. Apply reads the text that parsing stores, so
 * it comes after parsing.
 */
#include "camera_commands.h"

#if RQ_SIM_DEVICE
#include "simulated_cameras.h"
#endif

namespace cli {

void DeviceOptions::Declare(Options& options) {
#if RQ_SIM_DEVICE
  options.Text("--sim-instances", &simulatedInstances_,
               "simulated cameras at these instances, e.g. 0,3 or none (default 0)");
#else
  (void)options;
#endif
}

bool DeviceOptions::Apply(std::string& error) const {
#if RQ_SIM_DEVICE
  return AttachSimulatedCameras(simulatedInstances_, error);
#else
  (void)error;
  return true;
#endif
}

}  // namespace cli
