// The Histogram and ROI pages in the system's property frame, on the fake camera with the
// filter's page list, which answers the Histogram page's request with a histogram the test knows.

#include "test_support/custom_areas_frame_win32.h"

#include <algorithm>
#include <vector>

#include "histogram_page_fixture.h"
#include "property_frame_fixture_win32.h"

namespace pages_test {
namespace {

TEST_F(PropertyFrame, HistogramPageDrawsTheHistogramAndADragSetsTheLevels) {
  FakeCamera filter(kFilterPages);
  PrepareHistogramCase(&filter);
  pages::HistogramBins bins{};
  const std::vector<double> some = SomeHistogram();
  std::copy(some.begin(), some.end(), bins.begin());
  const HistogramSource source{
      &filter,
      [&filter, bins] {
        ASSERT_TRUE(WaitUntil([&] { return filter.HistogramRequested(); }));
        filter.DeliverHistogram(bins.data());
      },
      bins};
  WithFrame(filter, [&](FrameDriver& frame) { WorkHistogramPage(frame, source); });
}

TEST_F(PropertyFrame, RoiPageDrawsTheMeasuringRectangleAndArrowKeysMoveIt) {
  FakeCamera filter(kFilterPages);
  PrepareRoiCase(&filter);
  WithFrame(filter, [&](FrameDriver& frame) { WorkRoiPage(frame, &filter); });
}

}  // namespace
}  // namespace pages_test
