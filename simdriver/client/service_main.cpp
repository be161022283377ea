// Loads or unloads the simulated camera driver in the Wine session it runs in:
//   rq5500sim_service load     installs the build's driver image and starts it afresh
//   rq5500sim_service unload   stops it

#include <cstdio>
#include <cstring>

#include "simdriver/client/driver_service.h"

int main(int argc, char** argv) {
  const bool load = argc == 2 && std::strcmp(argv[1], "load") == 0;
  const bool unload = argc == 2 && std::strcmp(argv[1], "unload") == 0;
  if (!load && !unload) {
    std::fprintf(stderr, "usage: rq5500sim_service load|unload\n");
    return 2;
  }
  const uint32_t error = load ? simdriver::LoadDriver() : simdriver::UnloadDriver();
  if (error != 0) {
    std::fprintf(stderr, "rq5500sim_service: %s failed with error %u\n", argv[1],
                 static_cast<unsigned>(error));
    return 1;
  }
  return 0;
}
