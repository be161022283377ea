#pragma once
// The Histogram and ROI pages worked in the system's property frame, their drawings read back as
// pixels: the histogram grey under magenta markers at the x of the camera's grey pair, a marker
// dragged with the mouse changing that pair; the measuring rectangle outlined and hatched where
// the layout puts the camera's rectangle, and arrow keys, which the frame's dialog manager must
// hand to the area, moving it. Written against IVexlo alone, so that they run on the tests' camera
// stand-in and on the real filter alike.

#include <functional>
#include <optional>

#include "pages/histogram_picture.h"
#include "rq5500/rq5500_interfaces.h"
#include "test_support/property_frame_win32.h"

namespace pages_test {

// Where the filter lists the two pages.
constexpr int kRoiPageIndex = 1;
constexpr int kHistogramPageIndex = 2;

// The camera behind the Histogram page, and how the page's request for a histogram is answered.
struct HistogramSource {
  IVexlo* camera;
  // Delivers the requested histogram; empty when the camera answers by itself (a streaming
  // filter does with its next frame).
  std::function<void()> answerRequest;
  // What is delivered, when the test knows it.
  std::optional<pages::HistogramBins> histogram;
};

// The camera's grey pair before the Histogram page opens, and the gesture the page is worked with.
constexpr BYTE kHistogramCaseLow = 40;
constexpr BYTE kHistogramCaseHigh = 180;
constexpr BYTE kHistogramCaseDraggedHigh = 120;

// Sets the grey pair the Histogram case starts from; call it before the frame shows.
void PrepareHistogramCase(IVexlo* camera);
// Brings the Histogram page up, checks its drawing, drags the high marker and checks the levels the
// camera took and the drawing again. Failures are the calling test's.
void WorkHistogramPage(FrameDriver& frame, const HistogramSource& source);

// Sets the measuring rectangle and the mirror the ROI case starts from; call it before the frame
// shows.
void PrepareRoiCase(IVexlo* camera);
// Brings the ROI page up, checks its drawing, moves the rectangle with arrow keys and checks the
// rectangle the camera took and the drawing again. Failures are the calling test's.
void WorkRoiPage(FrameDriver& frame, IVexlo* camera);

}  // namespace pages_test
