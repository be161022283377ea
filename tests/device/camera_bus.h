#pragma once
// The cameras a link test runs against, apart from the link itself: where they are attached,
// detached and inspected, and which driver the link talks to. Each test program links one form:
// the simulated bus in the test's own process, or the simulated kernel driver under Wine, reached
// through the real driver path.

#include <cstddef>
#include <memory>

#include "platform/device_driver.h"
#include "platform/manual_clock.h"
#include "simdriver/command_channel.h"

namespace device {

class CameraBus {
 public:
  virtual ~CameraBus() = default;
  // The driver the link talks to; it is installed for the bus's lifetime.
  virtual platform::DeviceDriver& Driver() = 0;
  // The default driver of the program, which it chose by the driver library it links.
  virtual platform::DeviceDriver& LinkedDefaultDriver() = 0;
  virtual simdriver::CommandChannel& Commands() = 0;
  // Handles open on camera devices.
  virtual size_t OpenHandleCount() = 0;
  // Opens slot's device as another program that keeps everyone else out would, until the bus
  // goes; false where the driver cannot refuse an open.
  virtual bool HoldElsewhere(unsigned slot) = 0;
  // Whether a read can report more bytes than it asked for, as the simulated camera's fault script
  // can ask; a kernel driver fails such a read instead.
  virtual bool ReportsLongTransfers() const = 0;
};

// The form this test program was built with; its time follows clock.
std::unique_ptr<CameraBus> MakeCameraBus(platform::ManualClock& clock);

}  // namespace device
