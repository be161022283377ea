/*
 * Takes the picture options from text to checked values, and writes the resulting frame in the
 * format they chose. DeclareCaptureOptions ties each option to a field of CaptureSettings, parsing
 * fills those fields, and InterpretCaptureSettings derives the typed ones from the texts, so the
 * typed fields count only after it has succeeded. PrepareCaptureCommand runs these steps in order
 * and opens the output file. The format found from the file's extension later decides both the
 * size bound and the writer.
 */
#include "capture_options.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bmp_writer.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/link_protocol.h"
#include "imaging/output_stride.h"
#include "png_writer.h"

namespace cli {
namespace {

constexpr auto kWidth = static_cast<int32_t>(device::kFrameWidth);
constexpr size_t kBgrSamples = 3;

// A decimal number in -100..100 (the correction's amount in the cosine-fourth law).
bool ParseAmount(const std::string& text, double& out) {
  // strtod skips leading white space and would accept " 5". For an empty text it returns 0 with
  // end at the start, which would pass the end test below as a valid zero.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses trailing characters, as in "0.5x". The range test is written as a
  // negation because strtod also reads "nan": both comparisons are then false, and the negation
  // rejects it.
  if (end != text.c_str() + text.size() || !(value >= -100.0 && value <= 100.0)) return false;
  out = value;
  return true;
}

// The picture formats by the extension of their file.
const std::vector<const char*> kImageExtensions = {".bmp", ".png"};
// Runs parallel to kImageExtensions: the index that ChooseByExtension finds there selects the
// format here, so both lists need the same order and length.
constexpr ImageFormat kImageFormats[] = {ImageFormat::Bmp, ImageFormat::Png};

}  // namespace

std::optional<ImageFormat> ImageFormatOf(const std::string& path) {
  size_t format = 0;
  std::string ignored;
  // The error text is dropped because it speaks of option --out, while this function takes a path
  // from anywhere.
  if (!ChooseByExtension(path, kImageExtensions, format, ignored)) return std::nullopt;
  return kImageFormats[format];
}

void DeclareCaptureOptions(Options& options, CaptureSettings& settings) {
  options.Unsigned("--frames", &settings.frames, 1, 1000000, "frames to capture (default 10)");
  options.Text("--out", &settings.out, "FILE",
               "BMP or PNG file for the last frame, by its extension (required)");
  DeclareSensorOptions(options, settings.sensor, true);
  options.Text("--auto-exposure", &settings.autoExposure, "on|off", "auto exposure (default on)");
  options.Unsigned("--target", &settings.target, imaging::kMinAutoExposureTarget, 255,
                   "auto-exposure target level (default 120)");
  options.Flag("--hflip", &settings.hflip, "mirror each row");
  options.Flag("--vflip", &settings.vflip, "turn the picture upside down");
  options.Text("--levels", &settings.levels, "LOW,HIGH",
               "input range stretched to 0..255 (default 0,255)");
  options.Text("--vignetting", &settings.vignetting, "AMOUNT",
               "vignetting correction: 0.5 brightens the corners, -0.5 darkens them (default 0: "
               "off)");
  options.Text("--rect", &settings.rect, "LEFT,TOP,RIGHT,BOTTOM",
               "auto-exposure measuring rectangle in pixels from the top left");
}

bool InterpretCaptureSettings(CaptureSettings& s, std::string& error) {
  size_t format = 0;
  // A missing --out is caught here, since the option parser does not know which options are
  // required.
  if (!ChooseByExtension(s.out, kImageExtensions, format, error)) return false;
  s.format = kImageFormats[format];
  if (s.autoExposure != "on" && s.autoExposure != "off") {
    error = "option --auto-exposure needs on or off, not '" + s.autoExposure + "'";
    return false;
  }
  s.autoExposureOn = s.autoExposure == "on";
  // LOW has to be strictly below HIGH, so "10,10" is refused. The bound of 255 also lets
  // ApplyCaptureSettings narrow both numbers to bytes without loss.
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
    // The list parser applies one bound to all four numbers, so the order and the limit of each
    // side are tested here. "100,50,100,80" fails because LEFT equals RIGHT. The r values are
    // compared only when parsing succeeded.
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

std::optional<int> PrepareCaptureCommand(CameraCommandLine& line,
                                         const std::vector<std::string>& args,
                                         CaptureSettings& settings, std::optional<OutputFile>& file,
                                         CameraCheck check) {
  DeclareCaptureOptions(line.options(), settings);
  if (const std::optional<int> done = line.Parse(args)) return done;
  std::string error;
  // Errors in the command line come out before a camera is attached or the output file is opened.
  if (!InterpretCaptureSettings(settings, error)) return Fail(kExitUsage, error);
  if (const std::optional<int> done = line.AttachCameras()) return done;
  // The file object is made only now, so an earlier return leaves the caller's optional empty.
  file.emplace(settings.out);
  if (!file->Open(OutputFrameFileBound(settings.format))) {
    return Fail(kExitFailure, file->FailureMessage());
  }
  if (check == CameraCheck::kOwnLink) return line.CheckCamera(OwnCameraInstances());
  return std::nullopt;
}

uint64_t OutputFrameFileBound(ImageFormat format) {
  // The size of a PNG depends on how well the picture compresses, so only a bound can be given;
  // that of a BMP follows exactly from height and stride.
  return format == ImageFormat::Png
             ? PngFileBound(device::kFrameWidth, device::kFrameHeight, kBgrSamples)
             : BmpFileBytes(device::kFrameHeight, imaging::OutputStride(kWidth));
}

bool WriteOutputFrame(std::FILE* file, ImageFormat format, const uint8_t* output) {
  // output has to hold this stride times the frame height in bytes.
  const size_t stride = imaging::OutputStride(kWidth);
  return format == ImageFormat::Png
             ? WritePng(file, device::kFrameWidth, device::kFrameHeight, stride, output)
             : WriteBmp(file, device::kFrameWidth, device::kFrameHeight, stride, output);
}

}  // namespace cli
