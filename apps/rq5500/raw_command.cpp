// rq5500 raw: opens the chosen camera, programs it, reads raw frames and keeps the last as a grey
// PGM or PNG picture.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/dtusb_rq5500.h"
#include "output_file.h"
#include "pgm_writer.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/terminal.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

enum class RawFormat { kPgm, kPng };

struct RawSettings {
  uint32_t frames = 1;
  std::string out;
  SensorSettings sensor;
  RawFormat format = RawFormat::kPgm;  // parsed from out
};

// The picture's format by the extension of out; false with error for another one.
bool InterpretOut(RawSettings& settings, std::string& error) {
  size_t format = 0;
  // format receives the index of the matching extension in this list, so the order here and the
  // test below belong together.
  if (!ChooseByExtension(settings.out, {".pgm", ".png"}, format, error)) return false;
  settings.format = format == 0 ? RawFormat::kPgm : RawFormat::kPng;
  return true;
}

// The size the output file is opened with, before any frame exists; a PNG's length depends on its
// content, so its figure is an upper limit.
uint64_t RawFileBound(RawFormat format) {
  return format == RawFormat::kPng ? PngFileBound(device::kFrameWidth, device::kFrameHeight, 1)
                                   : PgmFileBytes(device::kFrameWidth, device::kFrameHeight);
}

bool WriteRawFrame(std::FILE* file, RawFormat format, const uint8_t* frame) {
  return format == RawFormat::kPng
             ? WriteGreyPng(file, device::kFrameWidth, device::kFrameHeight, frame)
             : WritePgm(file, device::kFrameWidth, device::kFrameHeight, frame);
}

// Reads settings.frames frames into frame; returns the exit code.
int Capture(device::CdtusbRq5500& link, const RawSettings& settings, std::vector<uint8_t>& frame,
            bool progress) {
  platform::Event stop(platform::EventReset::Manual);
  uint32_t got = 0;
  const uint32_t start = platform::TickCount();
  // Only kFrameRead advances got. A result that is neither that nor kFrameFailed just makes the
  // loop read again, so there can be more calls than settings.frames.
  while (got < settings.frames) {
    int resynced = 0;
    const int result = link.CaptureRaw(frame.data(), stop, resynced);
    if (result == device::kFrameFailed) {
      if (progress) EndProgress();
      return Fail(kExitFailure, TransferStoppedMessage(got, link.GetTransferState()));
    }
    if (result == device::kFrameRead) {
      ++got;
      if (progress) ShowProgress(got, settings.frames);
    }
  }
  // Unsigned subtraction stays right when the tick count wraps once: a start of 4294967290 and an
  // end of 10 give 16.
  const uint32_t elapsed = platform::TickCount() - start;
  if (progress) EndProgress();
  // 30 frames in 1500 ms print as 1.50 s and 20.00 frames/s; an elapsed time of zero prints a rate
  // of 0.00 instead of dividing by it.
  const double seconds = elapsed / 1000.0;
  const device::TransferState state = link.GetTransferState();
  std::printf("transfer state %d (%s), %u frames in %.2f s, %.2f frames/s\n", int{state},
              TransferStateName(state), got, seconds, seconds > 0 ? got / seconds : 0.0);
  return kExitOk;
}

}  // namespace

int RunRaw(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 raw --out FILE [OPTIONS]\n\n"
      "Reads raw frames from the camera and writes the last one as a grey PGM or PNG picture.",
      CameraUse::kReadsFrames);
  RawSettings settings;
  Options& options = line.options();
  options.Unsigned("--frames", &settings.frames, 1, 1000000, "raw frames to read (default 1)");
  options.Text("--out", &settings.out, "FILE",
               "PGM or PNG file for the last frame, by its extension (required)");
  DeclareSensorOptions(options, settings.sensor, false);
  // A value from Parse, AttachCameras or CheckCamera is an exit code that ends the command at
  // once; an empty one lets it go on.
  if (const std::optional<int> done = line.Parse(args)) return *done;
  std::string error;
  if (!InterpretOut(settings, error)) return Fail(kExitUsage, error);
  if (const std::optional<int> done = line.AttachCameras()) return *done;

  OutputFile file(settings.out);
  // Opening the output ahead of the camera makes a path that cannot be opened fail before any
  // frame is read.
  if (!file.Open(RawFileBound(settings.format))) return Fail(kExitFailure, file.FailureMessage());

  if (const std::optional<int> done = line.CheckCamera(OwnCameraInstances())) return *done;
  auto link = std::make_unique<device::CdtusbRq5500>(static_cast<uint8_t>(settings.sensor.level));
  const std::wstring instance = line.InstanceString();
  // An empty string means there is no instance to select; a choice has to reach the link before
  // Open.
  if (!instance.empty()) link->SelectInstance(instance.c_str());
  link->Open();
  if (!link->IsOpen()) return Fail(kExitFailure, "the camera could not be opened");
  if (!link->InitSensor()) {
    return Fail(kExitFailure, "the camera rejected its sensor initialisation");
  }
  // Exposure and gain go out after the sensor initialisation and before the stream starts, so they
  // precede the first frame read.
  link->ProgramExposure(settings.sensor.exposureUs);
  link->ProgramGain(static_cast<uint16_t>(settings.sensor.gain));
  link->StartStream();

  // One buffer serves the whole run: each read goes to the same place, so after a successful
  // Capture it holds the last frame.
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  const int code = Capture(*link, settings, frame, platform::StdoutIsTerminal());
  // Closing comes before the code is looked at, so a failed capture closes the link too, and the
  // picture is written only after the camera is closed.
  link->Close();
  if (code != kExitOk) return code;
  if (!file.Write(
          [&](std::FILE* out) { return WriteRawFrame(out, settings.format, frame.data()); })) {
    return Fail(kExitFailure, file.FailureMessage());
  }
  return kExitOk;
}

}  // namespace cli
