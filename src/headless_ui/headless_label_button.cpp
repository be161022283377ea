// The headless window layer's side of buttons that read as labels: their looks as button styles,
// repaints and paintings as records, and the mouse's moves and the leave notice that a window
// asked for.

#include "headless_tree.h"
#include "platform/label_button.h"
#include "platform/window_drawing.h"
#include "platform/window_messages.h"
#include "platform/window_styles.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

// Runs change on the window's record under the lock; false when the window is gone.
template <typename Change>
bool WithWindow(HWND window, Change change) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr) return false;
  change(*found);
  return true;
}

}  // namespace

void SetButtonLook(HWND button, ButtonLook look) {
  const uint32_t type = look == ButtonLook::Label ? kButtonOwnerDraw : kButtonPush;
  WithWindow(button, [&](headless::Window& found) {
    found.info.style = (found.info.style & ~kButtonTypeMask) | type;
  });
  InvalidateWindow(button, Erase::kBackground);
}

void PaintButtonAsLabel(HWND button) { RecordPainting(button, HeadlessPainting::Kind::Label); }

bool TrackMouseLeave(HWND window) {
  return WithWindow(window, [](headless::Window& found) { found.tracksMouseLeave = true; });
}

void HeadlessMouseMove(WindowHandle window) {
  bool enabled = false;
  WithWindow(window, [&](headless::Window& found) { enabled = found.enabled; });
  if (enabled) SendWindowMessage(window, WM_MOUSEMOVE, 0, 0);
}

void HeadlessMouseLeave(WindowHandle window) {
  bool tracked = false;
  WithWindow(window, [&](headless::Window& found) {
    tracked = found.tracksMouseLeave;
    found.tracksMouseLeave = false;
  });
  if (tracked) SendWindowMessage(window, WM_MOUSELEAVE, 0, 0);
}

void HeadlessPaint(WindowHandle window) { SendWindowMessage(window, WM_PAINT, 0, 0); }

HeadlessPainting LastHeadlessPainting(WindowHandle window) {
  HeadlessPainting painting;
  WithWindow(window, [&](headless::Window& found) { painting = found.painting; });
  return painting;
}

size_t HeadlessInvalidations(WindowHandle window) {
  size_t invalidations = 0;
  WithWindow(window, [&](headless::Window& found) { invalidations = found.invalidations; });
  return invalidations;
}

}  // namespace platform
