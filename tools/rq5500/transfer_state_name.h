#pragma once
// Words for the camera link's transfer state, for messages.

#include "device/dtusb_rq5500.h"

namespace cli {

const char* TransferStateName(device::TransferState state);

}  // namespace cli
