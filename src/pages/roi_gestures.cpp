#include "pages/roi_gestures.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "pages/truncation.h"

namespace pages {
namespace {

// Wide enough that no step of a gesture overflows, whatever the camera and the mouse report.
struct WideRect {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

WideRect Widen(const platform::WindowRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rectangle to send: one with width and height that lies within the frame.
std::optional<platform::WindowRect> Sendable(const WideRect& r, const RoiLayout& layout) {
  if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
  if (r.left < 0 || r.top < 0 || r.right > layout.frameWidth || r.bottom > layout.frameHeight) {
    return std::nullopt;
  }
  return platform::WindowRect{static_cast<int>(r.left), static_cast<int>(r.top),
                              static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

WideRect Shifted(const WideRect& r, int64_t dx, int64_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Control pixels -> camera pixels, truncated toward zero.
int64_t ToCamera(const RoiLayout& layout, int64_t controlPixels) {
  return TruncateSaturated<int>(static_cast<double>(controlPixels) / layout.scale);
}

void Order(WideRect& r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

// Keeps the rectangle within the frame. Moved rectangles keep their size and stop at the border;
// resized ones are cut. Right and bottom stop at W - 1 and H - 1.
void ClampToFrame(WideRect& r, const RoiLayout& layout, bool keepSize) {
  const int64_t width = layout.frameWidth;
  const int64_t height = layout.frameHeight;
  if (r.left < 0) {
    if (keepSize) r.right -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    if (keepSize) r.bottom -= r.top;
    r.top = 0;
  }
  if (r.right >= width) {
    if (keepSize) r.left += width - r.right - 1;
    r.right = width - 1;
  }
  if (r.bottom >= height) {
    if (keepSize) r.top += height - r.bottom - 1;
    r.bottom = height - 1;
  }
}

// Moves the edge the user drags by delta. Under the flip that mirrors it, the edge drawn there is
// the camera's opposite one, and it moves the other way.
void DragEdge(int64_t& edge, int64_t& mirroredEdge, int64_t delta, bool flipped) {
  if (flipped) {
    mirroredEdge -= delta;
  } else {
    edge += delta;
  }
}

// The rectangle spanned by the start point and (x, y) of a drag across the free picture.
WideRect SpanNewRect(const RoiLayout& layout, const RoiDrag& drag, int x, int y, RoiFlips flips) {
  const platform::WindowRect& picture = layout.picture;
  WideRect r = {ToCamera(layout, int64_t{x} - picture.left),
                ToCamera(layout, int64_t{y} - picture.top),
                ToCamera(layout, int64_t{drag.startX} - picture.left),
                ToCamera(layout, int64_t{drag.startY} - picture.top)};
  if (flips.horizontal)
    r = {layout.frameWidth - r.right, r.top, layout.frameWidth - r.left, r.bottom};
  if (flips.vertical)
    r = {r.left, layout.frameHeight - r.bottom, r.right, layout.frameHeight - r.top};
  return r;
}

}  // namespace

std::optional<platform::WindowRect> DragRoi(const RoiLayout& layout, const RoiDrag& drag, int x,
                                            int y, RoiFlips flips) {
  const platform::WindowRect& picture = layout.picture;
  x = std::clamp(x, picture.left, std::max(picture.left, picture.right));
  y = std::clamp(y, picture.top, std::max(picture.top, picture.bottom));
  WideRect r = Widen(drag.startRect);
  int64_t dx = ToCamera(layout, int64_t{x} - drag.startX);
  int64_t dy = ToCamera(layout, int64_t{y} - drag.startY);
  switch (drag.zone) {
    case RoiZone::kTopEdge:
      DragEdge(r.top, r.bottom, dy, flips.vertical);
      break;
    case RoiZone::kBottomEdge:
      DragEdge(r.bottom, r.top, dy, flips.vertical);
      break;
    case RoiZone::kLeftEdge:
      DragEdge(r.left, r.right, dx, flips.horizontal);
      break;
    case RoiZone::kRightEdge:
      DragEdge(r.right, r.left, dx, flips.horizontal);
      break;
    case RoiZone::kInside:
      if (flips.horizontal) dx = -dx;
      if (flips.vertical) dy = -dy;
      r = Shifted(r, dx, dy);
      break;
    case RoiZone::kPicture:
      if (x == drag.startX && y == drag.startY) return std::nullopt;
      r = SpanNewRect(layout, drag, x, y, flips);
      break;
    case RoiZone::kNone:
      return std::nullopt;
  }
  Order(r);
  ClampToFrame(r, layout, drag.zone == RoiZone::kInside);
  return Sendable(r, layout);
}

std::optional<platform::WindowRect> NudgeRoi(const RoiLayout& layout,
                                             const platform::WindowRect& rect, int dx, int dy,
                                             RoiFlips flips) {
  const int64_t stepX = flips.horizontal ? -int64_t{dx} : dx;
  const int64_t stepY = flips.vertical ? -int64_t{dy} : dy;
  WideRect r = Shifted(Widen(rect), stepX, stepY);
  ClampToFrame(r, layout, true);
  return Sendable(r, layout);
}

}  // namespace pages
