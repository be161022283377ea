#pragma once
// The commands of the rq5500 program. Each one parses its own arguments and returns the exit code.

#include <string>
#include <vector>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the command could not do its work
constexpr int kExitUsage = 2;    // the command line was wrong

struct Command {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
};

// Every command, in the order --help lists them.
const std::vector<Command>& AllCommands();

// "rq5500: message", the form of every line the program writes on the error stream.
std::string ErrorLine(const std::string& message);
// Prints ErrorLine(message) on the error stream and returns code.
int Fail(int code, const std::string& message);

}  // namespace cli
