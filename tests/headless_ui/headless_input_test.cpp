// The mouse, the keyboard focus, typing and painting on the host's headless window layer: what the
// window system does that the pages' custom areas rely on.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "headless_ui/headless_drawing.h"
#include "headless_ui/headless_windows.h"
#include "platform/dialog_controls.h"
#include "platform/window_drawing.h"
#include "platform/window_input.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"
#include "platform/window_subclass.h"

namespace {

using platform::WindowHandle;

struct Heard {
  WindowHandle window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Heard> g_heard;

LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_heard.push_back({window, message, wParam, lParam});
  return message == WM_GETDLGCODE ? DLGC_WANTARROWS : 0;
}

using Messages = std::vector<std::pair<WindowHandle, UINT>>;

// A top-level window at (100, 50) with a child at (10, 20) of it, both recording what they hear.
class HeadlessInput : public testing::Test {
 protected:
  void SetUp() override {
    platform::HeadlessWindowInfo info;
    info.className = L"#32770";
    info.rect = {100, 50, 500, 350};
    top = platform::CreateHeadlessWindow(nullptr, info, L"");
    info.className = L"Static";
    info.controlId = 1;
    info.rect = {10, 20, 110, 80};
    child = platform::CreateHeadlessWindow(top, info, L"");
    platform::ReplaceWindowProcedure(top, Record);
    platform::ReplaceWindowProcedure(child, Record);
    g_heard.clear();
  }
  void TearDown() override {
    platform::DestroyHeadlessWindow(top);
    g_heard.clear();
  }
  Messages HeardMessages() const {
    Messages messages;
    for (const Heard& heard : g_heard) messages.emplace_back(heard.window, heard.message);
    return messages;
  }

  WindowHandle top = nullptr;
  WindowHandle child = nullptr;
};

// With the capture, the mouse's messages go to the capturing window in its own coordinates, and
// the window that loses it hears so.
TEST_F(HeadlessInput, TheCaptureTakesTheMouse) {
  platform::CaptureMouse(child);
  EXPECT_TRUE(platform::HasMouseCapture(child));
  platform::HeadlessMouseMessage(top, WM_MOUSEMOVE, 5, 15);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].window, child);
  EXPECT_EQ(platform::MouseX(g_heard[0].lParam), -5) << "left of the child's client area";
  EXPECT_EQ(platform::MouseY(g_heard[0].lParam), -5);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(platform::MousePosition(child, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-5, -5));
  g_heard.clear();
  platform::CaptureMouse(top);
  platform::ReleaseMouseCapture();
  EXPECT_EQ(HeardMessages(), (Messages{{child, WM_CAPTURECHANGED}, {top, WM_CAPTURECHANGED}}));
  EXPECT_EQ(g_heard[0].lParam, reinterpret_cast<LPARAM>(top)) << "tells who took it";
  EXPECT_FALSE(platform::HasMouseCapture(top));
}

TEST_F(HeadlessInput, TheCursorIsAskedForOnlyWithoutACapture) {
  platform::HeadlessPointAt(child, 30, 40);
  EXPECT_EQ(HeardMessages(), (Messages{{child, WM_SETCURSOR}}));
  platform::CaptureMouse(top);
  platform::HeadlessPointAt(child, 31, 40);
  EXPECT_EQ(g_heard.size(), 1u);
  platform::ReleaseMouseCapture();
  int x = 0;
  int y = 0;
  ASSERT_TRUE(platform::MousePosition(top, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(41, 60));
  // A window gone holds no capture and knows no mouse.
  platform::CaptureMouse(child);
  platform::DestroyHeadlessWindow(child);
  EXPECT_FALSE(platform::HasMouseCapture(child));
  EXPECT_FALSE(platform::MousePosition(child, x, y));
}

TEST_F(HeadlessInput, FocusMovesWithItsMessages) {
  platform::FocusWindow(top);
  platform::FocusWindow(child);
  platform::FocusWindow(child);
  EXPECT_EQ(HeardMessages(),
            (Messages{{top, WM_SETFOCUS}, {top, WM_KILLFOCUS}, {child, WM_SETFOCUS}}));
  EXPECT_TRUE(platform::HasKeyboardFocus(child));
  EXPECT_FALSE(platform::HasKeyboardFocus(top));
}

// The dialog manager hands the arrow keys only to a control that asks for them.
TEST_F(HeadlessInput, ArrowKeysReachOnlyControlsThatWantThem) {
  const WindowHandle button = platform::CreateHeadlessWindow(top, L"Button", 2, L"");
  platform::HeadlessDialogKey(top, button, VK_LEFT);
  platform::HeadlessDialogKey(top, child, VK_LEFT);
  EXPECT_EQ(HeardMessages(), (Messages{{child, WM_GETDLGCODE}, {child, WM_KEYDOWN}}));
}

TEST_F(HeadlessInput, TypingKeepsToTheEditsLimitAndKind) {
  platform::HeadlessWindowInfo info;
  info.className = L"Edit";
  info.controlId = 3;
  info.style = platform::kEditNumber;
  const WindowHandle number = platform::CreateHeadlessWindow(top, info, L"9");
  platform::LimitControlText(top, 3, 3);
  platform::HeadlessTypeText(number, L"1a2b34");
  wchar_t text[16] = L"";
  platform::ReadWindowText(number, text, 16);
  EXPECT_STREQ(text, L"123");
}

// Painting waits for the posted messages; an invalid window hears WM_PAINT once, also when it
// does not paint, and what comes into view is painted.
TEST_F(HeadlessInput, PaintingComesLast) {
  platform::InvalidateWindow(child, platform::Erase::kNothing);
  platform::PostWindowMessage(top, WM_USER, 0, 0);
  EXPECT_TRUE(platform::HeadlessNeedsPaint(child));
  EXPECT_EQ(platform::PumpHeadlessMessages(), 1u);
  EXPECT_EQ(HeardMessages(), (Messages{{top, WM_USER}, {child, WM_PAINT}}));
  EXPECT_FALSE(platform::HeadlessNeedsPaint(child));
  g_heard.clear();
  platform::ShowWindowAs(top, SW_SHOW);
  platform::PumpHeadlessMessages();
  EXPECT_EQ(HeardMessages(), (Messages{{top, WM_PAINT}, {child, WM_PAINT}}));
}

// A bitmap's shapes reach the window it is copied into, moved to where it was copied; the window
// shows what its last drawing drew.
TEST_F(HeadlessInput, ABitmapsShapesArriveWhereItIsCopied) {
  {
    platform::WindowSurface window(child);
    platform::BitmapSurface bitmap(window, 50, 40);
    ASSERT_TRUE(bitmap.Ready());
    bitmap.DrawLine({1, 2}, {1, 30}, platform::GdiPen::Black());
    bitmap.CopyTo(window, {7, 8}, 50, 40);
  }
  std::vector<platform::HeadlessShape> shown = platform::HeadlessShownDrawing(child);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].points[0].x, 8);
  EXPECT_EQ(shown[0].points[0].y, 10);
  EXPECT_EQ(shown[0].points[1].y, 38);
  {
    platform::WindowSurface window(child);
    window.DrawRectangle({0, 0, 5, 5}, platform::GdiPen::Black(), platform::GdiBrush::White());
  }
  shown = platform::HeadlessShownDrawing(child);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, platform::HeadlessShape::Kind::kRectangle);
  EXPECT_EQ(platform::HeadlessDrawingCount(child), 2);
}

}  // namespace
