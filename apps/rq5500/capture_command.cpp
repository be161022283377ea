// rq5500 capture: runs the camera engine on the chosen camera, turns frames into colour output as
// asked, and keeps the last one as BMP or PNG.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_commands.h"
#include "capture_options.h"
#include "commands.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "engine_controls.h"
#include "imaging/output_stride.h"
#include "output_file.h"
#include "platform/event.h"
#include "platform/terminal.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

// Captures and processes the frames; the last output frame stays in output. Returns the exit code.
int Stream(CommUsbRq5500& engine, uint32_t frames, std::vector<uint8_t>& raw,
           std::vector<uint8_t>& output, bool progress) {
  platform::Event stop(platform::EventReset::Manual);
  uint32_t got = 0;
  // got counts only frames that were read and processed. A result that is neither a failure nor a
  // read frame goes round again without counting, so the loop ends at the requested number or at a
  // failed frame.
  while (got < frames) {
    const int result = engine.CaptureFrame(raw.data(), stop);
    if (result == device::kFrameFailed) {
      // The progress display is ended before Fail prints, so the error does not land in the middle
      // of it.
      if (progress) EndProgress();
      return Fail(kExitFailure, TransferStoppedMessage(got, engine.GetTransferState()));
    }
    if (result != device::kFrameRead) continue;
    // Each frame overwrites the one before in output. As --frames is at least 1, a successful
    // return means that output holds a processed picture.
    engine.ProcessFrame(raw.data(), output.data());
    ++got;
    if (progress) ShowProgress(got, frames, ExposureText(engine));
  }
  if (progress) EndProgress();
  return kExitOk;
}

}  // namespace

int RunCapture(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 capture --out FILE [OPTIONS]\n\n"
      "Streams frames from the camera through the camera engine and writes the last output\n"
      "frame as BMP or PNG.",
      CameraUse::kReadsFrames);
  CaptureSettings settings;
  // Empty until PrepareCaptureCommand has parsed the path and opened the file.
  std::optional<OutputFile> file;
  if (const std::optional<int> done =
          PrepareCaptureCommand(line, args, settings, file, CameraCheck::kOwnLink)) {
    return *done;
  }

  auto engine = std::make_unique<CommUsbRq5500>(
      kProgramSettingsKeyPath, kProgramSettingsSection, kProgramSettingsFileSpec,
      static_cast<uint8_t>(settings.sensor.level), nullptr, nullptr);
  const std::wstring instance = line.InstanceString();
  // An empty string stands for the first camera and leaves the engine's own choice alone. The
  // selection has to come before Start.
  if (!instance.empty()) engine->SelectInstance(instance.c_str());
  if (!engine->Start()) {
    // Read before Stop, so that the message tells how far Start got: a camera that opened but did
    // not start is reported differently from one that did not open.
    const bool opened = engine->IsOpen();
    engine->Stop();
    return Fail(kExitFailure, opened ? "the camera rejected its sensor initialisation"
                                     : "the camera could not be opened");
  }
  ApplyCaptureSettings(*engine, settings);
  std::vector<uint8_t> raw(device::kRawFrameBytes);
  std::vector<uint8_t> output(imaging::OutputStride(kEngineFrameWidth) * kEngineFrameHeight);
  const int code = Stream(*engine, settings.frames, raw, output, platform::StdoutIsTerminal());
  // The counters are read while the engine is still running, ahead of Stop.
  if (code == kExitOk) PrintStatistics(*engine);
  engine->Stop();
  if (code != kExitOk) return code;
  // The picture is written only after the camera has stopped, and not at all when streaming
  // failed, as the line above has returned by then.
  if (!file->Write(
          [&](std::FILE* out) { return WriteOutputFrame(out, settings.format, output.data()); })) {
    return Fail(kExitFailure, file->FailureMessage());
  }
  return kExitOk;
}

}  // namespace cli
