#include <cstdio>

#include "camera_commands.h"
#include "commands.h"

#if RQ_SIM_DEVICE
#include "simulated_cameras.h"
#endif

namespace cli {

CameraCommandLine::CameraCommandLine(const char* usage) : usage_(usage) {
  options_.Flag("--help", &help_, "show these options");
}

std::optional<int> CameraCommandLine::Parse(const std::vector<std::string>& args) {
#if RQ_SIM_DEVICE
  options_.Text("--sim-instances", &simulatedInstances_,
                "simulated cameras at these instances, e.g. 0,3 or none (default 0)");
  options_.Flag("--sim-unpaced", &simulatedUnpaced_,
                "simulated cameras send frames as fast as they are read, not at the frame rate");
#endif
  std::string error;
  if (!options_.Parse(args, error)) return Fail(kExitUsage, error);
  if (help_) {
    std::printf("%s\n\n%s", usage_, options_.Describe().c_str());
    return kExitOk;
  }
  return std::nullopt;
}

std::optional<int> CameraCommandLine::AttachCameras() const {
#if RQ_SIM_DEVICE
  std::string error;
  if (!AttachSimulatedCameras(simulatedInstances_, !simulatedUnpaced_, error))
    return Fail(kExitUsage, error);
#endif
  return std::nullopt;
}

void DeclareSensorOptions(Options& options, SensorSettings& settings, bool startingPoint) {
  const std::string from = startingPoint ? " to start from" : "";
  options.Unsigned("--exposure", &settings.exposureUs, kEngineExposureRange.min,
                   kEngineExposureRange.max,
                   ("exposure time in microseconds" + from + " (default " +
                    std::to_string(kEngineExposureRange.defaultValue) + ")")
                       .c_str());
  options.Unsigned("--gain", &settings.gain, kEngineGainRange.min, kEngineGainRange.max,
                   ("gain" + from + ", 100 = 1.0x (default " +
                    std::to_string(kEngineGainRange.defaultValue) + ")")
                       .c_str());
  options.Unsigned(
      "--level", &settings.level, 0, 1,
      ("frame-rate level, 0 or 1 (default " + std::to_string(kDefaultFrameRateLevel) + ")")
          .c_str());
}

}  // namespace cli
