#include "pages/roi_layout.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

struct LayoutCase {
  int frameWidth, frameHeight, areaWidth, areaHeight;
  double scale;
  platform::WindowRect picture;
};

TEST(RoiLayout, ScaledDownAndCentred) {
  const LayoutCase cases[] = {
      // The page's area: the height decides (309 / 1024), centred across.
      {1360, 1024, 501, 309, 309.0 / 1024, {45, 0, 455, 309}},
      // Too wide only: the width decides, centred down.
      {1360, 1024, 680, 2000, 0.5, {0, 744, 680, 1256}},
      // A smaller frame is never enlarged, just centred.
      {1360, 1024, 1500, 1100, 1.0, {70, 38, 1430, 1062}},
      {1360, 1024, 1360, 1024, 1.0, {0, 0, 1360, 1024}},
      // No frame size from the camera: an empty picture in the middle.
      {0, 0, 501, 309, 1.0, {250, 154, 250, 154}},
  };
  for (const LayoutCase& c : cases) {
    const RoiLayout layout = LayoutRoiArea(c.frameWidth, c.frameHeight, c.areaWidth, c.areaHeight);
    EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(layout.picture, c.picture) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(layout.frameWidth, c.frameWidth);
    EXPECT_EQ(layout.frameHeight, c.frameHeight);
  }
}

// A frame of 1000 x 800 at half size in a 520 x 400 area: the picture is (10, 0) ... (510, 400).
RoiLayout HalfSize() { return LayoutRoiArea(1000, 800, 520, 400); }

TEST(RoiLayout, CameraToControlUnderEachFlip) {
  const platform::WindowRect camera = {100, 200, 301, 401};  // scaled: 50, 100, 150, 200
  const struct {
    RoiFlips flips;
    platform::WindowRect control;
  } cases[] = {
      {{false, false}, {60, 100, 160, 200}},
      {{true, false}, {360, 100, 460, 200}},
      {{false, true}, {60, 200, 160, 300}},
      {{true, true}, {360, 200, 460, 300}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CameraToControl(HalfSize(), camera, c.flips), c.control)
        << c.flips.horizontal << c.flips.vertical;
  }
}

TEST(RoiLayout, ZonesInTheirOrderWithTheirCursors) {
  const platform::WindowRect r = {60, 100, 160, 200};
  const struct {
    int x, y;
    RoiZone zone;
    CursorKind cursor;
  } cases[] = {
      {100, 98, RoiZone::kTopEdge, CursorKind::kSizeNorthSouth},
      {100, 102, RoiZone::kTopEdge, CursorKind::kSizeNorthSouth},
      {60, 100, RoiZone::kTopEdge, CursorKind::kSizeNorthSouth},      // a corner: top before left
      {160, 200, RoiZone::kBottomEdge, CursorKind::kSizeNorthSouth},  // bottom before right
      {100, 202, RoiZone::kBottomEdge, CursorKind::kSizeNorthSouth},
      {58, 150, RoiZone::kLeftEdge, CursorKind::kSizeWestEast},
      {162, 150, RoiZone::kRightEdge, CursorKind::kSizeWestEast},
      {100, 150, RoiZone::kInside, CursorKind::kMove},
      {100, 97, RoiZone::kPicture, CursorKind::kCrossHair},
      {58, 98, RoiZone::kPicture, CursorKind::kCrossHair},  // beyond the ends of both edges
      {509, 399, RoiZone::kPicture, CursorKind::kCrossHair},
      {510, 100, RoiZone::kNone, CursorKind::kArrow},  // right of the picture
      {5, 5, RoiZone::kNone, CursorKind::kArrow},
  };
  for (const auto& c : cases) {
    const RoiZone zone = HitRoiZone(HalfSize(), r, c.x, c.y);
    EXPECT_EQ(zone, c.zone) << c.x << "," << c.y;
    EXPECT_EQ(RoiCursor(zone), c.cursor) << c.x << "," << c.y;
  }
}

TEST(RoiLayout, Drawing) {
  const RoiDrawing focused = ComputeRoiDrawing(HalfSize(), {60, 100, 160, 200}, true);
  EXPECT_EQ(focused.picture.rect, (platform::WindowRect{10, 0, 510, 400}));
  EXPECT_EQ(focused.picture.style, HatchStyle::kDiagonalCross);
  EXPECT_EQ(focused.picture.colour, HatchColour::kActiveCaption);
  ASSERT_TRUE(focused.measuring.has_value());
  EXPECT_EQ(focused.measuring->rect, (platform::WindowRect{60, 100, 160, 200}));
  EXPECT_EQ(focused.measuring->style, HatchStyle::kSquareCross);
  EXPECT_EQ(focused.measuring->colour, HatchColour::kGrey);

  const RoiDrawing unfocused = ComputeRoiDrawing(HalfSize(), {0, 0, 0, 0}, false);
  EXPECT_EQ(unfocused.picture.colour, HatchColour::kBlack);
  EXPECT_FALSE(unfocused.measuring.has_value());  // no rectangle from the camera: none drawn
}

}  // namespace
}  // namespace pages
