// The headless window layer's modal dialogs, run by a test's driver in place of the modal loop,
// and what the user does in a dialog: typing into an edit, stepping an up-down control, letting go
// of a slider.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_ui/headless_dialog.h"
#include "headless_ui/headless_windows.h"
#include "platform/dialog_controls.h"
#include "platform/page_dialog.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_subclass.h"
#include "resource_ids.h"

namespace {

using platform::WindowHandle;

struct Heard {
  UINT message;
  WPARAM wParam;
  UINT notification;  // the code of a WM_NOTIFY
  bool operator==(const Heard& other) const {
    return message == other.message && wParam == other.wParam && notification == other.notification;
  }
};

class Handler final : public platform::DialogMessageHandler {
 public:
  explicit Handler(INT_PTR initAnswer) : initAnswer_(initAnswer) {}

  INT_PTR HandleDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITDIALOG) {
      dialog = window;
      return initAnswer_;
    }
    if (message != WM_DESTROY && message != WM_NCDESTROY) {
      const auto* notice = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
      heard.push_back({message, wParam, notice != nullptr ? notice->code : 0});
    }
    return TRUE;
  }

  HWND dialog = nullptr;
  std::vector<Heard> heard;

 private:
  const INT_PTR initAnswer_;
};

// Runs the Exposure Time dialog with drive, and restores the driver there was.
INT_PTR RunWith(Handler& handler, const platform::HeadlessModalDriver& drive) {
  const platform::HeadlessModalDriver before = platform::SetHeadlessModalDriver(drive);
  const INT_PTR result = platform::RunModalDialog(nullptr, IDD_EXPOSURE_TIME, handler);
  platform::SetHeadlessModalDriver(before);
  return result;
}

std::wstring Text(HWND window) {
  wchar_t text[64] = L"";
  platform::ReadWindowText(window, text, 64);
  return text;
}

TEST(HeadlessModalDialog, DriverWorksTheShownDialogUntilItsResult) {
  for (const INT_PTR focusFirst : {TRUE, FALSE}) {
    Handler handler(focusFirst);
    bool driven = false;
    const INT_PTR result = RunWith(handler, [&](WindowHandle dialog) {
      driven = true;
      EXPECT_EQ(dialog, handler.dialog);
      EXPECT_TRUE(platform::IsWindowShown(dialog));
      // The first tab stop of the template is the edit.
      const HWND edit = platform::DialogItem(dialog, IDC_TIME_EDIT);
      EXPECT_EQ(platform::FocusedWindow() == edit, focusFirst == TRUE);
      platform::EndModalDialog(dialog, 7);
      EXPECT_FALSE(platform::IsWindowShown(dialog)) << "gone from the screen at once";
    });
    EXPECT_TRUE(driven);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(platform::IsLiveWindow(handler.dialog)) << "destroyed once ended";
  }
}

TEST(HeadlessModalDialog, DialogNotEndedAnswersMinusOne) {
  Handler leftOpen(TRUE);
  EXPECT_EQ(RunWith(leftOpen, [](WindowHandle) {}), -1);
  EXPECT_FALSE(platform::IsLiveWindow(leftOpen.dialog));
  Handler undriven(TRUE);
  EXPECT_EQ(RunWith(undriven, nullptr), -1);
  EXPECT_FALSE(platform::IsLiveWindow(undriven.dialog));
  EXPECT_EQ(platform::RunModalDialog(nullptr, IDD_EXPOSURE_TIME + 1000, undriven), -1);
}

TEST(HeadlessModalDialog, TypingAndSteppingAreHeard) {
  Handler handler(TRUE);
  RunWith(handler, [&](WindowHandle dialog) {
    const HWND upDown = platform::DialogItem(dialog, IDC_TIME_SPIN);
    platform::SetUpDownRange(dialog, IDC_TIME_SPIN, 127, 70000);
    platform::SetUpDownPosition(dialog, IDC_TIME_SPIN, 69999);
    platform::HeadlessTypeText(platform::DialogItem(dialog, IDC_TIME_EDIT), L"5.5");
    EXPECT_EQ(Text(platform::DialogItem(dialog, IDC_TIME_EDIT)), L"5.5");
    // Up twice at the top end: the second step stays there, each one reported with the
    // position's low 16 bits.
    platform::HeadlessClickUpDownArrow(upDown, true);
    platform::HeadlessClickUpDownArrow(upDown, true);
    int position = 0;
    platform::UpDownPosition(dialog, IDC_TIME_SPIN, position);
    EXPECT_EQ(position, 70000);
    platform::EndModalDialog(dialog, 0);
  });
  const WPARAM typed = MAKEWPARAM(IDC_TIME_EDIT, EN_CHANGE);
  const WPARAM step = MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(70000 & 0xFFFF));
  const WPARAM end = MAKEWPARAM(SB_ENDSCROLL, 0);
  EXPECT_EQ(handler.heard, (std::vector<Heard>{{WM_COMMAND, typed, 0},
                                               {WM_VSCROLL, step, 0},
                                               {WM_VSCROLL, end, 0},
                                               {WM_VSCROLL, step, 0},
                                               {WM_VSCROLL, end, 0}}));
}

TEST(HeadlessModalDialog, SliderLetGoIsANotification) {
  Handler handler(TRUE);
  const HWND page = platform::CreateModelessDialog(nullptr, IDD_EXPOSURE_PAGE, handler);
  platform::HeadlessReleaseSlider(platform::DialogItem(page, IDC_AMOUNT_SLIDER));
  EXPECT_EQ(handler.heard,
            (std::vector<Heard>{{WM_NOTIFY, IDC_AMOUNT_SLIDER, NM_RELEASEDCAPTURE}}));
  platform::DestroyDialog(page);
}

// The up arrow goes toward the range's second end, also when that is the lower one, and a buddy
// that shows the number is stepped from its text.
TEST(HeadlessModalDialog, UpArrowFollowsTheRangesDirection) {
  const HWND page = platform::CreateHeadlessDialogFromResource(nullptr, IDD_HISTOGRAM_PAGE);
  const HWND upDown = platform::DialogItem(page, IDC_LEFT_LEVEL_SPIN);
  const HWND buddy = platform::DialogItem(page, IDC_LEFT_LEVEL_EDIT);
  platform::SetUpDownRange(page, IDC_LEFT_LEVEL_SPIN, 0, 255);
  platform::WriteWindowText(buddy, L"17");
  platform::HeadlessClickUpDownArrow(upDown, true);
  EXPECT_EQ(Text(buddy), L"18");
  platform::SetUpDownRange(page, IDC_LEFT_LEVEL_SPIN, 255, 0);
  platform::HeadlessClickUpDownArrow(upDown, true);
  EXPECT_EQ(Text(buddy), L"17");
  platform::HeadlessClickUpDownArrow(upDown, false);
  EXPECT_EQ(Text(buddy), L"18");
  platform::DestroyHeadlessWindow(page);
}

}  // namespace
