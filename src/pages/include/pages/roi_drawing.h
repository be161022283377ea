#pragma once
// The ROI page's area drawn as its layout computed it (pages/roi_layout.h): the picture of the
// frame and the measuring rectangle in it, each hatched on white and outlined black. The brushes
// are made for each drawing and released before it returns.
//
// Threads: the area's thread.

#include "pages/roi_layout.h"
#include "platform/window_drawing.h"

namespace pages {

constexpr platform::Colour kMeasuringHatchGrey = platform::MakeColour(128, 128, 128);

void DrawRoiArea(platform::DrawingSurface& area, const RoiDrawing& drawing);

}  // namespace pages
