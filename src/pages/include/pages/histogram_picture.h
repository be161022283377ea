#pragma once
// What the Histogram page draws, computed, so that its window layer only draws it: the picture
// (the histogram area and the scale strip below it), the scale's ticks and numbers, the histogram
// polygon and the two markers; and the layout of the area control. Coordinates are the area
// control's client pixels.
//
// Drawing order: the picture filled white and outlined black; the ticks (black lines) and the
// numbers (single line, no mnemonics, in a font kScaleFontHeight pixels high); the polygon filled
// light grey, winding, without outline; the markers as 1-pixel magenta lines; last the area's
// black outline, unfilled.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pages/histogram_levels.h"
#include "platform/window_system.h"

namespace pages {

constexpr int kHistogramBins = 256;
constexpr int kScaleStripHeight = 20;
constexpr int kScaleFontHeight = 9;
// The area control is made this much wider than the area drawn in it.
constexpr int kAreaControlExtraWidth = 4;

using HistogramBins = std::array<double, kHistogramBins>;

struct PixelPoint {
  int x;
  int y;
};
struct PixelSize {
  int width;
  int height;
};

// A line from (x, fromY) to (x, toY), the end point excluded as the window system draws lines.
struct VerticalLine {
  int x;
  int fromY;
  int toY;
};

enum class TextAlign { kLeft, kCentre, kRight };
struct ScaleText {
  platform::WindowRect box;
  std::wstring text;
  TextAlign align;
};

// A marker being dragged: drawn at the drag point's x, not at its level.
struct MarkerDrag {
  LevelSide side;
  int x;
};

struct HistogramPicture {
  platform::WindowRect picture;       // the area with the strip below it
  std::vector<VerticalLine> ticks;    // at 50, 100, 150 and 200, down into the strip
  std::vector<ScaleText> numbers;     // those four centred under their ticks, then "0" and "255"
  std::vector<PixelPoint> polygon;    // none before the first histogram (all bins 0)
  std::vector<VerticalLine> markers;  // left then right, bottom to top; none without a polygon
  platform::WindowRect outline;       // the area
};

// Whether bins hold a histogram: false before the first one arrives (all 0). Without one the
// picture has neither polygon nor markers, so drawing it needs no levels.
bool HasHistogram(const HistogramBins& bins);

// The area inside the control's client rectangle: all of it but the strip at its bottom.
platform::WindowRect HistogramAreaFromClient(const platform::WindowRect& client);
// The size the control is given around that area (its position stays).
PixelSize HistogramControlSize(const platform::WindowRect& area);

// The picture of the grey histogram `bins` (fractions of the frame's pixels) with the markers of
// the grey pair as read (ordered and kept apart as after a drag).
HistogramPicture ComputeHistogramPicture(const platform::WindowRect& area,
                                         const HistogramBins& bins, const LevelRange& levels,
                                         const std::optional<MarkerDrag>& drag);

}  // namespace pages
