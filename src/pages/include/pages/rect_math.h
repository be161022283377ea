#pragma once
// Small questions about window rectangles (right and bottom exclusive) that the pages' geometry
// asks.

#include "platform/window_system.h"

namespace pages {

inline int RectWidth(const platform::WindowRect& r) { return r.right - r.left; }
inline int RectHeight(const platform::WindowRect& r) { return r.bottom - r.top; }
inline bool RectIsEmpty(const platform::WindowRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
inline bool RectContains(const platform::WindowRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace pages
