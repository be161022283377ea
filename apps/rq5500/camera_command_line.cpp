/*
 * Turns the arguments of a camera command into settings and a choice of camera. A command declares
 * its own options first, then Parse adds the shared ones and stores the values in this object.
 * AttachCameras uses those values, so it follows Parse, and CheckCamera compares the choice with
 * the instances found after that. Each of these three steps returns an exit code when the command
 * has to end and nothing when it may go on.
 */
#include <cstdio>

#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/link_protocol.h"
#include "device/sensor_timing.h"

#if RQ_SIM_DEVICE
#include "simulated_cameras.h"
#endif

namespace cli {
namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

}  // namespace

CameraCommandLine::CameraCommandLine(const char* usage, CameraUse use) : usage_(usage), use_(use) {
  options_.Flag("--help", &help_, "show these options");
}

std::optional<int> CameraCommandLine::Parse(const std::vector<std::string>& args) {
  // Declared here and not in the constructor, so that the help lists these after the command's own
  // options. A second Parse on the same object would declare them twice.
  if (use_ == CameraUse::kReadsFrames) {
    options_.Unsigned("--camera", &camera_, 0, device::kInstanceCount - 1,
                      "the camera at instance N, as list shows it (default: the first attached)");
  }
#if RQ_SIM_DEVICE
  options_.Text("--sim-instances", &simulatedInstances_, "LIST",
                "simulated cameras at these instances, e.g. 0,3 or none (default 0)");
  if (use_ == CameraUse::kReadsFrames) {
    options_.Flag("--sim-unpaced", &simulatedUnpaced_,
                  "simulated cameras send frames as fast as they are read, not at the frame rate");
  }
#endif
  std::string error;
  if (!options_.Parse(args, error)) return Fail(kExitUsage, error);
  // Help is looked at only once the whole line has parsed: --help beside an unknown option still
  // ends with the usage error.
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

CameraInstances OwnCameraInstances() {
  CameraInstances attached;
  attached.count = GetDeviceInstance(attached.numbers);
  return attached;
}

// Without --camera the first turn of the loop already answers true, so one attached camera is
// enough. A count of zero or less skips the loop and answers false.
bool CameraCommandLine::CameraAttached(const CameraInstances& attached) const {
  for (int i = 0; i < attached.count; ++i) {
    if (camera_ == kFirstCamera || attached.numbers[i] == camera_) return true;
  }
  return false;
}

std::optional<int> CameraCommandLine::CheckCamera(const CameraInstances& attached) const {
  if (CameraAttached(attached)) return std::nullopt;
  // With cameras at 0 and 3, --camera 1 gets the message that names the instance; when nothing is
  // attached the number would not help, so the plain message is used.
  if (attached.count <= 0 || camera_ == kFirstCamera)
    return Fail(kExitFailure, "no camera attached");
  return Fail(kExitFailure, "no camera attached at instance " + std::to_string(camera_) +
                                " (rq5500 list shows the attached ones)");
}

std::wstring CameraCommandLine::InstanceString() const {
  return camera_ == kFirstCamera ? std::wstring() : device::DeviceName(camera_, device::kProductId);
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
  char level[160];
  // The rate is a million divided by the frame period in microseconds, so a period of 100000 would
  // show as 10.0 frames/s.
  std::snprintf(level, sizeof level,
                "frame-rate level: 0 gives %.1f frames/s, 1 gives %.1f frames/s, with exposures "
                "shorter than a frame (default %u)",
                kMicrosecondsPerSecond / device::kFramePeriodUs[0],
                kMicrosecondsPerSecond / device::kFramePeriodUs[1], kDefaultFrameRateLevel);
  options.Unsigned("--level", &settings.level, 0, 1, level);
}

}  // namespace cli
