#pragma once
// What the host's headless window layer makes of drawing (platform/window_drawing.h): nothing is
// rasterised; each operation is recorded as a shape with the objects it was drawn with, and what a
// drawing into a window leaves there can be read back. A bitmap's shapes reach a window when the
// bitmap is copied into it, moved to where it was copied.
//
// Threads: any; the records are guarded by the headless tree's lock.

#include <string>
#include <vector>

#include "headless_ui/headless_windows.h"
#include "platform/window_drawing.h"

namespace platform {

// A pen, brush or font as made.
struct HeadlessGdiDescription {
  GdiKind kind = GdiKind::kPen;
  bool stock = false;
  bool none = false;  // the pen that draws nothing, the hollow brush
  Colour colour = kColourBlack;
  int penWidth = 0;
  bool hatched = false;
  HatchPattern hatch = HatchPattern::kDiagonalCross;
  int fontHeight = 0;  // 0: the surface's own font
};

struct HeadlessShape {
  enum class Kind { kRectangle, kLine, kPolygon, kText };
  Kind kind = Kind::kRectangle;
  WindowRect rect;                   // a rectangle, or a text's box
  std::vector<DrawingPoint> points;  // a line's two ends, or a polygon's corners
  HeadlessGdiDescription pen;        // rectangles' outlines and lines; none for polygons
  HeadlessGdiDescription brush;      // rectangles and polygons
  HeadlessGdiDescription font;       // texts
  std::wstring text;
  TextAlignment alignment = TextAlignment::kLeft;
};

// The shapes of the last finished drawing into window (a paint session or a window surface, from
// its making to its end), oldest first; none for an invalid window or one never drawn into.
std::vector<HeadlessShape> HeadlessShownDrawing(WindowHandle window);
// How many drawings into window have finished.
int HeadlessDrawingCount(WindowHandle window);
// Whether window was invalidated and has not been painted since.
bool HeadlessNeedsPaint(WindowHandle window);

}  // namespace platform
