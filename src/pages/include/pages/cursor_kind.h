#pragma once
// The mouse cursors the pages' custom areas show; the window layer loads the system's cursor of
// each kind, and the module's own move cursor for kMove.

namespace pages {

enum class CursorKind {
  kArrow,
  kSizeNorthSouth,
  kSizeWestEast,
  kMove,
  kCrossHair,
};

}  // namespace pages
