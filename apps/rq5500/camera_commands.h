#pragma once
// The commands that talk to a camera, and what their command lines share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The command line of a camera command: --help, the command's own options, and last the simulated
// cameras in builds that use them.
class CameraCommandLine {
 public:
  // usage: what --help prints above the options.
  explicit CameraCommandLine(const char* usage);
  CameraCommandLine(const CameraCommandLine&) = delete;
  CameraCommandLine& operator=(const CameraCommandLine&) = delete;

  // For the command to declare its own options before parsing.
  Options& options() { return options_; }
  // The exit code when the command is done (help printed, or the line was wrong and the error
  // printed); nothing when it should run.
  std::optional<int> Parse(const std::vector<std::string>& args);
  // Attaches the simulated cameras the line asked for; the exit code when it was wrong.
  std::optional<int> AttachCameras() const;

 private:
  const char* usage_;
  Options options_;
  bool help_ = false;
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
void DeclareSensorOptions(Options& options, SensorSettings& settings, bool startingPoint);

}  // namespace cli
