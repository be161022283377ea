#pragma once
// Where the ROI page shows the camera frame and its measuring rectangle: the frame scaled down
// into the area control and centred, the rectangle mapped from camera pixels to the area's client
// pixels under the picture's flips, the zones a point of the area falls in with the cursor of
// each, and the hatched rectangles the drawing fills.

#include <optional>

#include "pages/cursor_kind.h"
#include "platform/window_system.h"

namespace pages {

// The frame in the area: computed once per dialog.
struct RoiLayout {
  int frameWidth = 0;  // W and H, camera pixels (0 when the camera gave no size)
  int frameHeight = 0;
  double scale = 1.0;              // control pixels per camera pixel, never above 1
  platform::WindowRect picture{};  // where the frame is drawn
};

// The picture's mirroring, as the camera reports it.
struct RoiFlips {
  bool horizontal = false;
  bool vertical = false;
};

// Zones of a point, numbered as the page keeps them in its drag state.
enum class RoiZone {
  kNone = 0,
  kTopEdge = 1,
  kRightEdge = 2,
  kBottomEdge = 3,
  kLeftEdge = 4,
  kInside = 5,   // moves the rectangle
  kPicture = 6,  // draws a new one
};
// How near an edge, in control pixels, a point takes that edge.
constexpr int kRoiEdgeReach = 2;

// A frame larger than the area is scaled down to fit it; a smaller one is shown at scale 1.
RoiLayout LayoutRoiArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight);

// The measuring rectangle (camera pixels) in the area's client pixels, mirrored within the
// picture as the flips mirror the video. When the camera gives no rectangle, the page uses the
// empty rectangle (0, 0, 0, 0) in its place, which shows nothing.
platform::WindowRect CameraToControl(const RoiLayout& layout, const platform::WindowRect& camera,
                                     RoiFlips flips);

// The zone of (x, y), with `measuring` in control pixels: the edges first (top, bottom, left,
// right, each within kRoiEdgeReach), then inside the rectangle, then the rest of the picture.
RoiZone HitRoiZone(const RoiLayout& layout, const platform::WindowRect& measuring, int x, int y);
CursorKind RoiCursor(RoiZone zone);

// The drawing: both rectangles filled with a hatch on white and outlined black.
enum class HatchStyle { kDiagonalCross, kSquareCross };
enum class HatchColour { kActiveCaption, kBlack, kGrey };  // kGrey is RGB(128, 128, 128)
struct HatchedRect {
  platform::WindowRect rect;
  HatchStyle style;
  HatchColour colour;
};
struct RoiDrawing {
  HatchedRect picture;                   // in the caption colour while the area has the focus
  std::optional<HatchedRect> measuring;  // none when the rectangle is empty
};
RoiDrawing ComputeRoiDrawing(const RoiLayout& layout, const platform::WindowRect& measuring,
                             bool areaHasFocus);

}  // namespace pages
