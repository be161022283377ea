/*
 * Picks a cursor by its kind and makes it the mouse cursor. kMove uses the handle the caller
 * passes in; the other kinds go through SystemCursorOf to a system cursor.
 */
#include "pages/page_cursors.h"

#include "platform/window_cursor.h"
#include "resource_ids.h"

namespace pages {
namespace {

// The system's cursor for every kind but kMove.
platform::SystemCursor SystemCursorOf(CursorKind kind) {
  switch (kind) {
    case CursorKind::kSizeNorthSouth:
      return platform::SystemCursor::kSizeNorthSouth;
    case CursorKind::kSizeWestEast:
      return platform::SystemCursor::kSizeWestEast;
    case CursorKind::kCrossHair:
      return platform::SystemCursor::kCrossHair;
    case CursorKind::kArrow:
    // ShowPageCursor handles kMove before it gets here; the case shares the arrow with kArrow.
    case CursorKind::kMove:
      break;
  }
  return platform::SystemCursor::kArrow;
}

}  // namespace

HCURSOR LoadMoveCursor() { return platform::LoadModuleCursor(IDC_MOVE_CURSOR); }

void ShowPageCursor(CursorKind kind, HCURSOR moveCursor) {
  platform::SetMouseCursor(
      kind == CursorKind::kMove ? moveCursor : platform::LoadSystemCursor(SystemCursorOf(kind)));
}

}  // namespace pages
