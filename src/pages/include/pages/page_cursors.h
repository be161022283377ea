#pragma once
// The cursors the pages' custom areas show: the system's cursor of each kind, and for kMove the
// module's own move cursor, which a page loads once and passes in.
//
// Threads: the area's thread.

#include "pages/cursor_kind.h"
#include "platform/window_types.h"

namespace pages {

// The module's move cursor; null when the module has none.
HCURSOR LoadMoveCursor();

// Shows the cursor of the kind while the mouse is over the area that asked.
void ShowPageCursor(CursorKind kind, HCURSOR moveCursor);

}  // namespace pages
