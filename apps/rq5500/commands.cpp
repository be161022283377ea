/*
 * Holds the table that ties each command's name to its function, and the one way commands report
 * errors.
 */
#include "commands.h"

#include <cstdio>

#include "camera_commands.h"

namespace cli {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Command>& AllCommands() {
  // Commands join this table as the camera link and the engine gain them.
  static const std::vector<Command> commands = {
      {"list", "list the attached cameras", RunList},
      {"raw", "read raw frames and save the last one as a grey PGM or PNG picture", RunRaw},
      {"capture", "stream frames through the camera engine and save the last as BMP or PNG",
       RunCapture},
      {"stream",
       "stream frames through the capture filter in a graph, set up through its control\n"
       "             interfaces, and save the last as BMP or PNG",
       RunStream},
      {"preview",
       "show the live picture in a window, with the camera's property pages and snapshots\n"
       "             (Windows only)",
       RunPreview},
  };
  return commands;
}

std::string ErrorLine(const std::string& message) { return "rq5500: " + message; }

int Fail(int code, const std::string& message) {
  // The message goes through %s, so a percent sign in a file name prints as it is.
  std::fprintf(stderr, "%s\n", ErrorLine(message).c_str());
  return code;
}

}  // namespace cli
