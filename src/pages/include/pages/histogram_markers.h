#pragma once
// Where the Histogram page's two markers stand over the histogram area and how the mouse meets
// them: a level's x, the zones a press hits, and the level a drag is released on. Coordinates are
// the area control's client pixels; the area is the histogram without the scale strip below it.

#include <cstdint>
#include <optional>

#include "pages/cursor_kind.h"
#include "pages/histogram_levels.h"
#include "platform/window_system.h"

namespace pages {

// Half the width of a marker's hit zone: a zone spans x - 2 ... x + 1.
constexpr int kMarkerHitHalfWidth = 2;

// The x of level 0 ... 255 across the area, and of a histogram bin's point.
int LevelX(const platform::WindowRect& area, int level);
// The rectangle in which a press takes the marker of `level`.
platform::WindowRect MarkerZone(const platform::WindowRect& area, uint8_t level);
// The marker a point hits with the grey pair as read: the left (low) marker wins where the two
// zones overlap. The page passes no levels when it could not read them: then nothing is hit.
std::optional<LevelSide> HitMarker(const platform::WindowRect& area,
                                   const std::optional<LevelRange>& levels, int x, int y);
// Over a marker the cursor offers to move it sideways.
CursorKind MarkerCursor(const std::optional<LevelSide>& hit);
// The level under x, 0 left of the area and 255 right of it (and 0 for an area without width).
uint8_t LevelAtX(const platform::WindowRect& area, int x);

}  // namespace pages
