/*
 * Holds one bus per process, built on the first call.
 */
#include "sim/process_bus.h"

namespace sim {

Bus& ProcessBus() {
  static Bus bus;
  return bus;
}

}  // namespace sim
