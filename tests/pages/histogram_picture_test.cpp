/*
 * Checks the geometry of the histogram picture as plain numbers, without a window or anything
 * drawn. Each picture test hands ComputeHistogramPicture an area, bins, grey levels and sometimes
 * a drag, then compares the rectangles, points and lines it returns with values worked out
 * beforehand. The tests share only constants and input builders, so they can run in any order.
 * Vector sizes are asserted before elements are read, because an index past the end would be
 * undefined.
 */
#include "pages/histogram_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pages {
namespace {

// The histogram control's client rectangle at the template's size, and the area drawn in it.
constexpr platform::WindowRect kClient = {0, 0, 408, 246};
// The lowest 20 rows of the client, 226 to 246, are left for the scale. At this width one level
// takes 408 / 255 = 1.6 pixels, so many positions need truncating.
constexpr platform::WindowRect kArea = {0, 0, 408, 226};

LevelRange GreyLevels(uint8_t low, uint8_t high) {
  LevelRange levels;
  levels.low[kGreyPair] = low;
  levels.high[kGreyPair] = high;
  return levels;
}

// The peak is 0.5 rather than 1, so heights come out right only if each bin is divided by the
// peak: 0.25 gives a half and 0.1 a fifth.
HistogramBins SomeHistogram() {
  HistogramBins bins{};
  bins[0] = 0.5;  // the peak
  bins[100] = 0.25;
  bins[101] = 0.1;
  return bins;
}

TEST(HistogramArea, LayoutInTheControl) {
  EXPECT_EQ(HistogramAreaFromClient(kClient), kArea);
  const PixelSize size = HistogramControlSize(kArea);
  EXPECT_EQ(size.width, 412);
  EXPECT_EQ(size.height, 246);
}

TEST(HistogramPicture, FrameAndScaleWithoutAHistogram) {
  const HistogramPicture picture =
      ComputeHistogramPicture(kArea, HistogramBins{}, GreyLevels(100, 200), std::nullopt);
  EXPECT_EQ(picture.picture, (platform::WindowRect{0, 0, 408, 246}));
  EXPECT_EQ(picture.outline, kArea);
  // No histogram yet: neither polygon nor markers.
  EXPECT_TRUE(picture.polygon.empty());
  EXPECT_TRUE(picture.markers.empty());

  const int tickX[] = {80, 160, 240, 320};  // 50, 100, 150 and 200 of 255 across 408 pixels
  const wchar_t* const numbers[] = {L"50", L"100", L"150", L"200"};
  ASSERT_EQ(picture.ticks.size(), 4u);
  ASSERT_EQ(picture.numbers.size(), 6u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(picture.ticks[i].x, tickX[i]);
    EXPECT_EQ(picture.ticks[i].fromY, 226);
    EXPECT_EQ(picture.ticks[i].toY, 230);
    EXPECT_EQ(picture.numbers[i].box,
              (platform::WindowRect{tickX[i] - 100, 230, tickX[i] + 100, 246}));
    EXPECT_EQ(picture.numbers[i].text, numbers[i]);
    EXPECT_EQ(picture.numbers[i].align, TextAlign::kCentre);
  }
  // Both end numbers share one box, inset 2 pixels from either side, and only their alignment puts
  // them at opposite ends.
  const platform::WindowRect endBox = {2, 230, 406, 246};
  EXPECT_EQ(picture.numbers[4].box, endBox);
  EXPECT_EQ(picture.numbers[4].text, L"0");
  EXPECT_EQ(picture.numbers[4].align, TextAlign::kLeft);
  EXPECT_EQ(picture.numbers[5].box, endBox);
  EXPECT_EQ(picture.numbers[5].text, L"255");
  EXPECT_EQ(picture.numbers[5].align, TextAlign::kRight);
}

TEST(HistogramPicture, PolygonScaledToThePeak) {
  const HistogramPicture picture =
      ComputeHistogramPicture(kArea, SomeHistogram(), GreyLevels(100, 200), std::nullopt);
  // One point for each of the 256 bins, then the two bottom corners. A bin's y is 225 minus its
  // truncated share of 226: bin 100 gives 225 - 113 = 112.
  ASSERT_EQ(picture.polygon.size(), 258u);
  const struct {
    size_t index;
    int x, y;
  } points[] = {
      {0, 0, -1},                        // the peak: the full height above the lowest row
      {1, 1, 225},                       // an empty bin: on the lowest row
      {100, 160, 112},                   // half the peak
      {101, 161, 180},                   // 226 * 0.2 = 45.2, truncated
      {255, 408, 225}, {256, 408, 226},  // closed along the bottom
      {257, 0, 226},
  };
  for (const auto& p : points) {
    EXPECT_EQ(picture.polygon[p.index].x, p.x) << p.index;
    EXPECT_EQ(picture.polygon[p.index].y, p.y) << p.index;
  }
}

TEST(HistogramPicture, PolygonInAnAreaAwayFromTheOrigin) {
  // One pixel per level here, so the offsets stand out: bin 100 is at x 10 + 100 and y 119 - 50 =
  // 69. The peak again ends one row above the area's top, at 19.
  const platform::WindowRect area = {10, 20, 265, 120};  // 255 by 100
  const HistogramPicture picture =
      ComputeHistogramPicture(area, SomeHistogram(), GreyLevels(0, 255), std::nullopt);
  ASSERT_EQ(picture.polygon.size(), 258u);
  EXPECT_EQ(picture.polygon[0].x, 10);
  EXPECT_EQ(picture.polygon[0].y, 19);
  EXPECT_EQ(picture.polygon[100].x, 110);
  EXPECT_EQ(picture.polygon[100].y, 69);
  EXPECT_EQ(picture.polygon[256].x, 265);
  EXPECT_EQ(picture.polygon[257].y, 120);
}

struct MarkerCase {
  uint8_t low, high;
  std::optional<MarkerDrag> drag;
  int leftX, rightX;
};

// Levels become x by truncation, after ordering: 99 gives 158.4 and so 158, 101 gives 161.6 and so
// 161. Undragged markers stay within 1 to 406, while a dragged one takes the drag's x unchanged,
// even 407.
TEST(HistogramPicture, Markers) {
  const MarkerCase cases[] = {
      {100, 200, std::nullopt, 160, 320},
      {200, 100, std::nullopt, 160, 320},  // read out of order: drawn ordered
      {100, 100, std::nullopt, 158, 161},  // equal: drawn apart, at 99 and 101
      {0, 255, std::nullopt, 1, 406},      // kept off the outline on both sides
      {0, 254, std::nullopt, 1, 406},      // 254 is at 406 already
      {100, 200, MarkerDrag{LevelSide::kLeft, 50}, 50, 320},
      {100, 200, MarkerDrag{LevelSide::kRight, 407}, 160, 407},  // dragged: exactly where it is
  };
  for (const MarkerCase& c : cases) {
    const HistogramPicture picture =
        ComputeHistogramPicture(kArea, SomeHistogram(), GreyLevels(c.low, c.high), c.drag);
    ASSERT_EQ(picture.markers.size(), 2u);
    EXPECT_EQ(picture.markers[0].x, c.leftX) << int{c.low} << "/" << int{c.high};
    EXPECT_EQ(picture.markers[1].x, c.rightX) << int{c.low} << "/" << int{c.high};
    for (const VerticalLine& marker : picture.markers) {
      EXPECT_EQ(marker.fromY, kArea.bottom);
      EXPECT_EQ(marker.toY, kArea.top);
    }
  }
}

}  // namespace
}  // namespace pages
