// Shows the live viewer of rq5500 preview for tools/page-screenshots.sh --viewer: on the test
// module registered in the gallery's prefix, with a fresh camera of the kind the module attaches
// when it loads (it sends frames as fast as they are read: the status line shows the rate the
// video renderer keeps up with); then once more after the camera was unplugged. For each it prints
// "window NAME LEFT TOP RIGHT BOTTOM" (the viewer's place on the screen) and waits for a line on
// its input before it goes on; it ends with 0 once both were shown.

#include <windows.h>

#include <cstdio>

#include "preview_window.h"
#include "registered_test_module.h"

namespace {

constexpr LCID kEnglishLocale = 0x0409;
// Long enough for the status line to show a frame rate measured over whole seconds.
constexpr DWORD kStreamingMs = 3500;
// Long enough for the stream to end and the viewer to say why.
constexpr DWORD kUnpluggedMs = 2500;

// Runs the thread's messages, and with them the viewer, for ms.
void RunFor(DWORD ms) {
  const UINT_PTR timer = SetTimer(nullptr, 0, ms, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == timer) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KillTimer(nullptr, timer);
}

// Prints where the window is and waits for the go-ahead; false when the input ended.
bool Offer(const char* name, HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT place{};
  GetWindowRect(window, &place);
  std::printf("window %s %ld %ld %ld %ld\n", name, place.left, place.top, place.right,
              place.bottom);
  std::fflush(stdout);
  char answer[16];
  return std::fgets(answer, sizeof answer, stdin) != nullptr;
}

bool ShowViewer(const preview_test::RegisteredTestModule& module) {
  if (!module.Loaded() || module.Cameras(simulated_camera::kAttachUnpaced) != 0) return false;
  cli::PreviewWindow viewer(kEnglishLocale);
  if (!viewer.Open()) return false;
  SetWindowPos(viewer.Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  RunFor(kStreamingMs);
  if (viewer.Source() == nullptr || !Offer("viewer", viewer.Window())) return false;
  if (module.Cameras(simulated_camera::kDetach) != 0) return false;
  RunFor(kUnpluggedMs);
  return IsWindowVisible(viewer.Message()) && Offer("viewer-no-camera", viewer.Window());
}

}  // namespace

int main() {
  if (FAILED(CoInitialize(nullptr))) return 1;
  bool done = false;
  {
    const preview_test::RegisteredTestModule module;
    done = ShowViewer(module);
  }
  CoUninitialize();
  return done ? 0 : 1;
}
