#pragma once
// The two fixed functions the host and the camera firmware both implement: the mask that hides
// register writes from anyone who does not know the link word, and the answer a genuine camera
// gives to a handshake challenge.

#include <cstdint>

#include "device/link_protocol.h"

namespace device {

uint16_t RegisterMask(uint16_t linkWord);

struct MaskedRegisterWrite {
  uint16_t value;
  uint16_t index;
};
MaskedRegisterWrite MaskRegisterWrite(uint16_t linkWord, uint8_t reg, uint32_t data);
// The firmware's side: recovers register and 24-bit data from a masked write.
void UnmaskRegisterWrite(uint16_t linkWord, uint16_t value, uint16_t index, uint8_t& reg,
                         uint32_t& data);

void HandshakeAnswer(const uint8_t (&challenge)[kHandshakeBytes],
                     uint8_t (&answer)[kHandshakeBytes]);

}  // namespace device
