#pragma once
// Mouse cursors: the system's standard ones and the module's own cursor resources, and the cursor
// a control shows while the mouse is over it (set when the control hears WM_SETCURSOR). Cursors
// loaded here are shared and never destroyed.
//
// Threads: SetMouseCursor on the thread that made the window under the mouse.

#include "platform/window_types.h"

namespace platform {

enum class SystemCursor { kArrow, kSizeNorthSouth, kSizeWestEast, kCrossHair };

HCURSOR LoadSystemCursor(SystemCursor cursor);
// The module's cursor resource with the id; null when it has none.
HCURSOR LoadModuleCursor(int resourceId);

// Shows cursor (null hides it) until the next change.
void SetMouseCursor(HCURSOR cursor);

}  // namespace platform
