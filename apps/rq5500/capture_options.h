#pragma once
// What the commands that turn frames into a picture (capture, stream) take from their command
// line, and how they write the last frame.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "imaging/context_settings.h"
#include "options.h"
#include "output_file.h"

namespace cli {

enum class ImageFormat { Bmp, Png };

struct CaptureSettings {
  uint32_t frames = 10;
  std::string out;
  SensorSettings sensor;
  std::string autoExposure = "on";
  uint32_t target = imaging::kDefaultAutoExposureTarget;
  bool hflip = false;
  bool vflip = false;
  std::string levels = "0,255";
  std::string vignetting = "0";
  std::string rect;

  // Parsed from the texts above.
  ImageFormat format = ImageFormat::Bmp;
  bool autoExposureOn = true;
  uint32_t levelRange[2] = {0, 255};
  double vignettingAmount = 0;
  bool hasRect = false;
  int32_t rectangle[4] = {};
};

// The picture format that a file name's extension asks for (.bmp or .png, in any case); nothing
// for another.
std::optional<ImageFormat> ImageFormatOf(const std::string& path);
// Declares --frames, --out, the sensor options and the picture options.
void DeclareCaptureOptions(Options& options, CaptureSettings& settings);
// Checks and converts the texts; false with error for the first bad one.
bool InterpretCaptureSettings(CaptureSettings& settings, std::string& error);
// Who sees whether a camera is attached: the program's own camera link, or the registered module
// that the command streams through (the module's cameras are the ones that count there).
enum class CameraCheck { kOwnLink, kLeftToTheModule };
// What capture and stream do before they touch the camera: declare and parse their options,
// attach the simulated cameras, open the output file (so that an unwritable path or a full disk
// fails at once) and, with kOwnLink, see that the chosen camera is there. The exit code when the
// command is done already.
std::optional<int> PrepareCaptureCommand(CameraCommandLine& line,
                                         const std::vector<std::string>& args,
                                         CaptureSettings& settings, std::optional<OutputFile>& file,
                                         CameraCheck check);
// The most bytes the picture of one output frame takes in the format.
uint64_t OutputFrameFileBound(ImageFormat format);
// Writes one bottom-up BGR24 output frame of the camera's size; false when a write failed.
bool WriteOutputFrame(std::FILE* file, ImageFormat format, const uint8_t* output);

}  // namespace cli
