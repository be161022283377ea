#pragma once
// Where commands for the simulated driver's control device go: to the driver through its control
// device, or straight to the control device's code in the test's own process.

#include <cstdint>
#include <vector>

#include "simdriver/control_protocol.h"

namespace simdriver {

class CommandChannel {
 public:
  // Runs one command; the reply's body goes to reply. 0 or the Win32 error.
  virtual uint32_t Run(Command command, unsigned slot, uint64_t argument,
                       const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) = 0;

 protected:
  ~CommandChannel() = default;
};

}  // namespace simdriver
