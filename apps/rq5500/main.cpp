// rq5500: drives the camera from the command line (on the host, the simulated camera).
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace {

void PrintHelp() {
  std::printf(
      "Usage: rq5500 COMMAND [OPTIONS]\n"
      "       rq5500 --help | --version\n\n"
      "Drives an RQ5500 monochrome USB camera.\n\n"
      "Commands:\n");
  for (const cli::Command& command : cli::AllCommands()) {
    std::printf("  %-10s %s\n", command.name, command.summary);
  }
  if (cli::AllCommands().empty()) std::printf("  (none yet)\n");
  std::printf("\nRun 'rq5500 COMMAND --help' for the options of a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp();
    return cli::kExitUsage;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return cli::kExitOk;
  }
  if (first == "--version") {
    std::printf("rq5500 %s\n", RQ5500_VERSION);
    return cli::kExitOk;
  }
  for (const cli::Command& command : cli::AllCommands()) {
    if (first == command.name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (first.rfind("-", 0) == 0) return cli::Fail(cli::kExitUsage, "unknown option " + first);
  return cli::Fail(cli::kExitUsage, "unknown command '" + first + "' (see rq5500 --help)");
}
