#pragma once
// The simulated camera driver's portable part as its kernel side holds it: the bus of simulated
// cameras, the handles on their devices, and the control device, torn down in that order's
// reverse so that every pending read has ended before its camera goes.

#include "sim/bus.h"
#include "simdriver/camera_devices.h"
#include "simdriver/control_device.h"
#include "simdriver/kernel_side.h"

namespace simdriver {

struct SimDriver {
  explicit SimDriver(KernelSide& kernel) : cameras(bus, kernel), control(bus, cameras, kernel) {}

  sim::Bus bus;
  CameraDevices cameras;
  ControlDevice control;
};

}  // namespace simdriver
