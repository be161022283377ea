#include "transfer_state_name.h"

namespace cli {

const char* TransferStateName(device::TransferState state) {
  switch (state) {
    case device::kFramesFlowing:
      return "frames flowing";
    case device::kNoWholeFrame:
      return "no frame for more than 20 s";
    case device::kTransferFailed:
      return "transfer failed";
    case device::kDeviceFailure:
      return "device failure";
  }
  return "unknown";
}

std::string TransferStoppedMessage(uint32_t frames, device::TransferState state) {
  return "frame transfer stopped after " + std::to_string(frames) + " frames: transfer state " +
         std::to_string(state) + " (" + TransferStateName(state) + ")";
}

}  // namespace cli
