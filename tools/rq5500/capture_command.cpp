// rq5500 capture: runs the camera engine on the first camera, turns frames into colour output as
// asked, and keeps the last one as BMP or PNG.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "imaging/context_settings.h"
#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "imaging/vignetting.h"
#include "output_file.h"
#include "platform/event.h"
#include "platform/terminal.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

// The program keeps its settings apart from the capture filter's.
constexpr const wchar_t* kSettingsKeyPath = L"Software\\Kelvaro\\RQ5500\\rq5500";
constexpr const wchar_t* kSettingsSection = L"rq5500";
constexpr const wchar_t* kSettingsFileSpec = L"Kelvaro\\RQ5500";

enum class ImageFormat { Bmp, Png };

struct CaptureSettings {
  uint32_t frames = 10;
  std::string out;
  SensorSettings sensor;
  std::string autoExposure = "on";
  uint32_t target = kDefaultAutoExposureTarget;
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

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string tail(suffix);
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const char c = text[text.size() - tail.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != tail[i]) return false;
  }
  return true;
}

// A decimal number in -100..100 (the correction's amount in the cosine-fourth law).
bool ParseAmount(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !(value >= -100.0 && value <= 100.0)) return false;
  out = value;
  return true;
}

// Checks and converts the texts; false with error for the first bad one.
bool Interpret(CaptureSettings& s, std::string& error) {
  if (s.out.empty()) {
    error = "option --out FILE.bmp or FILE.png is required";
    return false;
  }
  if (EndsWith(s.out, ".bmp")) {
    s.format = ImageFormat::Bmp;
  } else if (EndsWith(s.out, ".png")) {
    s.format = ImageFormat::Png;
  } else {
    error = "option --out needs a file name ending in .bmp or .png, not '" + s.out + "'";
    return false;
  }
  if (s.autoExposure != "on" && s.autoExposure != "off") {
    error = "option --auto-exposure needs on or off, not '" + s.autoExposure + "'";
    return false;
  }
  s.autoExposureOn = s.autoExposure == "on";
  if (!ParseUnsignedList(s.levels, 2, 0, 255, s.levelRange) || s.levelRange[0] >= s.levelRange[1]) {
    error = "option --levels needs LOW,HIGH with 0 <= LOW < HIGH <= 255, not '" + s.levels + "'";
    return false;
  }
  if (!ParseAmount(s.vignetting, s.vignettingAmount)) {
    error = "option --vignetting needs a number from -100 to 100, not '" + s.vignetting + "'";
    return false;
  }
  if (!s.rect.empty()) {
    uint32_t r[4] = {};
    const bool parsed = ParseUnsignedList(s.rect, 4, 0, device::kFrameWidth, r);
    if (!parsed || r[0] >= r[2] || r[1] >= r[3] || r[2] >= device::kFrameWidth ||
        r[3] >= device::kFrameHeight) {
      error = "option --rect needs LEFT,TOP,RIGHT,BOTTOM with LEFT < RIGHT < " +
              std::to_string(device::kFrameWidth) + " and TOP < BOTTOM < " +
              std::to_string(device::kFrameHeight) + ", not '" + s.rect + "'";
      return false;
    }
    s.hasRect = true;
    for (int i = 0; i < 4; ++i) s.rectangle[i] = static_cast<int32_t>(r[i]);
  }
  return true;
}

// What the user asked for, on the engine's context of this stream.
void ApplyCaptureSettings(CommUsbRq5500& engine, const CaptureSettings& s) {
  engine.SetExposure(s.sensor.exposureUs);
  engine.SetGain(static_cast<uint16_t>(s.sensor.gain));
  engine.SetAutoExposureEnable(s.autoExposureOn ? 1 : 0);
  engine.WithContext([&](ProcessingContext* context) {
    if (context == nullptr) return;
    SetAutoExposureTarget(context, static_cast<uint8_t>(s.target));
    SetHFlip(context, s.hflip ? 1 : 0);
    SetVFlip(context, s.vflip ? 1 : 0);
    const uint8_t low = static_cast<uint8_t>(s.levelRange[0]);
    const uint8_t high = static_cast<uint8_t>(s.levelRange[1]);
    const uint8_t lows[4] = {low, low, low, low};
    const uint8_t highs[4] = {high, high, high, high};
    SetLevelRange(context, lows, highs);
    SetVignettingEnable(context, s.vignettingAmount != 0 ? 1 : 0);
    SetVignettingAmount(context, s.vignettingAmount);
    if (s.hasRect) SetAERect(context, s.rectangle);
  });
}

std::string ExposureText(const CommUsbRq5500& engine) {
  char text[64];
  std::snprintf(text, sizeof text, "exposure %.1f ms, gain %.2fx",
                engine.LastProgrammedExposure() / 1000.0, engine.LastProgrammedGain() / 100.0);
  return text;
}

void PrintStatistics(const CommUsbRq5500& engine) {
  const EngineStatistics s = engine.ReadStatistics();
  std::printf(
      "%d frames in %.2f s (%.1f frames/s), %d of %d frame requests answered (%.1f%%), %d read "
      "passes; %s\n",
      s.goodFrames, s.elapsedMs / 1000.0, s.framesPer10s / 10.0, s.goodFrames, s.captureCalls,
      s.successPerMille / 10.0, s.readPasses, ExposureText(engine).c_str());
}

// Captures and processes the frames; the last output frame stays in output. Returns the exit code.
int Stream(CommUsbRq5500& engine, uint32_t frames, std::vector<uint8_t>& raw,
           std::vector<uint8_t>& output, bool progress) {
  // CaptureFrame takes a stop event, but nothing here sets it, so the loop ends by the frame count
  // or by a failure.
  platform::Event stop(platform::EventReset::Manual);
  uint32_t got = 0;
  while (got < frames) {
    const int result = engine.CaptureFrame(raw.data(), stop);
    if (result == device::kFrameFailed) {
      // The progress display is ended before Fail reports the error.
      if (progress) EndProgress();
      return Fail(kExitFailure, TransferStoppedMessage(got, engine.GetTransferState()));
    }
    // Any other result is neither a frame nor a failure: it is not counted, and the next pass
    // tries again.
    if (result != device::kFrameRead) continue;
    // Each frame overwrites the output of the one before, which leaves the last one there at the
    // end.
    engine.ProcessFrame(raw.data(), output.data());
    ++got;
    if (progress) ShowProgress(got, frames, ExposureText(engine));
  }
  if (progress) EndProgress();
  return kExitOk;
}

bool WriteImage(std::FILE* file, ImageFormat format, const std::vector<uint8_t>& output) {
  const size_t stride = OutputStride(kEngineFrameWidth);
  return format == ImageFormat::Png
             ? WritePng(file, kEngineFrameWidth, kEngineFrameHeight, stride, output.data())
             : WriteBmp(file, kEngineFrameWidth, kEngineFrameHeight, stride, output.data());
}

}  // namespace

int RunCapture(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 capture --out FILE.bmp|FILE.png [OPTIONS]\n\n"
      "Streams frames from the first camera through the camera engine and writes the last\n"
      "output frame.");
  CaptureSettings settings;
  Options& options = line.options();
  options.Unsigned("--frames", &settings.frames, 1, 1000000, "frames to capture (default 10)");
  options.Text("--out", &settings.out,
               "BMP or PNG file for the last frame, by extension (required)");
  DeclareSensorOptions(options, settings.sensor, true);
  options.Text("--auto-exposure", &settings.autoExposure, "on or off (default on)");
  options.Unsigned("--target", &settings.target, kMinAutoExposureTarget, 255,
                   "auto-exposure target level (default 120)");
  options.Flag("--hflip", &settings.hflip, "mirror each row");
  options.Flag("--vflip", &settings.vflip, "turn the picture upside down");
  options.Text("--levels", &settings.levels,
               "input range LOW,HIGH stretched to 0..255 (default 0,255)");
  options.Text("--vignetting", &settings.vignetting,
               "vignetting correction: 0.5 brightens the corners, -0.5 darkens them (default 0: "
               "off)");
  options.Text(
      "--rect", &settings.rect,
      "auto-exposure measuring rectangle LEFT,TOP,RIGHT,BOTTOM in pixels from the top left");
  if (const std::optional<int> done = line.Parse(args)) return *done;
  std::string error;
  if (!Interpret(settings, error)) return Fail(kExitUsage, error);
  if (const std::optional<int> done = line.AttachCameras()) return *done;

  OutputFile file(settings.out);
  if (!file.Open()) return Fail(kExitFailure, "cannot write " + settings.out);
  if (IsDevicePresent() == 0) return Fail(kExitFailure, "no camera attached");

  auto engine = std::make_unique<CommUsbRq5500>(
      kSettingsKeyPath, kSettingsSection, kSettingsFileSpec,
      static_cast<uint8_t>(settings.sensor.level), nullptr, nullptr);
  if (!engine->Start()) {
    const bool opened = engine->IsOpen();
    engine->Stop();
    return Fail(kExitFailure, opened ? "the camera rejected its sensor initialisation"
                                     : "the camera could not be opened");
  }
  ApplyCaptureSettings(*engine, settings);
  std::vector<uint8_t> raw(device::kRawFrameBytes);
  std::vector<uint8_t> output(OutputStride(kEngineFrameWidth) * kEngineFrameHeight);
  const int code = Stream(*engine, settings.frames, raw, output, platform::StdoutIsTerminal());
  if (code == kExitOk) PrintStatistics(*engine);
  engine->Stop();
  if (code != kExitOk) return code;
  if (!file.Finish(WriteImage(file.Get(), settings.format, output))) {
    return Fail(kExitFailure, "cannot write " + settings.out);
  }
  return kExitOk;
}

}  // namespace cli
