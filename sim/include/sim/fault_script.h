#pragma once
// Misbehaviour a test asks of the simulated camera. Indices count from the camera's attachment:
// reads started on it, transfers it delivered, register writes it received.

#include <cstdint>
#include <map>

namespace sim {

struct FaultScript {
  // No transfer is delivered before this clock time (ms).
  uint64_t silentUntilMs = 0;
  // Transfer index -> byte count reported instead of the regular one. A count of 0 ends the
  // frame early; a count above the read's size is reported though only the read's size is written.
  std::map<uint64_t, uint32_t> transferBytes;
  // Read index -> Win32 error when that read starts, or when it completes.
  std::map<uint64_t, uint32_t> readStartErrors;
  std::map<uint64_t, uint32_t> readCompletionErrors;
  // The link announcement fails with the general-failure error before this clock time (ms).
  uint64_t announceFailsUntilMs = 0;
  uint8_t announceAnswerByte = 8;
  int32_t driverState = 1;
  bool wrongHandshakeAnswer = false;
  // The register write with this index is rejected (-1: none).
  int64_t rejectRegisterWriteAt = -1;
  // The camera is unplugged once it has delivered this many transfers (-1: never).
  int64_t detachAfterTransfers = -1;
  // Control code or vendor request number -> Win32 error it fails with.
  std::map<uint32_t, uint32_t> failingControlCodes;
  std::map<uint8_t, uint32_t> failingVendorRequests;
};

}  // namespace sim
