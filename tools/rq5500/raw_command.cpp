// rq5500 raw: opens the first camera, programs it, reads raw frames and keeps the last as PGM.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/dtusb_rq5500.h"
#include "device/sensor_timing.h"
#include "output_file.h"
#include "pgm_writer.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/terminal.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

// Each default holds when its option is left out; an empty out means none was given. The help
// texts in RunRaw spell out these defaults by hand, so change both together.
struct RawSettings {
  uint32_t frames = 1;
  std::string out;
  uint32_t exposureUs = 110000;
  uint32_t gain = 100;
  uint32_t level = 1;
};

// Reads settings.frames frames into frame; returns the exit code.
int Capture(device::CdtusbRq5500& link, const RawSettings& settings, std::vector<uint8_t>& frame,
            bool progress) {
  // CaptureRaw needs a stop event, but nothing here sets it: the loop ends when enough frames are
  // read or a transfer fails.
  platform::Event stop(platform::EventReset::Manual);
  uint32_t got = 0;
  const uint32_t start = platform::TickCount();
  // Every read targets the start of the same buffer, so the last frame is what remains. Results
  // other than kFrameRead and kFrameFailed leave got unchanged and the loop tries again.
  while (got < settings.frames) {
    int resynced = 0;
    const int result = link.CaptureRaw(frame.data(), stop, resynced);
    if (result == device::kFrameFailed) {
      if (progress) EndProgress();
      const device::TransferState state = link.GetTransferState();
      return Fail(kExitFailure, "frame transfer stopped after " + std::to_string(got) +
                                    " frames: transfer state " + std::to_string(state) + " (" +
                                    TransferStateName(state) + ")");
    }
    if (result == device::kFrameRead) {
      ++got;
      if (progress) ShowProgress(got, settings.frames);
    }
  }
  // Unsigned subtraction survives one wrap of the counter: start 4294967290 and end 4 give 10.
  const uint32_t elapsed = platform::TickCount() - start;
  if (progress) EndProgress();
  const double seconds = elapsed / 1000.0;
  const device::TransferState state = link.GetTransferState();
  // 30 frames in 1500 ticks print as 1.50 s and 20.00 frames/s; zero elapsed ticks print a rate of
  // 0 instead of dividing by zero.
  std::printf("transfer state %d (%s), %u frames in %.2f s, %.2f frames/s\n", int{state},
              TransferStateName(state), got, seconds, seconds > 0 ? got / seconds : 0.0);
  return kExitOk;
}

}  // namespace

int RunRaw(const std::vector<std::string>& args) {
  Options options;
  DeviceOptions device;
  RawSettings settings;
  bool help = false;
  options.Flag("--help", &help, "show these options");
  options.Unsigned("--frames", &settings.frames, 1, 1000000, "raw frames to read (default 1)");
  options.Text("--out", &settings.out, "PGM file for the last frame (required)");
  options.Unsigned("--exposure", &settings.exposureUs, device::kMinExposureUs,
                   device::kMaxExposureUs, "exposure time in microseconds (default 110000)");
  options.Unsigned("--gain", &settings.gain, 100, 500, "gain, 100 = 1.0x (default 100)");
  options.Unsigned("--level", &settings.level, 0, 1, "frame-rate level, 0 or 1 (default 1)");
  device.Declare(options);
  std::string error;
  if (!options.Parse(args, error)) return Fail(kExitUsage, error);
  // Handled before the --out check, so --help works without a file name.
  if (help) {
    std::printf(
        "Usage: rq5500 raw --out FILE.pgm [OPTIONS]\n\n"
        "Reads raw frames from the first camera and writes the last one as PGM.\n\n%s",
        options.Describe().c_str());
    return kExitOk;
  }
  if (settings.out.empty()) return Fail(kExitUsage, "option --out FILE.pgm is required");
  if (!device.Apply(error)) return Fail(kExitUsage, error);

  // Opened before the camera is touched, so an unwritable path fails early.
  OutputFile file(settings.out);
  if (!file.Open()) return Fail(kExitFailure, "cannot write " + settings.out);

  if (IsDevicePresent() == 0) return Fail(kExitFailure, "no camera attached");
  auto link = std::make_unique<device::CdtusbRq5500>(static_cast<uint8_t>(settings.level));
  link->Open();
  if (!link->IsOpen()) return Fail(kExitFailure, "the camera could not be opened");
  if (!link->InitSensor()) {
    return Fail(kExitFailure, "the camera rejected its sensor initialisation");
  }
  // Exposure and gain go in after the sensor is initialised and before streaming starts. Parsing
  // limits gain to 500, so the narrowing cast loses nothing.
  link->ProgramExposure(settings.exposureUs);
  link->ProgramGain(static_cast<uint16_t>(settings.gain));
  link->StartStream();

  // CaptureRaw receives only a pointer, so this size must cover a whole raw frame.
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  const int code = Capture(*link, settings, frame, platform::StdoutIsTerminal());
  link->Close();
  // A failed capture leaves here before WritePgm, even if some frames had arrived.
  if (code != kExitOk) return code;
  if (!file.Finish(WritePgm(file.Get(), device::kFrameWidth, device::kFrameHeight, frame.data()))) {
    return Fail(kExitFailure, "cannot write " + settings.out);
  }
  return kExitOk;
}

}  // namespace cli
