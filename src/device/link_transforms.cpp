/*
 * Derives the register-write mask from the link word and computes handshake answers, keeping no
 * state between calls. Masking is an XOR, so the same link word restores the write. Both ends must
 * agree bit for bit, including the wraparound at 8 and 16 bits.
 */
#include "device/link_transforms.h"

namespace device {
namespace {
uint16_t RotateLeft(uint16_t x, unsigned n) {
  return static_cast<uint16_t>((x << n) | (x >> (16 - n)));
}
uint8_t RotateLeft(uint8_t x, unsigned n) {
  return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}
}  // namespace

uint16_t RegisterMask(uint16_t linkWord) {
  // The cast keeps the low 16 bits. Link word 0 gives 0x3C6F, rotated to 0x8DE7, and a mask of
  // 0x28BD.
  const uint16_t mixed = static_cast<uint16_t>(linkWord * 0x9E37u + 0x3C6Fu);
  return static_cast<uint16_t>(RotateLeft(mixed, 5) ^ 0xA55Au);
}

MaskedRegisterWrite MaskRegisterWrite(uint16_t linkWord, uint8_t reg, uint32_t data) {
  const uint16_t mask = RegisterMask(linkWord);
  // Register 0x01 with data 0x123456 becomes value 0x1234 and index 0x0156 before masking; data
  // bits above 24 are dropped.
  const uint16_t value = static_cast<uint16_t>((data >> 8) & 0xFFFF);
  const uint16_t index = static_cast<uint16_t>((reg << 8) | (data & 0xFF));
  return {static_cast<uint16_t>(value ^ mask), static_cast<uint16_t>(index ^ mask)};
}

void UnmaskRegisterWrite(uint16_t linkWord, uint16_t value, uint16_t index, uint8_t& reg,
                         uint32_t& data) {
  const uint16_t mask = RegisterMask(linkWord);
  const uint16_t plainValue = static_cast<uint16_t>(value ^ mask);
  const uint16_t plainIndex = static_cast<uint16_t>(index ^ mask);
  reg = static_cast<uint8_t>(plainIndex >> 8);
  data = (uint32_t{plainValue} << 8) | (plainIndex & 0xFFu);
}

void HandshakeAnswer(const uint8_t (&challenge)[kHandshakeBytes],
                     uint8_t (&answer)[kHandshakeBytes]) {
  // Each answer byte depends on its challenge byte, its neighbour and its place, so a copy of
  // the challenge or a constant reply never passes.
  uint8_t carry = 0x6B;
  for (unsigned i = 0; i < kHandshakeBytes; ++i) {
    // The last byte wraps round to challenge[0], so answer must not share the challenge's storage.
    const uint8_t next = challenge[(i + 1) % kHandshakeBytes];
    const uint8_t mixed = static_cast<uint8_t>(challenge[i] * 0x1Du + next + carry + i * 0x35u);
    answer[i] = static_cast<uint8_t>(RotateLeft(mixed, (i % 7) + 1) ^ 0xC3u);
    carry = answer[i];
  }
}

}  // namespace device
