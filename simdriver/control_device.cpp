/*
 * Executes the control device's commands against the simulated bus, the kernel side and the
 * process clock. Run unpacks a record and frames the reply, Execute handles the commands for the
 * whole driver and for attaching, and Inspect handles those that need a camera. The cameras in
 * attached_ outlive their detachment, until the slot is attached again or DetachAll drops them.
 */
#include "simdriver/control_device.h"

#include <cstring>
#include <utility>

#include "platform/clock.h"

namespace simdriver {
namespace {

constexpr uint32_t kErrorInvalidFunction = 1;

std::vector<uint8_t> U32(uint32_t value) {
  ByteWriter writer;
  writer.Put(value);
  return writer.Bytes();
}

}  // namespace

ControlDevice::~ControlDevice() {
  // Cameras go first, while the clock they may wait on still exists; the process then leaves
  // clock_ before the member is destroyed.
  DetachAll();
  if (clock_) platform::SetClock(nullptr);
}

Answer ControlDevice::Run(const uint8_t* input, size_t inputSize, uint8_t* output,
                          size_t outputSize) {
  ByteReader reader(input, inputSize);
  CommandHeader header{};
  if (!DecodeCommandHeader(reader, header)) return {platform::kErrorInvalidParameter, 0};
  std::vector<uint8_t> reply;
  const uint32_t error = Execute(header, reader, reply);
  if (error != 0) return {error, 0};
  if (output == nullptr || outputSize < kReplySizeBytes)
    return {platform::kErrorInvalidParameter, 0};
  const auto size = static_cast<uint32_t>(reply.size());
  std::memcpy(output, &size, kReplySizeBytes);
  // The command has already run at this point, and a caller that asks again runs it again. With 12
  // bytes of output, 8 are left for the body, so a body of 10 is answered by its count alone. The
  // size check above keeps this subtraction from wrapping.
  if (outputSize - kReplySizeBytes < reply.size()) return {0, kReplySizeBytes};
  if (!reply.empty()) std::memcpy(output + kReplySizeBytes, reply.data(), reply.size());
  return {0, static_cast<uint32_t>(kReplySizeBytes + reply.size())};
}

uint32_t ControlDevice::Execute(const CommandHeader& header, ByteReader& payload,
                                std::vector<uint8_t>& reply) {
  const auto command = static_cast<Command>(header.command);
  switch (command) {
    case Command::kReset:
      DetachAll();
      UseClock(header.argument);
      return 0;
    case Command::kSettle: {
      NextAction next{false, 0};
      if (clock_) next.pending = clock_->NextActionTime(next.atMs);
      reply = EncodeNextAction(next);
      return 0;
    }
    case Command::kAdvanceClock:
      if (!clock_) return platform::kErrorInvalidParameter;
      // The clock only moves forward: at 500, an argument of 800 advances it by 300, while 400
      // changes nothing and still succeeds.
      if (header.argument > clock_->NowMs()) clock_->Advance(header.argument - clock_->NowMs());
      return 0;
    case Command::kOpenHandles:
      reply = U32(static_cast<uint32_t>(cameras_.OpenCount()));
      return 0;
    default:
      break;
  }
  // The commands above ignore the slot. From here on it indexes attached_, so it must be in range
  // first.
  if (header.slot >= device::kInstanceCount) return platform::kErrorInvalidParameter;
  const unsigned slot = header.slot;
  switch (command) {
    case Command::kAttach:
      attached_[slot] = bus_.Attach(slot, sim::CameraOptions{header.argument != 0});
      return kernel_.Publish(slot) ? 0 : platform::kErrorGenFailure;
    case Command::kDetach:
      // The device is withdrawn before its camera leaves the bus, in the same order as in
      // DetachAll. attached_ keeps the camera, so its logs and counters can still be read.
      kernel_.Withdraw(slot);
      bus_.Detach(slot);
      return 0;
    default:
      break;
  }
  if (!attached_[slot]) return platform::kErrorFileNotFound;
  return Inspect(command, *attached_[slot], header.argument, payload, reply);
}

uint32_t ControlDevice::Inspect(Command command, sim::Camera& camera, uint64_t argument,
                                ByteReader& payload, std::vector<uint8_t>& reply) {
  switch (command) {
    case Command::kGetFaults:
      reply = EncodeFaults(camera.Faults());
      return 0;
    case Command::kSetFaults: {
      // Decoding into a local script keeps the camera's own one unchanged when the payload is
      // malformed.
      sim::FaultScript faults;
      if (!DecodeFaults(payload, faults)) return platform::kErrorInvalidParameter;
      camera.Faults() = std::move(faults);
      return 0;
    }
    case Command::kCounters:
      // The values are matched to the members of CameraCounters by position, so their order must
      // follow that struct.
      reply = EncodeCounters({camera.StreamMode(), camera.LinkWord(),
                              static_cast<uint64_t>(camera.PendingReads()), camera.ReadsStarted(),
                              camera.TransfersDelivered(), camera.GenerationNanoseconds(),
                              camera.ProgrammedExposureUs(), camera.ProgrammedGain()});
      return 0;
    case Command::kRegisterLog:
      reply = EncodeRegisterLog(camera.RegisterLog());
      return 0;
    case Command::kClearRegisterLog:
      camera.ClearRegisterLog();
      return 0;
    case Command::kRequestLog:
      reply = EncodeRequestLog(camera.RequestLog());
      return 0;
    case Command::kClearRequestLog:
      camera.ClearRequestLog();
      return 0;
    case Command::kRegister:
      reply = U32(camera.Register(static_cast<uint8_t>(argument)));
      return 0;
    case Command::kRecord:
      reply = camera.Record();
      return 0;
    case Command::kPresetRecord:
      // The record is whatever follows the command header; it has no count of its own, and an
      // empty payload gives an empty record.
      camera.PresetRecord(
          std::vector<uint8_t>(payload.Here(), payload.Here() + payload.Remaining()),
          static_cast<uint32_t>(argument));
      return 0;
    case Command::kSetDefectivePixels: {
      std::vector<sim::StuckPixel> pixels;
      if (!DecodePixels(payload, pixels)) return platform::kErrorInvalidParameter;
      camera.SetDefectivePixels(std::move(pixels));
      return 0;
    }
    case Command::kRenderFrame:
      reply.resize(device::kRawFrameBytes);
      camera.RenderFrame(reply.data());
      return 0;
    default:
      return kErrorInvalidFunction;
  }
}

void ControlDevice::DetachAll() {
  for (unsigned slot = 0; slot < device::kInstanceCount; ++slot) {
    if (bus_.At(slot)) {
      kernel_.Withdraw(slot);
      bus_.Detach(slot);
    }
    // Slots whose camera was detached earlier are cleared too, so inspecting any slot fails with
    // file-not-found until the next attach.
    attached_[slot].reset();
  }
}

void ControlDevice::UseClock(uint64_t argument) {
  // No camera is attached now, so nothing waits on the clock being replaced.
  std::unique_ptr<platform::ManualClock> next;
  if (argument != 0) next = std::make_unique<platform::ManualClock>(argument);
  // The process is switched over before clock_ is assigned, because the assignment destroys the
  // old clock. A null next selects the system clock; when there was no manual clock either,
  // nothing needs switching.
  if (next || clock_) platform::SetClock(next.get());
  clock_ = std::move(next);
}

}  // namespace simdriver
