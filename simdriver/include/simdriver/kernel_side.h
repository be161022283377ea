#pragma once
// What the simulated camera driver's portable part asks of its kernel side: device-name table
// entries for the camera slots, and the completion of reads it was handed.

#include <cstdint>

namespace simdriver {

// A request's outcome: a Win32 error number (0 for success) and the bytes it moved.
struct Answer {
  uint32_t error;
  uint32_t bytes;
};

class KernelSide {
 public:
  // Makes the name "vexlo-<slot>-7141" appear in the device-name table, or go away.
  virtual bool Publish(unsigned slot) = 0;
  virtual void Withdraw(unsigned slot) = 0;
  // The read started for request has ended. Called from any thread, possibly before StartRead
  // returned, with a camera's lock held: it must not call back into the driver.
  virtual void ReadEnded(void* request, Answer answer) = 0;

 protected:
  ~KernelSide() = default;
};

}  // namespace simdriver
