/*
 * Converts between levels and x positions in the area, and builds hit testing on that: MarkerZone
 * widens a level's x, and HitMarker tests the low marker's zone before the high one's.
 */
#include "pages/histogram_markers.h"

#include "pages/rect_math.h"

namespace pages {

int LevelX(const platform::WindowRect& area, int level) {
  // The 64-bit product cannot overflow. In an area 510 wide, level 100 lies 200 pixels in, and
  // level 255 lands on area.right, one past the last column.
  return area.left + static_cast<int>(int64_t{level} * RectWidth(area) / kLevelMax);
}

platform::WindowRect MarkerZone(const platform::WindowRect& area, uint8_t level) {
  const int x = LevelX(area, level);
  return {x - kMarkerHitHalfWidth, area.top, x + kMarkerHitHalfWidth, area.bottom};
}

std::optional<LevelSide> HitMarker(const platform::WindowRect& area,
                                   const std::optional<LevelRange>& levels, int x, int y) {
  if (!levels) return std::nullopt;
  if (RectContains(MarkerZone(area, levels->low[kGreyPair]), x, y)) return LevelSide::kLeft;
  if (RectContains(MarkerZone(area, levels->high[kGreyPair]), x, y)) return LevelSide::kRight;
  return std::nullopt;
}

CursorKind MarkerCursor(const std::optional<LevelSide>& hit) {
  return hit ? CursorKind::kSizeWestEast : CursorKind::kArrow;
}

uint8_t LevelAtX(const platform::WindowRect& area, int x) {
  const int width = RectWidth(area);
  if (width <= 0) return kLevelMin;
  // The division truncates: 201 pixels into a width of 510 gives level 100.
  const int64_t level = (int64_t{x} - area.left) * kLevelMax / width;
  if (level <= kLevelMin) return kLevelMin;
  if (level >= kLevelMax) return kLevelMax;
  return static_cast<uint8_t>(level);
}

}  // namespace pages
