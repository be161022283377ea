// rq5500 list: the instance strings of the attached cameras, one a line.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/link_protocol.h"

namespace cli {

int RunList(const std::vector<std::string>& args) {
  CameraCommandLine line(
      "Usage: rq5500 list [OPTIONS]\n\n"
      "Lists the attached cameras, one instance string a line; --camera N of the other commands\n"
      "takes the number in the middle.",
      CameraUse::kLists);
  if (const std::optional<int> done = line.Parse(args)) return *done;
  // AttachCameras reads the parsed options, so it follows Parse, and it comes before the look-up
  // below so that simulated cameras are listed too.
  if (const std::optional<int> done = line.AttachCameras()) return *done;

  uint16_t instances[device::kInstanceCount] = {};
  const int count = GetDeviceInstance(instances);
  for (int i = 0; i < count; ++i) {
    // Instance 3 gives a line such as vexlo-3-7141, with the product id as at least four hex
    // digits.
    std::printf("vexlo-%u-%04x\n", unsigned{instances[i]}, unsigned{device::kProductId});
  }
  // Standard output stays empty in this case and the exit code is 1.
  if (count == 0) return Fail(kExitFailure, "no camera attached");
  return kExitOk;
}

}  // namespace cli
