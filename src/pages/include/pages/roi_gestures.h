#pragma once
// The ROI page's gestures turned into the measuring rectangle to send, in camera pixels: a mouse
// drag of an edge, of the whole rectangle or across the free picture, and a nudge by an arrow key.
// Under a flip the gesture is mirrored back, so that the drawn rectangle moves the way the user
// moves it. Every result is ordered and kept within the frame; one that still does not lie in the
// frame (a frame of no size, or a rectangle larger than the frame) is not sent.

#include <optional>

#include "pages/roi_layout.h"
#include "platform/window_system.h"

namespace pages {

// What a press in zones 1 ... 6 fixes for the whole drag.
struct RoiDrag {
  RoiZone zone = RoiZone::kNone;
  int startX = 0;  // area client pixels
  int startY = 0;
  platform::WindowRect startRect{};  // the measuring rectangle at the press, camera pixels
};

// The rectangle for the mouse at (x, y) during `drag`, or none when nothing is to be sent: the
// mouse back on the start point of a new rectangle, or a result without width or height.
std::optional<platform::WindowRect> DragRoi(const RoiLayout& layout, const RoiDrag& drag, int x,
                                            int y, RoiFlips flips);

// `rect` moved by (dx, dy) as the user sees it, stopped at the frame's borders with its size kept.
std::optional<platform::WindowRect> NudgeRoi(const RoiLayout& layout,
                                             const platform::WindowRect& rect, int dx, int dy,
                                             RoiFlips flips);

}  // namespace pages
