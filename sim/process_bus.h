#pragma once
// The bus a program built with the simulated device uses as its camera driver.

#include "sim/bus.h"

namespace sim {

Bus& ProcessBus();

}  // namespace sim
