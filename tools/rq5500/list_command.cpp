// rq5500 list: the instance strings of the attached cameras, one a line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "camera_commands.h"
#include "commands.h"
#include "device/device_names.h"
#include "device/link_protocol.h"

namespace cli {

int RunList(const std::vector<std::string>& args) {
  Options options;
  DeviceOptions device;
  bool help = false;
  options.Flag("--help", &help, "show these options");
  device.Declare(options);
  std::string error;
  if (!options.Parse(args, error)) return Fail(kExitUsage, error);
  if (help) {
    std::printf("Usage: rq5500 list [OPTIONS]\n\nLists the attached cameras.\n\n%s",
                options.Describe().c_str());
    return kExitOk;
  }
  if (!device.Apply(error)) return Fail(kExitUsage, error);

  uint16_t instances[device::kInstanceCount] = {};
  const int count = GetDeviceInstance(instances);
  for (int i = 0; i < count; ++i) {
    std::printf("vexlo-%u-%04x\n", unsigned{instances[i]}, unsigned{device::kProductId});
  }
  if (count == 0) return Fail(kExitFailure, "no camera attached");
  return kExitOk;
}

}  // namespace cli
