/*
 * Fits the camera frame into the area control, then works in that control's client pixels.
 * LayoutRoiArea runs first, because the scale and picture rectangle it returns are the input of
 * the mapping, the hit test and the drawing. A camera rectangle has to pass through
 * CameraToControl before HitRoiZone can compare it with a mouse point. Nothing is stored here, so
 * a changed rectangle or flip needs a new mapping but no new layout.
 */
#include "pages/roi_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "pages/rect_math.h"
#include "pages/truncation.h"

namespace pages {
namespace {

constexpr double kHalf = 0.5;

int Scaled(const RoiLayout& layout, int value) {
  return TruncateSaturated<int>(value * layout.scale);
}

// Within reach of an edge at `edge`, along an edge that spans low ... high (both included).
bool NearEdge(int along, int low, int high, int across, int edge) {
  // The 64-bit difference cannot overflow for int inputs. With a reach of 2, an edge at 100 takes
  // 98 to 102.
  return along >= low && along <= high && std::llabs(int64_t{across} - edge) <= kRoiEdgeReach;
}

}  // namespace

RoiLayout LayoutRoiArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight) {
  RoiLayout layout;
  layout.frameWidth = frameWidth;
  layout.frameHeight = frameHeight;
  if (frameWidth > areaWidth || frameHeight > areaHeight) {
    // The smaller ratio makes both sides fit: a 1280 x 1024 frame in a 400 x 300 area gets
    // min(0.3125, 0.29296875), so the picture is 375 x 300.
    layout.scale = std::min(static_cast<double>(areaWidth) / frameWidth,
                            static_cast<double>(areaHeight) / frameHeight);
  }
  const double width = frameWidth * layout.scale;
  const double height = frameHeight * layout.scale;
  platform::WindowRect& picture = layout.picture;
  picture.left = TruncateSaturated<int>((areaWidth - width) * kHalf);
  // Built on the truncated left border: for a width of 375 in 400, left is 12 (from 12.5) and
  // right is 387, which keeps the full width.
  picture.right = TruncateSaturated<int>(width + picture.left);
  picture.top = TruncateSaturated<int>((areaHeight - height) * kHalf);
  picture.bottom = TruncateSaturated<int>(height + picture.top);
  return layout;
}

platform::WindowRect CameraToControl(const RoiLayout& layout, const platform::WindowRect& camera,
                                     RoiFlips flips) {
  platform::WindowRect r = {Scaled(layout, camera.left), Scaled(layout, camera.top),
                            Scaled(layout, camera.right), Scaled(layout, camera.bottom)};
  const platform::WindowRect& picture = layout.picture;
  if (flips.horizontal) {
    // Mirroring swaps the roles of left and right, so the result stays ordered: 10 to 50 in a
    // picture 375 wide becomes 325 to 365. It must come before the picture's offset is added, as
    // it counts from the picture's own border.
    r = {RectWidth(picture) - r.right, r.top, RectWidth(picture) - r.left, r.bottom};
  }
  if (flips.vertical) {
    r = {r.left, RectHeight(picture) - r.bottom, r.right, RectHeight(picture) - r.top};
  }
  return {r.left + picture.left, r.top + picture.top, r.right + picture.left,
          r.bottom + picture.top};
}

RoiZone HitRoiZone(const RoiLayout& layout, const platform::WindowRect& r, int x, int y) {
  // The order decides overlaps: a corner goes to the top or bottom edge, never to a side.
  if (NearEdge(x, r.left, r.right, y, r.top)) return RoiZone::kTopEdge;
  if (NearEdge(x, r.left, r.right, y, r.bottom)) return RoiZone::kBottomEdge;
  if (NearEdge(y, r.top, r.bottom, x, r.left)) return RoiZone::kLeftEdge;
  if (NearEdge(y, r.top, r.bottom, x, r.right)) return RoiZone::kRightEdge;
  if (RectContains(r, x, y)) return RoiZone::kInside;
  if (RectContains(layout.picture, x, y)) return RoiZone::kPicture;
  return RoiZone::kNone;
}

CursorKind RoiCursor(RoiZone zone) {
  switch (zone) {
    case RoiZone::kTopEdge:
    case RoiZone::kBottomEdge:
      return CursorKind::kSizeNorthSouth;
    case RoiZone::kLeftEdge:
    case RoiZone::kRightEdge:
      return CursorKind::kSizeWestEast;
    case RoiZone::kInside:
      return CursorKind::kMove;
    case RoiZone::kPicture:
      return CursorKind::kCrossHair;
    case RoiZone::kNone:
      break;
  }
  return CursorKind::kArrow;
}

RoiDrawing ComputeRoiDrawing(const RoiLayout& layout, const platform::WindowRect& measuring,
                             bool areaHasFocus) {
  RoiDrawing drawing;
  drawing.picture = {layout.picture, HatchStyle::kDiagonalCross,
                     areaHasFocus ? HatchColour::kActiveCaption : HatchColour::kBlack};
  if (!RectIsEmpty(measuring)) {
    drawing.measuring = HatchedRect{measuring, HatchStyle::kSquareCross, HatchColour::kGrey};
  }
  return drawing;
}

}  // namespace pages
