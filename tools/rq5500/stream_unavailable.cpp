// rq5500 stream where the program has no graph to run the capture filter in yet (Windows, until
// it goes through the system's run time and the registered module).
#include "camera_commands.h"
#include "commands.h"

namespace cli {

int RunStream(const std::vector<std::string>&) {
  return Fail(kExitFailure, "stream is not available in this build yet; use capture");
}

}  // namespace cli
