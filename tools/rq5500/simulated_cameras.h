#pragma once
// The cameras of a build that uses the simulated device: which bus slots hold one.

#include <string>

namespace cli {

constexpr const char* kDefaultSimulatedInstances = "0";

// Attaches a simulated camera at each instance of a comma-separated list such as "0,3";
// "none" attaches none.
bool AttachSimulatedCameras(const std::string& instances, std::string& error);

}  // namespace cli
