// rq5500 preview on Windows: the live viewer in a window of its own, until the user closes it.
#include <cstdio>

#include "camera_commands.h"
#include "commands.h"
#include "kit/com_scope.h"
#include "options.h"
#include "preview_window.h"

namespace cli {

int RunPreview(const std::vector<std::string>& args) {
  Options options;
  bool help = false;
  options.Flag("--help", &help, "show these options");
  std::string error;
  if (!options.Parse(args, error)) return Fail(kExitUsage, error);
  if (help) {
    std::printf("%s\n\n%s", kPreviewUsage, options.Describe().c_str());
    return kExitOk;
  }

  ComScope com;
  PreviewWindow viewer;
  if (!viewer.Open()) return Fail(kExitFailure, "the viewer's window could not be made");
  ShowWindow(viewer.Window(), SW_SHOWNORMAL);
  MSG message;
  while (viewer.Open() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (viewer.TranslateKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return kExitOk;
}

}  // namespace cli
