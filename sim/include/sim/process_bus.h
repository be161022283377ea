#pragma once
// The bus that programs linking the simulated driver (rq_driver_sim) use as their camera driver.

#include "sim/bus.h"

namespace sim {

Bus& ProcessBus();

}  // namespace sim
