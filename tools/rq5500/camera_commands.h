#pragma once
// The commands that talk to a camera.

#include <string>
#include <vector>

#include "options.h"

namespace cli {

int RunList(const std::vector<std::string>& args);
int RunRaw(const std::vector<std::string>& args);
int RunCapture(const std::vector<std::string>& args);

// Declares the options every camera command takes (the simulated cameras in builds that use
// them) and applies them after parsing; false with error on bad input.
class DeviceOptions {
 public:
  void Declare(Options& options);
  bool Apply(std::string& error) const;

 private:
  std::string simulatedInstances_ = "0";
};

}  // namespace cli
