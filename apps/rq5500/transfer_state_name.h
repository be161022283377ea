#pragma once
// Words for the camera link's transfer state, for messages.

#include <cstdint>
#include <string>

#include "device/dtusb_rq5500.h"

namespace cli {

const char* TransferStateName(device::TransferState state);
// Why a command stopped: "frame transfer stopped after N frames: transfer state S (name)".
std::string TransferStoppedMessage(uint32_t frames, device::TransferState state);

}  // namespace cli
