// The drawing layer's accounts on both targets: every pen, brush, font, bitmap and context made is
// counted until it is released, the system's stock objects never are, and a kind that tests refuse
// is not made at all, so that nothing half-made is left behind.

#include "platform/window_drawing.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/window_types.h"
#ifndef _WIN32
#include "headless_ui/headless_windows.h"
#endif

namespace {

using platform::GdiKind;
using platform::LiveGdiCount;

// A shown window to draw into.
class DrawingWindow : public testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    window_ = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
#else
    window_ = platform::CreateHeadlessWindow(nullptr, L"Static", 0, L"");
#endif
    ASSERT_NE(window_, nullptr);
    before_ = LiveGdiCount();
  }
  void TearDown() override {
    EXPECT_EQ(LiveGdiCount(), before_);
#ifdef _WIN32
    DestroyWindow(window_);
#else
    platform::DestroyHeadlessWindow(window_);
#endif
  }

  HWND window_ = nullptr;
  int before_ = 0;
};

TEST_F(DrawingWindow, ObjectsAreCountedUntilReleased) {
  {
    platform::GdiPen pen = platform::GdiPen::Solid(1, platform::MakeColour(255, 0, 255));
    const platform::GdiBrush solid = platform::GdiBrush::Solid(platform::kColourWhite);
    const platform::GdiBrush hatched =
        platform::GdiBrush::Hatched(platform::HatchPattern::kSquareCross, platform::kColourBlack);
    const platform::GdiFont font = platform::GdiFont::MenuFont(9);
    ASSERT_TRUE(pen.Made() && solid.Made() && hatched.Made() && font.Made());
    EXPECT_EQ(LiveGdiCount(GdiKind::kPen), 1);
    EXPECT_EQ(LiveGdiCount(GdiKind::kBrush), 2);
    EXPECT_EQ(LiveGdiCount(GdiKind::kFont), 1);
    const platform::GdiPen taken = std::move(pen);
    EXPECT_FALSE(pen.Made());
    EXPECT_EQ(LiveGdiCount(GdiKind::kPen), 1) << "moved, not made again";
    const platform::GdiPen black = platform::GdiPen::Black();
    const platform::GdiBrush hollow = platform::GdiBrush::Hollow();
    EXPECT_TRUE(black.Made() && hollow.Made());
    EXPECT_EQ(LiveGdiCount(), before_ + 4) << "stock objects are the system's";
  }
  EXPECT_EQ(LiveGdiCount(), before_);
}

TEST_F(DrawingWindow, SurfacesHoldTheirContextsWhileTheyDraw) {
  {
    platform::WindowSurface window(window_);
    ASSERT_TRUE(window.Ready());
    platform::BitmapSurface bitmap(window, 50, 40);
    ASSERT_TRUE(bitmap.Ready());
    EXPECT_EQ(LiveGdiCount(GdiKind::kWindowContext), 1);
    EXPECT_EQ(LiveGdiCount(GdiKind::kMemoryContext), 1);
    EXPECT_EQ(LiveGdiCount(GdiKind::kBitmap), 1);
    bitmap.DrawRectangle({0, 0, 50, 40}, platform::GdiPen::Black(), platform::GdiBrush::White());
    bitmap.CopyTo(window, {0, 0}, 50, 40);
    const platform::BitmapSurface empty(window, 0, 40);
    EXPECT_FALSE(empty.Ready()) << "nothing to draw on";
  }
  EXPECT_EQ(LiveGdiCount(), before_);
}

// A page whose control is already gone asks with no window: that must not reach the whole screen.
TEST_F(DrawingWindow, NoWindowGivesNothingToDrawOn) {
  {
    const platform::WindowSurface none(nullptr);
    EXPECT_FALSE(none.Ready());
    EXPECT_EQ(LiveGdiCount(), before_);
  }
  platform::InvalidateWindow(nullptr, platform::Erase::kNothing);
  EXPECT_EQ(LiveGdiCount(), before_);
}

// A refusal makes that kind fail, and whatever else was made for it is released at once.
TEST_F(DrawingWindow, RefusedKindsAreNotMade) {
  for (const GdiKind kind : {GdiKind::kBitmap, GdiKind::kMemoryContext}) {
    const platform::ScopedGdiRefusal refused(kind);
    platform::WindowSurface window(window_);
    const platform::BitmapSurface bitmap(window, 50, 40);
    EXPECT_FALSE(bitmap.Ready());
    EXPECT_EQ(LiveGdiCount(), before_ + 1) << "the window's context alone";
  }
  {
    const platform::ScopedGdiRefusal refused(GdiKind::kWindowContext);
    const platform::WindowSurface window(window_);
    EXPECT_FALSE(window.Ready());
    const platform::BitmapSurface bitmap(window, 50, 40);
    EXPECT_FALSE(bitmap.Ready()) << "made like a surface that is not";
  }
  const platform::ScopedGdiRefusal refused(GdiKind::kPen);
  EXPECT_FALSE(platform::GdiPen::Solid(1, platform::kColourBlack).Made());
  EXPECT_TRUE(platform::GdiBrush::Solid(platform::kColourBlack).Made());
}

}  // namespace
