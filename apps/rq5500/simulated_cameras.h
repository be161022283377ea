#pragma once
// The cameras of a build that uses the simulated device: which bus slots hold one.

#include <string>

namespace cli {

constexpr const char* kDefaultSimulatedInstances = "0";

// Attaches a simulated camera at each instance of a comma-separated list such as "0,3";
// "none" attaches none. Paced cameras send frames at the frame rate their registers set, others
// as fast as they are read.
bool AttachSimulatedCameras(const std::string& instances, bool paced, std::string& error);

}  // namespace cli
