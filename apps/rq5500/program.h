#pragma once
// The rq5500 program's command line as a whole: the command it names, help and version.

#include <string>
#include <vector>

namespace cli {

// Runs the command that args (the program's arguments after its name) name; "help" and --help
// list the commands, "help COMMAND" shows that command's options as "COMMAND --help" does.
// Returns the exit code.
int RunProgram(const std::vector<std::string>& args, const char* version);

}  // namespace cli
