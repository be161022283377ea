/*
 * Checks how a mouse drag or an arrow key on the drawn rectangle turns into the rectangle sent to
 * the camera. The layout maps between control and camera pixels, a RoiDrag holds the zone, the
 * mouse's start and the rectangle at that moment, and DragRoi or NudgeRoi gives the new rectangle
 * or nothing. Tests on the half-size layout have their expected numbers written out; those that go
 * through the flips use the full-size one and map the result back with CameraToControl to compare
 * it with what was drawn.
 */
#include "pages/roi_gestures.h"

#include <gtest/gtest.h>

#include <optional>

namespace pages {
namespace {

using Rect = platform::WindowRect;

constexpr RoiFlips kNoFlip = {false, false};
constexpr RoiFlips kHorizontal = {true, false};
constexpr RoiFlips kVertical = {false, true};
constexpr RoiFlips kBoth = {true, true};
constexpr RoiFlips kEveryFlip[] = {kNoFlip, kHorizontal, kVertical, kBoth};

// A frame of 1000 x 800 at half size: the picture is (10, 0) ... (510, 400), and the measuring
// rectangle (100, 200) ... (300, 400) shows unflipped at (60, 100) ... (160, 200).
RoiLayout HalfSize() { return LayoutRoiArea(1000, 800, 520, 400); }
constexpr Rect kStart = {100, 200, 300, 400};

// One drag: pressed at (x0, y0) in zone, now at (x, y), in control pixels. sent is in camera
// pixels, and nullopt means nothing is to be sent.
struct DragCase {
  const char* what;
  RoiZone zone;
  int x0, y0, x, y;
  RoiFlips flips;
  std::optional<Rect> sent;
};

// One control pixel is two camera pixels here. The top edge dragged 20 down takes top from 200 to
// 240; flipped vertically, the drawn top is the camera's bottom, which falls from 400 to 360.
// Dragged 160 down, top becomes 520, passes the bottom at 400, and the two swap.
TEST(RoiDrag, EachZone) {
  const DragCase cases[] = {
      {"top edge", RoiZone::kTopEdge, 100, 100, 100, 120, kNoFlip, Rect{100, 240, 300, 400}},
      {"top edge, flipped", RoiZone::kTopEdge, 100, 100, 100, 120, kVertical,
       Rect{100, 200, 300, 360}},
      {"top edge past the bottom", RoiZone::kTopEdge, 100, 100, 100, 260, kNoFlip,
       Rect{100, 400, 300, 520}},
      {"bottom edge", RoiZone::kBottomEdge, 100, 200, 100, 150, kNoFlip, Rect{100, 200, 300, 300}},
      {"bottom edge, flipped", RoiZone::kBottomEdge, 100, 200, 100, 150, kVertical,
       Rect{100, 300, 300, 400}},
      {"left edge", RoiZone::kLeftEdge, 60, 150, 80, 150, kNoFlip, Rect{140, 200, 300, 400}},
      {"left edge, flipped", RoiZone::kLeftEdge, 60, 150, 80, 150, kHorizontal,
       Rect{100, 200, 260, 400}},
      {"right edge past the left", RoiZone::kRightEdge, 160, 150, 40, 150, kNoFlip,
       Rect{60, 200, 100, 400}},
      {"right edge, flipped", RoiZone::kRightEdge, 160, 150, 170, 150, kHorizontal,
       Rect{80, 200, 300, 400}},
      {"move", RoiZone::kInside, 100, 150, 130, 170, kNoFlip, Rect{160, 240, 360, 440}},
      {"move, flipped across", RoiZone::kInside, 100, 150, 130, 170, kHorizontal,
       Rect{40, 240, 240, 440}},
      {"move, flipped down", RoiZone::kInside, 100, 150, 130, 170, kVertical,
       Rect{160, 160, 360, 360}},
      {"new", RoiZone::kPicture, 300, 300, 400, 350, kNoFlip, Rect{580, 600, 780, 700}},
      {"new, flipped across", RoiZone::kPicture, 300, 300, 400, 350, kHorizontal,
       Rect{220, 600, 420, 700}},
      {"new, flipped down", RoiZone::kPicture, 300, 300, 400, 350, kVertical,
       Rect{580, 100, 780, 200}},
      {"new, up and left", RoiZone::kPicture, 300, 300, 200, 250, kNoFlip,
       Rect{380, 500, 580, 600}},
  };
  for (const DragCase& c : cases) {
    // kStart is the rectangle when the drag began. A new rectangle takes nothing from it: (300,
    // 300) to (400, 350), less the picture's left margin of 10 and doubled, gives (580, 600) to
    // (780, 700), and the flip across mirrors 580 and 780 in the width of 1000 to 420 and 220.
    const RoiDrag drag = {c.zone, c.x0, c.y0, kStart};
    EXPECT_EQ(DragRoi(HalfSize(), drag, c.x, c.y, c.flips), c.sent) << c.what;
  }
}

// Coordinates run to 999 and 799, one less than the frame's size. The move right by 500 control
// pixels asks for a left of 1100 and stops at 799, so that the width of 200 ends at 999; the right
// edge asks for 1180 and is cut to 999.
TEST(RoiDrag, AgainstTheFrame) {
  const DragCase cases[] = {
      // Moves stop at each border with the size kept.
      {"move left", RoiZone::kInside, 100, 150, -100, 150, kNoFlip, Rect{0, 200, 200, 400}},
      {"move right", RoiZone::kInside, 100, 150, 600, 150, kNoFlip, Rect{799, 200, 999, 400}},
      {"move up", RoiZone::kInside, 100, 150, 100, -50, kNoFlip, Rect{100, 0, 300, 200}},
      {"move down", RoiZone::kInside, 100, 150, 100, 1000, kNoFlip, Rect{100, 599, 300, 799}},
      {"move down, flipped", RoiZone::kInside, 100, 250, 100, -50, kVertical,
       Rect{100, 599, 300, 799}},
      // Resizes are cut: at 0, and at W - 1 and H - 1.
      {"right edge", RoiZone::kRightEdge, 160, 150, 600, 150, kNoFlip, Rect{100, 200, 999, 400}},
      {"bottom edge", RoiZone::kBottomEdge, 100, 200, 100, 1000, kNoFlip, Rect{100, 200, 300, 799}},
      {"left edge from inside it", RoiZone::kLeftEdge, 62, 150, -50, 150, kNoFlip,
       Rect{0, 200, 300, 400}},
      {"new to the corner", RoiZone::kPicture, 300, 300, 900, 900, kNoFlip,
       Rect{580, 600, 999, 799}},
  };
  for (const DragCase& c : cases) {
    const RoiDrag drag = {c.zone, c.x0, c.y0, kStart};
    EXPECT_EQ(DragRoi(HalfSize(), drag, c.x, c.y, c.flips), c.sent) << c.what;
  }
}

// A rectangle without width or height is not sent. The bottom edge dragged 100 up moves the
// camera's bottom by 200, from 400 onto the top at 200.
TEST(RoiDrag, NothingToSend) {
  const DragCase cases[] = {
      {"new, back on its start", RoiZone::kPicture, 300, 300, 300, 300, kNoFlip, std::nullopt},
      {"new, no height", RoiZone::kPicture, 300, 300, 400, 300, kNoFlip, std::nullopt},
      {"new, no width", RoiZone::kPicture, 300, 300, 300, 390, kBoth, std::nullopt},
      {"bottom onto the top", RoiZone::kBottomEdge, 100, 200, 100, 100, kNoFlip, std::nullopt},
  };
  for (const DragCase& c : cases) {
    const RoiDrag drag = {c.zone, c.x0, c.y0, kStart};
    EXPECT_EQ(DragRoi(HalfSize(), drag, c.x, c.y, c.flips), c.sent) << c.what;
  }
}

// A frame of 0 x 0 gives no scale to convert with, so a drag in any zone, and a key press too,
// must give nothing even though the mouse moved.
TEST(RoiDrag, FrameWithoutSizeSendsNothing) {
  const RoiLayout empty = LayoutRoiArea(0, 0, 501, 309);
  for (const RoiZone zone : {RoiZone::kTopEdge, RoiZone::kRightEdge, RoiZone::kBottomEdge,
                             RoiZone::kLeftEdge, RoiZone::kInside, RoiZone::kPicture}) {
    const RoiDrag drag = {zone, 200, 100, kStart};
    EXPECT_EQ(DragRoi(empty, drag, 300, 200, kNoFlip), std::nullopt) << static_cast<int>(zone);
  }
  EXPECT_EQ(NudgeRoi(empty, kStart, 1, 0, kNoFlip), std::nullopt);
}

// At scale 1 every camera pixel is a control pixel, so the drawn rectangle must follow the mouse
// and the keys exactly, whatever the flips.
RoiLayout FullSize() { return LayoutRoiArea(1000, 800, 1000, 800); }

TEST(RoiDrag, DrawnRectangleFollowsTheMouseUnderEveryFlip) {
  constexpr int kDx = 30;
  constexpr int kDy = 20;
  for (const RoiFlips flips : kEveryFlip) {
    // Where kStart shows under these flips: (100, 200) to (300, 400) unflipped, (700, 200) to
    // (900, 400) when mirrored across. The cases are built from it, so one table serves for the
    // four flips.
    const Rect drawn = CameraToControl(FullSize(), kStart, flips);
    const struct {
      RoiZone zone;
      int x0, y0;
      Rect expected;  // drawn after the mouse moved by (kDx, kDy)
    } cases[] = {
        {RoiZone::kTopEdge,
         drawn.left + 10,
         drawn.top,
         {drawn.left, drawn.top + kDy, drawn.right, drawn.bottom}},
        {RoiZone::kBottomEdge,
         drawn.left + 10,
         drawn.bottom,
         {drawn.left, drawn.top, drawn.right, drawn.bottom + kDy}},
        {RoiZone::kLeftEdge,
         drawn.left,
         drawn.top + 10,
         {drawn.left + kDx, drawn.top, drawn.right, drawn.bottom}},
        {RoiZone::kRightEdge,
         drawn.right,
         drawn.top + 10,
         {drawn.left, drawn.top, drawn.right + kDx, drawn.bottom}},
        {RoiZone::kInside,
         drawn.left + 10,
         drawn.top + 10,
         {drawn.left + kDx, drawn.top + kDy, drawn.right + kDx, drawn.bottom + kDy}},
    };
    for (const auto& c : cases) {
      // The start point must hit the zone the case names, or the drag below would test one that a
      // user could not begin there.
      ASSERT_EQ(HitRoiZone(FullSize(), drawn, c.x0, c.y0), c.zone);
      const RoiDrag drag = {c.zone, c.x0, c.y0, kStart};
      const std::optional<Rect> sent = DragRoi(FullSize(), drag, c.x0 + kDx, c.y0 + kDy, flips);
      ASSERT_TRUE(sent.has_value());
      EXPECT_EQ(CameraToControl(FullSize(), *sent, flips), c.expected)
          << "zone " << static_cast<int>(c.zone) << " flips " << flips.horizontal << flips.vertical;
    }
    // A new rectangle is drawn where the mouse spanned it.
    const RoiDrag drag = {RoiZone::kPicture, 600, 500, kStart};
    const std::optional<Rect> sent = DragRoi(FullSize(), drag, 700, 560, flips);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(CameraToControl(FullSize(), *sent, flips), (Rect{600, 500, 700, 560}));
  }
}

// An arrow moves the drawn rectangle by one camera pixel, which at this scale is one control
// pixel.
TEST(RoiNudge, DrawnRectangleMovesWithTheArrowUnderEveryFlip) {
  const struct { int dx, dy; } arrows[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const RoiFlips flips : kEveryFlip) {
    const Rect drawn = CameraToControl(FullSize(), kStart, flips);
    for (const auto& arrow : arrows) {
      const std::optional<Rect> sent = NudgeRoi(FullSize(), kStart, arrow.dx, arrow.dy, flips);
      ASSERT_TRUE(sent.has_value());
      const Rect expected = {drawn.left + arrow.dx, drawn.top + arrow.dy, drawn.right + arrow.dx,
                             drawn.bottom + arrow.dy};
      EXPECT_EQ(CameraToControl(FullSize(), *sent, flips), expected)
          << arrow.dx << "," << arrow.dy << " flips " << flips.horizontal << flips.vertical;
    }
  }
  // With the picture mirrored, the right arrow lowers the camera's left and right by one.
  EXPECT_EQ(NudgeRoi(FullSize(), kStart, 1, 0, kHorizontal), (Rect{99, 200, 299, 400}));
}

// At a border the rectangle comes back unchanged instead of nullopt, unlike a drag that leaves no
// area. In the mirrored case the right arrow would lower the camera's left, which is 0 already.
TEST(RoiNudge, StopsAtTheBordersKeepingTheSize) {
  const struct {
    Rect rect;
    int dx, dy;
    RoiFlips flips;
    Rect sent;
  } cases[] = {
      {{0, 0, 100, 100}, -1, 0, kNoFlip, {0, 0, 100, 100}},
      {{0, 0, 100, 100}, 0, -1, kNoFlip, {0, 0, 100, 100}},
      {{0, 0, 100, 100}, 1, 0, kHorizontal, {0, 0, 100, 100}},
      {{899, 699, 999, 799}, 1, 1, kNoFlip, {899, 699, 999, 799}},
      {{900, 700, 1000, 800}, 0, 0, kNoFlip, {899, 699, 999, 799}},  // pulled off the far edges
  };
  // The last case has no movement, yet its right of 1000 and bottom of 800 lie one beyond the last
  // coordinates, so both axes are moved back by one.
  for (const auto& c : cases) {
    EXPECT_EQ(NudgeRoi(FullSize(), c.rect, c.dx, c.dy, c.flips), c.sent);
  }
}

}  // namespace
}  // namespace pages
