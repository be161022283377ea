#pragma once
// The commands that talk to a camera, and what their command lines share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/link_protocol.h"
#include "engine/plhlper.h"
#include "options.h"

namespace cli {

int RunList(const std::vector<std::string>& args);
int RunRaw(const std::vector<std::string>& args);
int RunCapture(const std::vector<std::string>& args);
int RunStream(const std::vector<std::string>& args);
// The live viewer; on the host it only says that it needs Windows.
int RunPreview(const std::vector<std::string>& args);
constexpr const char* kPreviewUsage =
    "Usage: rq5500 preview\n\n"
    "Shows the live picture of the registered capture device \"RQ5500\" in a window (Windows\n"
    "only), through the system's video renderer, with the frame rate, exposure time and gain in\n"
    "its status bar. The Camera menu opens the property pages of the filter and of its pin; File\n"
    "> Save snapshot (Ctrl+S) writes the next frame as BMP or PNG. Without a registered device or\n"
    "an attached camera the window says which is missing and starts the picture as soon as both\n"
    "are there.";

// The program keeps its camera settings apart from the capture filter's.
constexpr const wchar_t* kProgramSettingsKeyPath = L"Software\\Kelvaro\\RQ5500\\rq5500";
constexpr const wchar_t* kProgramSettingsSection = L"rq5500";
constexpr const wchar_t* kProgramSettingsFileSpec = L"Kelvaro\\RQ5500";

// What a camera command does with the camera: list the attached ones, or read frames from one.
enum class CameraUse { kLists, kReadsFrames };

// No --camera: the first attached camera.
constexpr uint32_t kFirstCamera = UINT32_MAX;

// The instance numbers of the attached cameras, ascending.
struct CameraInstances {
  uint16_t numbers[device::kInstanceCount] = {};
  int count = 0;
};
// The cameras that the program's own device link sees.
CameraInstances OwnCameraInstances();

// The command line of a camera command: --help, the command's own options, the camera to read
// from (--camera, for commands that read frames), and last the simulated cameras in builds that
// use them.
class CameraCommandLine {
 public:
  // usage: what --help prints above the options.
  CameraCommandLine(const char* usage, CameraUse use);
  CameraCommandLine(const CameraCommandLine&) = delete;
  CameraCommandLine& operator=(const CameraCommandLine&) = delete;

  // For the command to declare its own options before parsing.
  Options& options() { return options_; }
  // The exit code when the command is done (help printed, or the line was wrong and the error
  // printed); nothing when it should run.
  std::optional<int> Parse(const std::vector<std::string>& args);
  // Attaches the simulated cameras the line asked for; the exit code when it was wrong.
  std::optional<int> AttachCameras() const;
  // The instance --camera chose, or kFirstCamera.
  uint32_t Camera() const { return camera_; }
  // Whether the chosen camera (without --camera, any camera) is among those attached.
  bool CameraAttached(const CameraInstances& attached) const;
  // The exit code, with the reason said, when the chosen camera is not among those attached.
  std::optional<int> CheckCamera(const CameraInstances& attached) const;
  // The instance string that chooses the camera ("vexlo-3-7141"); empty for the first one.
  std::wstring InstanceString() const;

 private:
  const char* usage_;
  const CameraUse use_;
  Options options_;
  bool help_ = false;
  uint32_t camera_ = kFirstCamera;
  std::string simulatedInstances_ = "0";
  bool simulatedUnpaced_ = false;
};

constexpr uint32_t kDefaultFrameRateLevel = 1;  // the faster of the two

// What raw and capture program into the sensor before the first frame.
struct SensorSettings {
  uint32_t exposureUs = kEngineExposureRange.defaultValue;
  uint32_t gain = kEngineGainRange.defaultValue;
  uint32_t level = kDefaultFrameRateLevel;
};
// Declares --exposure, --gain and --level; startingPoint says auto exposure may move the first two.
// The level's help gives the frame rate of each level.
void DeclareSensorOptions(Options& options, SensorSettings& settings, bool startingPoint);

}  // namespace cli
