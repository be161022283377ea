// rq5500: drives the camera from the command line (on the host, the simulated camera).
#include <string>
#include <vector>

#include "program.h"

int main(int argc, char** argv) {
  return cli::RunProgram(std::vector<std::string>(argv + 1, argv + argc), RQ5500_VERSION);
}
