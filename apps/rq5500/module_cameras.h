#pragma once
// The cameras that a registered module sees (Windows): the module that made a filter, found from
// the filter's code, answers through its exported look-up GetDeviceInstance.
// A program sees there what the filter will open, whatever its own device link sees.

#include <dshow.h>

#include <cstdint>

#include "camera_commands.h"

namespace cli {

class ModuleCameras {
 public:
  // filter: made by the module, which the process has loaded for it.
  explicit ModuleCameras(IBaseFilter* filter);

  // False when the module does not export the look-ups.
  bool Found() const { return getDeviceInstance_ != nullptr; }
  // The cameras attached now; none when the module has no look-ups.
  CameraInstances Attached() const;

 private:
  int (*getDeviceInstance_)(uint16_t*) = nullptr;
};

}  // namespace cli
