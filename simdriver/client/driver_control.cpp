/*
 * Sends commands to the driver as synchronous control requests on one device handle, which Connect
 * opens and the destructor closes. The other calls are thin wrappers around Run, which encodes the
 * command, sizes the reply buffer and reports failures to the handler.
 */
#include "simdriver/client/driver_control.h"

#include <cstring>

namespace simdriver {
namespace {

// Room for most replies at the first try; larger ones are asked for again with their size.
constexpr size_t kFirstReplyBytes = 4096;

}  // namespace

DriverControl::DriverControl(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

DriverControl::~DriverControl() {
  if (Connected()) platform::NativeDeviceDriver().Close(device_);
}

bool DriverControl::Connect() {
  if (Connected()) return true;
  uint32_t error = 0;
  device_ = platform::NativeDeviceDriver().Open(kControlDevicePath, error);
  return Connected();
}

uint32_t DriverControl::Run(Command command, unsigned slot, uint64_t argument,
                            const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) {
  const std::vector<uint8_t> input = EncodeCommand(command, slot, argument, payload);
  std::vector<uint8_t> output(kFirstReplyBytes);
  uint32_t error = 0;
  // The buffer holds the count and the body, so bodies up to 4092 bytes arrive at the first try.
  // For one of 10000 bytes the driver returns only the 4-byte count; 4 differs from 10004, so
  // output grows to 10004 and the command runs a second time. An empty body passes at once, since
  // 4 equals 4 + 0.
  for (;;) {
    const platform::ControlResult result = platform::NativeDeviceDriver().Control(
        device_, kCommandIoctl, input.data(), static_cast<uint32_t>(input.size()), output.data(),
        static_cast<uint32_t>(output.size()));
    if (!result.ok) {
      error = result.error;
      break;
    }
    uint32_t size = 0;
    if (result.bytes < kReplySizeBytes) {
      error = platform::kErrorInvalidParameter;
      break;
    }
    std::memcpy(&size, output.data(), kReplySizeBytes);
    if (result.bytes == kReplySizeBytes + size) {
      if (reply != nullptr) {
        reply->assign(output.begin() + kReplySizeBytes, output.begin() + result.bytes);
      }
      return 0;
    }
    output.resize(kReplySizeBytes + size);
  }
  // Only failures get here, and reply has not been touched, so callers see it as they passed it
  // in.
  if (onFailure_) {
    onFailure_("simulated driver command " + std::to_string(static_cast<uint32_t>(command)) +
               " on slot " + std::to_string(slot) + " failed with error " + std::to_string(error));
  }
  return error;
}

bool DriverControl::Reset(uint64_t manualStartMs) {
  return Run(Command::kReset, 0, manualStartMs, {}, nullptr) == 0;
}

bool DriverControl::Attach(unsigned slot, bool paced) {
  return Run(Command::kAttach, slot, paced ? 1 : 0, {}, nullptr) == 0;
}

bool DriverControl::Detach(unsigned slot) {
  return Run(Command::kDetach, slot, 0, {}, nullptr) == 0;
}

uint32_t DriverControl::OpenHandles() {
  std::vector<uint8_t> reply;
  uint32_t count = 0;
  if (Run(Command::kOpenHandles, 0, 0, {}, &reply) == 0) {
    ByteReader(reply.data(), reply.size()).Get(count);
  }
  return count;
}

bool DriverControl::Settle(uint64_t& nextActionMs) {
  std::vector<uint8_t> reply;
  NextAction next{false, 0};
  // False means either a failed command or no action waiting; nextActionMs is left alone in both
  // cases.
  if (Run(Command::kSettle, 0, 0, {}, &reply) != 0) return false;
  ByteReader reader(reply.data(), reply.size());
  if (!DecodeNextAction(reader, next) || !next.pending) return false;
  nextActionMs = next.atMs;
  return true;
}

void DriverControl::AdvanceTo(uint64_t nowMs) {
  Run(Command::kAdvanceClock, 0, nowMs, {}, nullptr);
}

}  // namespace simdriver
