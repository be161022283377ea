#include "pages/histogram_picture.h"

#include <algorithm>
#include <cmath>

#include "pages/histogram_markers.h"
#include "pages/page_text.h"
#include "pages/rect_math.h"
#include "pages/truncation.h"

namespace pages {
namespace {

constexpr int kScaleValues[] = {50, 100, 150, 200};
constexpr int kTickLength = 4;
constexpr int kNumberHalfWidth = 100;  // a number's box reaches this far either side of its tick
constexpr int kEndNumberInset = 2;     // "0" and "255" keep this far from the picture's sides

std::vector<PixelPoint> Polygon(const platform::WindowRect& area, const HistogramBins& bins) {
  if (!HasHistogram(bins)) return {};
  double peak = 0.0;
  for (const double value : bins) peak = std::max(peak, value);
  std::vector<PixelPoint> points;
  points.reserve(kHistogramBins + 2);
  const double height = RectHeight(area);
  for (int bin = 0; bin < kHistogramBins; ++bin) {
    // Bars rise from the area's lowest row (bottom is exclusive); the tallest reaches its height.
    const double barTop = area.bottom - 1.0 - std::trunc(height * bins[bin] / peak);
    points.push_back({LevelX(area, bin), TruncateSaturated<int>(barTop)});
  }
  points.push_back({area.right, area.bottom});
  points.push_back({area.left, area.bottom});
  return points;
}

// Markers at the level's x, kept off the outline on both sides so that they stay visible.
std::vector<VerticalLine> Markers(const platform::WindowRect& area, const LevelRange& levels,
                                  const std::optional<MarkerDrag>& drag) {
  // The camera may hold equal or swapped levels; drawn like that, the markers would coincide or
  // change sides.
  const LevelRange ordered = OrderAndSeparate(levels);
  int left = LevelX(area, ordered.low[kGreyPair]);
  if (left == area.left) left = area.left + 1;
  int right = LevelX(area, ordered.high[kGreyPair]);
  // The outline takes column area.right - 1, so the marker goes one column further in: level 255
  // in an area from 0 to 256 moves from x 256 to 254.
  if (right >= area.right - 1) right = area.right - 2;
  // The drag comes last, so its x replaces the level's position as it is, without the shift off
  // the outline.
  if (drag && drag->side == LevelSide::kLeft) left = drag->x;
  if (drag && drag->side == LevelSide::kRight) right = drag->x;
  return {{left, area.bottom, area.top}, {right, area.bottom, area.top}};
}

}  // namespace

bool HasHistogram(const HistogramBins& bins) {
  return std::any_of(bins.begin(), bins.end(), [](double value) { return value > 0.0; });
}

platform::WindowRect HistogramAreaFromClient(const platform::WindowRect& client) {
  platform::WindowRect area = client;
  area.bottom -= kScaleStripHeight;
  return area;
}

PixelSize HistogramControlSize(const platform::WindowRect& area) {
  return {RectWidth(area) + kAreaControlExtraWidth, RectHeight(area) + kScaleStripHeight};
}

HistogramPicture ComputeHistogramPicture(const platform::WindowRect& area,
                                         const HistogramBins& bins, const LevelRange& levels,
                                         const std::optional<MarkerDrag>& drag) {
  HistogramPicture picture;
  picture.picture = area;
  picture.picture.bottom += kScaleStripHeight;
  // Numbers start where the ticks end. With area.bottom at 100, ticks cover rows 100 to 103 and
  // the text boxes run from 104 to 120.
  const int stripTop = area.bottom + kTickLength;
  const int stripBottom = area.bottom + kScaleStripHeight;
  for (const int value : kScaleValues) {
    const int x = LevelX(area, value);
    picture.ticks.push_back({x, area.bottom, area.bottom + kTickLength});
    picture.numbers.push_back({{x - kNumberHalfWidth, stripTop, x + kNumberHalfWidth, stripBottom},
                               DecimalText(value),
                               TextAlign::kCentre});
  }
  const platform::WindowRect endBox = {area.left + kEndNumberInset, stripTop,
                                       area.right - kEndNumberInset, stripBottom};
  picture.numbers.push_back({endBox, DecimalText(kLevelMin), TextAlign::kLeft});
  picture.numbers.push_back({endBox, DecimalText(kLevelMax), TextAlign::kRight});
  picture.polygon = Polygon(area, bins);
  if (!picture.polygon.empty()) picture.markers = Markers(area, levels, drag);
  picture.outline = area;
  return picture;
}

}  // namespace pages
