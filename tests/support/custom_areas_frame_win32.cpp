/*
 * Works the Histogram and ROI pages through a FrameDriver and compares the pixels they paint with
 * geometry that the pages' own layout functions compute from the camera's current settings. Each
 * Work function checks the drawing, posts mouse or key input to the page's area, waits for the
 * camera to take the change, then checks the drawing against the new settings. The matching
 * Prepare function has to run first, because its starting values are what the Work function
 * compares with. Posted input and painting finish later, hence the WaitUntil calls before the
 * final snapshots.
 */
#include "test_support/custom_areas_frame_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pages/histogram_drawing.h"
#include "pages/histogram_markers.h"
#include "pages/roi_drawing.h"
#include "pages/roi_layout.h"
#include "resource_ids.h"
#include "test_support/window_pixels_win32.h"

namespace pages_test {

namespace {

using platform::WindowRect;

// The grey pair among the four the camera keeps.
constexpr int kGreyPair = 3;
// The measuring rectangle the ROI case starts from, in frame pixels.
constexpr RECT kRoiCaseRect{200, 100, 600, 400};

// The cast swaps no channels, so the pixel comparisons hold only while platform::Colour keeps red
// in the low byte as COLORREF does.
COLORREF Native(platform::Colour colour) { return static_cast<COLORREF>(colour); }
const COLORREF kMagenta = Native(pages::kMarkerMagenta);
const COLORREF kGrey = Native(pages::kHistogramGrey);
const COLORREF kHatchGrey = Native(pages::kMeasuringHatchGrey);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// EXPECT and not ASSERT, because gtest's ASSERT macros cannot stand in a function that returns a
// value; after a failed call the test goes on with whatever levels holds.
pages::LevelRange ReadLevels(IVexlo* camera) {
  pages::LevelRange levels;
  EXPECT_EQ(camera->GetLevelRange(levels.low.data(), levels.high.data()), S_OK);
  return levels;
}

// GetClientRect puts left and top at 0, so the client's right and bottom serve as its width and
// height here.
WindowRect HistogramDrawnArea(HWND area) {
  RECT client{};
  GetClientRect(area, &client);
  return {0, 0, client.right - pages::kAreaControlExtraWidth,
          client.bottom - pages::kScaleStripHeight};
}

// The histogram's shape where the polygon's corners say: grey just below each corner and its
// neighbours, white just above them.
void ExpectPolygonShape(const WindowPixels& shown, const pages::HistogramPicture& picture,
                        const std::vector<int>& markerXs) {
  const WindowRect& area = picture.outline;
  const std::vector<pages::PixelPoint>& corners = picture.polygon;
  // The first and last bins are left out because the loop reads the corner on either side. It
  // relies on polygon[i] being the corner of bin i.
  for (int bin = 1; bin + 1 < pages::kHistogramBins; ++bin) {
    const int x = corners[bin].x;
    bool nearMarker = false;
    for (const int markerX : markerXs) nearMarker = nearMarker || std::abs(x - markerX) <= 1;
    // Columns within a pixel of a marker may be magenta, and those at the sides may be outline, so
    // neither can tell grey from white.
    if (nearMarker || x <= area.left + 1 || x >= area.right - 2) continue;
    // y grows downwards, so the largest y is the lowest corner. With corners at y 50, 40 and 60,
    // the pixel at 61 lies under all three and must be grey, and the pixel at 39 lies above them
    // and must be white.
    const int lowest = std::max({corners[bin - 1].y, corners[bin].y, corners[bin + 1].y});
    const int highest = std::min({corners[bin - 1].y, corners[bin].y, corners[bin + 1].y});
    if (lowest + 1 <= area.bottom - 2) {
      EXPECT_EQ(shown.At(x, lowest + 1), kGrey) << "bin " << bin;
    }
    if (highest - 1 >= area.top + 1) {
      EXPECT_EQ(shown.At(x, highest - 1), kWhite) << "bin " << bin;
    }
  }
}

// The Histogram page's area shows the histogram grey and the markers of the camera's grey pair.
void ExpectHistogramShown(HWND area, const HistogramSource& source) {
  const WindowRect drawn = HistogramDrawnArea(area);
  // Flat bins for a histogram the test does not know: they serve to get the markers, and the
  // polygon check at the end is then skipped.
  const pages::HistogramBins someBins = [] {
    pages::HistogramBins bins;
    bins.fill(1.0);
    return bins;
  }();
  const pages::HistogramPicture picture = pages::ComputeHistogramPicture(
      drawn, source.histogram.value_or(someBins), ReadLevels(source.camera), std::nullopt);
  ASSERT_EQ(picture.markers.size(), 2u);
  const std::vector<int> markerXs = {picture.markers[0].x, picture.markers[1].x};
  const int middle = (drawn.top + drawn.bottom) / 2;
  // After a drag the old drawing may still be on screen, so this also waits for the repaint at the
  // new x.
  ASSERT_TRUE(WaitUntil([&] {
    const WindowPixels shown(area);
    return shown.At(markerXs[0], middle) == kMagenta && shown.At(markerXs[1], middle) == kMagenta;
  })) << "no markers at x "
      << markerXs[0] << " and " << markerXs[1];
  const WindowPixels shown(area);
  for (const int x : markerXs) {
    // A column one pixel wide without the outline's top and bottom rows: with top 0 and bottom 100
    // the count must be 98.
    EXPECT_EQ(shown.Count({x, drawn.top + 1, x + 1, drawn.bottom - 1}, kMagenta),
              drawn.bottom - drawn.top - 2)
        << "the marker at " << x << " spans the area";
    for (const int beside : {x - 2, x + 2}) {
      EXPECT_NE(shown.At(beside, middle), kMagenta) << "x " << beside;
    }
  }
  const RECT inside{drawn.left + 1, drawn.top + 1, drawn.right - 1, drawn.bottom - 1};
  EXPECT_GT(shown.Count(inside, kGrey), 0) << "no histogram";
  EXPECT_EQ(shown.At(drawn.left, middle), kBlack) << "the area's outline";
  if (source.histogram) ExpectPolygonShape(shown, picture, markerXs);
}

// A press on the marker, a move and a release at the level's x, through the frame's own loop.
void DragMarker(HWND area, int fromLevel, int toLevel) {
  const WindowRect drawn = HistogramDrawnArea(area);
  const int width = drawn.right - drawn.left;
  const int middle = (drawn.top + drawn.bottom) / 2;
  // Rounds up to the first pixel not left of the level's exact place. If the width were 300 and
  // kLevelMax 255, level 120 would lie at 141.2 and give 142, where plain division gives 141, a
  // pixel still short of the level.
  const int to = drawn.left + (toLevel * width + pages::kLevelMax - 1) / pages::kLevelMax;
  // Posted, so this returns before the area has handled the drag, and the caller must wait for the
  // result. The press has to land on the marker, so fromLevel must be the level it stands at.
  PostMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(pages::LevelX(drawn, fromLevel), middle));
  PostMessageW(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, middle));
  PostMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(to, middle));
}

// Both rectangles are in the area's client pixels.
struct RoiShown {
  WindowRect picture;
  WindowRect measuring;
};

// Where the ROI page shows the camera's measuring rectangle, by the layout of its area.
RoiShown RoiGeometry(HWND area, IVexlo* camera) {
  RECT client{};
  GetClientRect(area, &client);
  int width = 0;
  int height = 0;
  EXPECT_EQ(camera->GetSize(&width, &height), S_OK);
  const pages::RoiLayout layout = pages::LayoutRoiArea(width, height, client.right, client.bottom);
  RECT rect{};
  EXPECT_EQ(camera->GetMeasureRect(&rect), S_OK);
  int hFlip = 0;
  int vFlip = 0;
  camera->GetHFlip(&hFlip);
  camera->GetVFlip(&vFlip);
  const WindowRect measuring = pages::CameraToControl(
      layout, {rect.left, rect.top, rect.right, rect.bottom}, {hFlip != 0, vFlip != 0});
  return {layout.picture, measuring};
}

// The measuring rectangle outlined black and hatched grey on white, with no grey outside it.
WindowRect ExpectMeasuringRectShown(HWND area, IVexlo* camera) {
  const RoiShown geometry = RoiGeometry(area, camera);
  const WindowRect& r = geometry.measuring;
  const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // The geometry already follows the camera while the window may still show an earlier drawing, so
  // wait for hatch and corner together.
  EXPECT_TRUE(WaitUntil([&] {
    const WindowPixels shown(area);
    return shown.Count(inside, kHatchGrey) > 0 && shown.At(r.left, r.top) == kBlack;
  })) << "no measuring rectangle at "
      << r.left << ", " << r.top;
  const WindowPixels shown(area);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Each strip is one pixel thick, so a full count means an unbroken edge; the corner pixels count
  // in two edges.
  EXPECT_EQ(shown.Count({r.left, r.top, r.left + 1, r.bottom}, kBlack), height) << "left edge";
  EXPECT_EQ(shown.Count({r.right - 1, r.top, r.right, r.bottom}, kBlack), height) << "right";
  EXPECT_EQ(shown.Count({r.left, r.top, r.right, r.top + 1}, kBlack), width) << "top edge";
  EXPECT_EQ(shown.Count({r.left, r.bottom - 1, r.right, r.bottom}, kBlack), width) << "bottom";
  // Without the outline, a 30 by 20 rectangle has 28 * 18 = 504 pixels, and grey and white
  // together must account for them.
  const int insidePixels = (width - 2) * (height - 2);
  EXPECT_EQ(shown.Count(inside, kHatchGrey) + shown.Count(inside, kWhite), insidePixels)
      << "only the grey hatch on white inside";
  // Beside the rectangle, within the picture, the picture's own hatch.
  const WindowRect& picture = geometry.picture;
  const RECT left{picture.left + 1, picture.top + 1, r.left - 1, picture.bottom - 1};
  const RECT right{r.right + 1, picture.top + 1, picture.right - 1, picture.bottom - 1};
  EXPECT_EQ(shown.Count(left, kHatchGrey) + shown.Count(right, kHatchGrey), 0);
  return r;
}

}  // namespace

void PrepareHistogramCase(IVexlo* camera) {
  // SetLevelRange takes the arrays of all pairs at once, so the current ones are read first to
  // keep the other pairs unchanged.
  pages::LevelRange levels = ReadLevels(camera);
  levels.low[kGreyPair] = kHistogramCaseLow;
  levels.high[kGreyPair] = kHistogramCaseHigh;
  EXPECT_EQ(camera->SetLevelRange(levels.low.data(), levels.high.data()), S_OK);
}

void WorkHistogramPage(FrameDriver& frame, const HistogramSource& source) {
  ASSERT_TRUE(frame.SelectPage(kHistogramPageIndex, IDC_HISTOGRAM_AREA));
  const HWND area = frame.ShownControl(IDC_HISTOGRAM_AREA);
  // Called after SelectPage because the page makes the request; calling an empty std::function
  // would throw.
  if (source.answerRequest) source.answerRequest();
  ExpectHistogramShown(area, source);

  const pages::LevelRange start = ReadLevels(source.camera);
  ASSERT_EQ(start.low[kGreyPair], kHistogramCaseLow) << "the case's grey pair at the start";
  ASSERT_EQ(start.high[kGreyPair], kHistogramCaseHigh);
  DragMarker(area, kHistogramCaseHigh, kHistogramCaseDraggedHigh);
  // Waits for any change, not for the expected level, so that a wrong level is reported as a value
  // below and not as a timeout.
  ASSERT_TRUE(
      WaitUntil([&] { return ReadLevels(source.camera).high[kGreyPair] != kHistogramCaseHigh; }));
  const pages::LevelRange levels = ReadLevels(source.camera);
  EXPECT_EQ(levels.low[kGreyPair], kHistogramCaseLow);
  EXPECT_EQ(levels.high[kGreyPair], kHistogramCaseDraggedHigh);
  ExpectHistogramShown(area, source);
}

void PrepareRoiCase(IVexlo* camera) {
  const RECT start = kRoiCaseRect;
  EXPECT_EQ(camera->SetMeasureRect(&start), S_OK);
  // Mirrored, the keys move the camera's rectangle the other way.
  EXPECT_EQ(camera->SetHFlip(1), S_OK);
}

void WorkRoiPage(FrameDriver& frame, IVexlo* camera) {
  ASSERT_TRUE(frame.SelectPage(kRoiPageIndex, IDC_ROI_AREA));
  const HWND area = frame.ShownControl(IDC_ROI_AREA);
  const WindowRect before = ExpectMeasuringRectShown(area, camera);
  // Posted as key presses: the frame's dialog manager asks the area whether it wants them.
  constexpr int kPresses = 10;
  for (int press = 0; press < kPresses; ++press) PostMessageW(area, WM_KEYDOWN, VK_RIGHT, 0);
  RECT moved{};
  // Each press must move the camera's rectangle one frame pixel left under the mirror: after ten,
  // left goes from 200 to 190 and right from 600 to 590.
  ASSERT_TRUE(WaitUntil([&] {
    camera->GetMeasureRect(&moved);
    return moved.left == kRoiCaseRect.left - kPresses;
  })) << "left at "
      << moved.left;
  EXPECT_EQ(moved.right, kRoiCaseRect.right - kPresses);
  const WindowRect after = ExpectMeasuringRectShown(area, camera);
  // Only the direction is compared, since the layout decides how many control pixels ten frame
  // pixels cover.
  EXPECT_GT(after.left, before.left) << "drawn further to the right";
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

}  // namespace pages_test
