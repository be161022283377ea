/*
 * Maps each known transfer state to fixed text for messages.
 */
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
  // States without a case land here, so callers always get a printable string.
  return "unknown";
}

}  // namespace cli
