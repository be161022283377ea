#pragma once
// The Histogram page's area drawn as its picture was computed (pages/histogram_picture.h): into
// an off-screen bitmap first, which is then copied to the area in one piece, so that a marker
// being dragged never flickers. Nothing is drawn when the bitmap or the polygon's brush cannot be
// made; every object made for the drawing is released before it returns.
//
// Threads: the area's thread.

#include "pages/histogram_picture.h"
#include "platform/window_drawing.h"

namespace pages {

constexpr platform::Colour kHistogramGrey = platform::MakeColour(192, 192, 192);
constexpr platform::Colour kMarkerMagenta = platform::MakeColour(255, 0, 255);

void DrawHistogramPicture(platform::DrawingSurface& area, const HistogramPicture& picture);

}  // namespace pages
