/*
 * Draws the ROI area in two layers, each a hatched rectangle made by DrawHatched. The picture has
 * to come first, since it would otherwise be painted over the measuring rectangle inside it.
 */
#include "pages/roi_drawing.h"

namespace pages {
namespace {

platform::Colour ColourOf(HatchColour colour) {
  switch (colour) {
    case HatchColour::kActiveCaption:
      return platform::SystemColourValue(platform::SystemColour::kActiveCaption);
    case HatchColour::kBlack:
      return platform::kColourBlack;
    case HatchColour::kGrey:
      return kMeasuringHatchGrey;
  }
  // Reached only by a value outside the enumeration, which is drawn black.
  return platform::kColourBlack;
}

platform::HatchPattern PatternOf(HatchStyle style) {
  return style == HatchStyle::kDiagonalCross ? platform::HatchPattern::kDiagonalCross
                                             : platform::HatchPattern::kSquareCross;
}

void DrawHatched(platform::DrawingSurface& area, const HatchedRect& hatched) {
  const platform::GdiBrush brush =
      platform::GdiBrush::Hatched(PatternOf(hatched.style), ColourOf(hatched.colour));
  area.DrawRectangle(hatched.rect, platform::GdiPen::Black(), brush);
}

}  // namespace

void DrawRoiArea(platform::DrawingSurface& area, const RoiDrawing& drawing) {
  DrawHatched(area, drawing.picture);
  // Without a measuring rectangle the picture stands alone.
  if (drawing.measuring) DrawHatched(area, *drawing.measuring);
}

}  // namespace pages
