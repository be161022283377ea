// rq5500 preview where the system has no video renderer to show the picture with: the host.
#include <cstdio>

#include "camera_commands.h"
#include "commands.h"

namespace cli {

int RunPreview(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s\n", kPreviewUsage);
    return kExitOk;
  }
  return Fail(kExitFailure,
              "preview shows the picture through the system's video renderer, which only the "
              "Windows build has; use capture or stream to save pictures here");
}

}  // namespace cli
