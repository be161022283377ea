/*
 * Renders a computed HistogramPicture in layers on an off-screen bitmap, then copies the result to
 * the area. DrawHistogramPicture makes the resources and fixes the layer order, DrawScale puts
 * down ticks and numbers, and DrawHistogram adds the polygon with the markers above it. Positions
 * come ready from the picture; the code here just turns them into drawing calls, so a change of
 * layout belongs in the computation.
 */
#include "pages/histogram_drawing.h"

#include <vector>

#include "pages/rect_math.h"

namespace pages {
namespace {

constexpr int kMarkerPenWidth = 1;

platform::TextAlignment Alignment(TextAlign align) {
  switch (align) {
    case TextAlign::kLeft:
      return platform::TextAlignment::kLeft;
    case TextAlign::kCentre:
      return platform::TextAlignment::kCentre;
    case TextAlign::kRight:
      return platform::TextAlignment::kRight;
  }
  // Reached just for a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new enumerator is left out.
  return platform::TextAlignment::kLeft;
}

void DrawVertical(platform::DrawingSurface& surface, const VerticalLine& line,
                  const platform::GdiPen& pen) {
  surface.DrawLine({line.x, line.fromY}, {line.x, line.toY}, pen);
}

void DrawScale(platform::DrawingSurface& bitmap, const HistogramPicture& picture) {
  const platform::GdiPen black = platform::GdiPen::Black();
  for (const VerticalLine& tick : picture.ticks) DrawVertical(bitmap, tick, black);
  const platform::GdiFont font = platform::GdiFont::MenuFont(kScaleFontHeight);
  for (const ScaleText& number : picture.numbers) {
    bitmap.WriteText(number.box, number.text, Alignment(number.align), font);
  }
}

void DrawHistogram(platform::DrawingSurface& bitmap, const HistogramPicture& picture,
                   const platform::GdiBrush& grey) {
  // An empty polygon ends the drawing here, so markers are not drawn either, even if the picture
  // held some.
  if (picture.polygon.empty()) return;
  std::vector<platform::DrawingPoint> corners;
  corners.reserve(picture.polygon.size());
  for (const PixelPoint& point : picture.polygon) corners.push_back({point.x, point.y});
  bitmap.FillPolygon(corners, grey);
  const platform::GdiPen magenta = platform::GdiPen::Solid(kMarkerPenWidth, kMarkerMagenta);
  for (const VerticalLine& marker : picture.markers) DrawVertical(bitmap, marker, magenta);
}

}  // namespace

void DrawHistogramPicture(platform::DrawingSurface& area, const HistogramPicture& picture) {
  const platform::WindowRect& whole = picture.picture;
  const platform::GdiBrush grey = platform::GdiBrush::Solid(kHistogramGrey);
  platform::BitmapSurface bitmap(area, RectWidth(whole), RectHeight(whole));
  if (!grey.Made() || !bitmap.Ready()) return;
  bitmap.DrawRectangle(whole, platform::GdiPen::Black(), platform::GdiBrush::White());
  DrawScale(bitmap, picture);
  DrawHistogram(bitmap, picture, grey);
  // The outline comes after the polygon and markers because both can touch the area's edges and
  // would cover it. The hollow brush leaves the histogram inside visible.
  bitmap.DrawRectangle(picture.outline, platform::GdiPen::Black(), platform::GdiBrush::Hollow());
  bitmap.CopyTo(area, {whole.left, whole.top}, RectWidth(whole), RectHeight(whole));
}

}  // namespace pages
