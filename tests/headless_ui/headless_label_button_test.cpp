// The headless window layer's buttons that read as labels: their two looks as button types, what
// their painting records, and the mouse-leave notice that a window has to ask for.

#include <gtest/gtest.h>

#include <vector>

#include "headless_ui/headless_dialog.h"
#include "headless_ui/headless_windows.h"
#include "platform/dialog_controls.h"
#include "platform/label_button.h"
#include "platform/window_messages.h"
#include "platform/window_styles.h"
#include "platform/window_subclass.h"
#include "resource_ids.h"

namespace {

using platform::HeadlessPainting;
using platform::WindowHandle;

// Message numbers alone are enough, since only the button records in this file.
std::vector<UINT> g_heard;

LRESULT Record(HWND, UINT message, WPARAM, LPARAM) {
  g_heard.push_back(message);
  return 0;
}

// Paints the label look on WM_PAINT and swallows every other message with 0, without calling the
// button's own procedure.
LRESULT PaintAsLabel(HWND button, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) platform::PaintButtonAsLabel(button);
  return 0;
}

// Reads the style afresh on each call, so it shows what the last look change left. It needs a live
// window.
uint32_t Style(WindowHandle window) {
  platform::HeadlessWindowInfo info;
  platform::GetHeadlessWindowInfo(window, info);
  return info.style;
}

// Gives each test a new page built from the dialog template. The button is a child of that page
// and is destroyed with it, so only the page is torn down.
class LabelButton : public testing::Test {
 protected:
  void SetUp() override {
    page_ = platform::CreateHeadlessDialogFromResource(nullptr, IDD_EXPOSURE_PAGE);
    // A failure here ends SetUp and keeps the test's body from running, so the tests can rely on
    // the page.
    ASSERT_NE(page_, nullptr);
    button_ = platform::DialogItem(page_, IDC_TIME_BUTTON);
    g_heard.clear();
  }
  void TearDown() override { platform::DestroyHeadlessWindow(page_); }

  WindowHandle page_ = nullptr;
  WindowHandle button_ = nullptr;
};

TEST_F(LabelButton, LooksChangeOnlyTheButtonTypeAndRepaint) {
  // Everything but the button type. Comparing the whole style with this plus the new type shows
  // that no other bit changed.
  const uint32_t rest = Style(button_) & ~platform::kButtonTypeMask;
  ASSERT_EQ(Style(button_) & platform::kButtonTypeMask, platform::kButtonOwnerDraw);
  // Makes sure there is a bit outside the type that could get lost; otherwise the comparisons
  // below would prove little.
  ASSERT_NE(rest & platform::kButtonRight, 0u);
  // Counted from here, because the button may have been invalidated before. Two look changes must
  // add exactly two.
  const size_t repaints = platform::HeadlessInvalidations(button_);
  platform::SetButtonLook(button_, platform::ButtonLook::PushButton);
  EXPECT_EQ(Style(button_), rest | platform::kButtonPush);
  platform::SetButtonLook(button_, platform::ButtonLook::Label);
  EXPECT_EQ(Style(button_), rest | platform::kButtonOwnerDraw);
  EXPECT_EQ(platform::HeadlessInvalidations(button_), repaints + 2);
}

TEST_F(LabelButton, PaintingRecordsWhatWasPaintedWithTheText) {
  EXPECT_EQ(platform::LastHeadlessPainting(button_).kind, HeadlessPainting::Kind::None);
  platform::WriteWindowText(button_, L"110.000ms");
  // Still the button's own procedure, so the painting is recorded as the system's. After the
  // replacement below, the same request is recorded as a label together with the text.
  platform::HeadlessPaint(button_);
  EXPECT_EQ(platform::LastHeadlessPainting(button_).kind, HeadlessPainting::Kind::System);
  platform::ReplaceWindowProcedure(button_, PaintAsLabel);
  platform::HeadlessPaint(button_);
  const HeadlessPainting painted = platform::LastHeadlessPainting(button_);
  EXPECT_EQ(painted.kind, HeadlessPainting::Kind::Label);
  EXPECT_EQ(painted.text, L"110.000ms");
}

// As on Windows: WM_MOUSELEAVE reaches only a window that asked for it, once per asking; a
// disabled window hears no mouse.
TEST_F(LabelButton, MouseLeaveIsHeardOncePerAsking) {
  platform::ReplaceWindowProcedure(button_, Record);
  // Nobody has asked for the notice yet, so leaving is silent.
  platform::HeadlessMouseLeave(button_);
  EXPECT_TRUE(g_heard.empty());
  // One request: it outlasts the mouse move, the first leave uses it up, and the second leave is
  // not heard.
  EXPECT_TRUE(platform::TrackMouseLeave(button_));
  platform::HeadlessMouseMove(button_);
  platform::HeadlessMouseLeave(button_);
  platform::HeadlessMouseLeave(button_);
  EXPECT_EQ(g_heard, (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSELEAVE}));
  // Cleared before the button is disabled, so the empty list also shows that disabling it sent the
  // button nothing that it recorded.
  g_heard.clear();
  platform::EnableControl(page_, IDC_TIME_BUTTON, false);
  platform::HeadlessMouseMove(button_);
  EXPECT_TRUE(g_heard.empty());
}

}  // namespace
