/*
 * Loads the system's predefined cursors or the module's own cursor resources, and sets the one the
 * mouse shows.
 */
#include "own_module_win32.h"
#include "platform/window_cursor.h"

namespace platform {

HCURSOR LoadSystemCursor(SystemCursor cursor) {
  LPCWSTR name = IDC_ARROW;
  switch (cursor) {
    case SystemCursor::kArrow:
      break;
    case SystemCursor::kSizeNorthSouth:
      name = IDC_SIZENS;
      break;
    case SystemCursor::kSizeWestEast:
      name = IDC_SIZEWE;
      break;
    case SystemCursor::kCrossHair:
      name = IDC_CROSS;
      break;
  }
  // A null module selects the predefined cursors; a value outside the cases keeps the arrow.
  return LoadCursorW(nullptr, name);
}

HCURSOR LoadModuleCursor(int resourceId) {
  return LoadCursorW(OwnModule(), MAKEINTRESOURCEW(resourceId));
}

void SetMouseCursor(HCURSOR cursor) { SetCursor(cursor); }

}  // namespace platform
