// The headless window layer's controls, procedures and message queue: what the window system does
// that the pages rely on, on the host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_ui/headless_dialog.h"
#include "headless_ui/headless_windows.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "platform/window_styles.h"
#include "platform/window_subclass.h"
#include "resource_ids.h"

namespace {

using platform::WindowHandle;

// What the windows' procedures heard, as "window message" pairs.
std::vector<std::pair<WindowHandle, UINT>> g_heard;

// Answers 0 and never forwards to the procedure it replaced, so a window given it gets no default
// handling. All windows and all tests in this file share one list, so a test clears it just before
// the step it measures.
LRESULT Record(HWND window, UINT message, WPARAM, LPARAM) {
  g_heard.emplace_back(window, message);
  return 0;
}

// Holds 63 characters and the terminator; a longer text would come back cut.
std::wstring Text(HWND window) {
  wchar_t text[64] = L"";
  platform::ReadWindowText(window, text, 64);
  return text;
}

// Only a button made with startsGroup carries the group style. Those created after it, up to the
// next such button, belong to its group, so the order of creation decides who unchecks whom.
WindowHandle Radio(WindowHandle parent, int id, bool startsGroup) {
  platform::HeadlessWindowInfo info;
  info.className = L"Button";
  info.controlId = id;
  info.style = platform::kButtonAutoRadio | platform::kStyleVisible |
               (startsGroup ? platform::kStyleGroup : 0);
  return platform::CreateHeadlessWindow(parent, info, L"");
}

TEST(HeadlessControls, UpDownKeepsItsNumberInItsBuddy) {
  const HWND page = platform::CreateHeadlessDialogFromResource(nullptr, IDD_HISTOGRAM_PAGE);
  const HWND buddy = platform::DialogItem(page, IDC_LEFT_LEVEL_EDIT);
  platform::SetUpDownRange(page, IDC_LEFT_LEVEL_SPIN, 0, 255);
  // 300 lies beyond the range 0 to 255, so the control stops at 255 and writes that into the buddy
  // edit.
  platform::SetUpDownPosition(page, IDC_LEFT_LEVEL_SPIN, 300);
  EXPECT_EQ(Text(buddy), L"255");
  // Starts outside the range, so the first row also proves that the call writes a position.
  int position = -1;
  // The rows run in order on one control and build on each other. "abc" and the empty text hold no
  // number, so the previous 17 or 255 stands; 999 and -4 are numbers outside the range and give
  // the nearer end, 255 or 0, yet still count as not valid.
  const struct {
    const wchar_t* typed;
    bool valid;
    int position;
  } cases[] = {{L"17", true, 17},
               {L"abc", false, 17},
               {L"999", false, 255},
               {L"", false, 255},
               {L"-4", false, 0}};
  for (const auto& typed : cases) {
    platform::WriteWindowText(buddy, typed.typed);
    EXPECT_EQ(platform::UpDownPosition(page, IDC_LEFT_LEVEL_SPIN, position), typed.valid)
        << Text(buddy);
    EXPECT_EQ(position, typed.position) << Text(buddy);
  }
  platform::DestroyHeadlessWindow(page);
}

TEST(HeadlessControls, SliderThumbStaysWithinTheRange) {
  const HWND page = platform::CreateHeadlessDialogFromResource(nullptr, IDD_MISC_PAGE);
  platform::SetSliderRange(page, IDC_FRAME_RATE_SLIDER, 0, 1, false);
  // Position 5 is above the maximum of 1, so the thumb stops at 1.
  platform::SetSliderPosition(page, IDC_FRAME_RATE_SLIDER, 5, true);
  EXPECT_EQ(platform::SliderPosition(page, IDC_FRAME_RATE_SLIDER), 1);
  // The new range 2 to 4 leaves the thumb at 1 outside it, so setting the range must itself move
  // the thumb to 2; no position is set in between.
  platform::SetSliderRange(page, IDC_FRAME_RATE_SLIDER, 2, 4, false);
  EXPECT_EQ(platform::SliderPosition(page, IDC_FRAME_RATE_SLIDER), 2);
  platform::DestroyHeadlessWindow(page);
}

TEST(HeadlessControls, ClicksCheckRadioButtonsWithinTheirGroup) {
  const WindowHandle dialog = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  // Buttons 1 and 2 form one group, and 3 starts the next.
  const WindowHandle first = Radio(dialog, 1, true);
  Radio(dialog, 2, false);
  const WindowHandle other = Radio(dialog, 3, true);
  // Clicked first, so that its check has to survive two later clicks in the neighbouring group.
  platform::HeadlessClickButton(other);
  platform::HeadlessClickButton(first);
  platform::HeadlessClickButton(platform::DialogItem(dialog, 2));
  EXPECT_FALSE(platform::IsButtonChecked(dialog, 1));
  EXPECT_TRUE(platform::IsButtonChecked(dialog, 2));
  EXPECT_TRUE(platform::IsButtonChecked(dialog, 3)) << "another group";
  EXPECT_EQ(platform::FocusedWindow(), platform::DialogItem(dialog, 2)) << "the last one clicked";
  // A disabled button takes no click, and its parent hears nothing.
  platform::EnableControl(dialog, 1, false);
  EXPECT_FALSE(platform::IsControlEnabled(dialog, 1));
  // Button 1 was already unchecked by the click on 2, so a click that got through would show both
  // as a check and as a message to the dialog, the only window that records here.
  g_heard.clear();
  platform::ReplaceWindowProcedure(dialog, Record);
  platform::HeadlessClickButton(first);
  EXPECT_FALSE(platform::IsButtonChecked(dialog, 1));
  EXPECT_TRUE(g_heard.empty());
  platform::DestroyHeadlessWindow(dialog);
}

TEST(HeadlessControls, PostedMessagesWaitForThePumpAndGoWithTheirWindow) {
  const WindowHandle kept = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  const WindowHandle gone = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  platform::ReplaceWindowProcedure(kept, Record);
  platform::ReplaceWindowProcedure(gone, Record);
  g_heard.clear();
  // The posts alternate between the windows, so that dropping the middle one has to leave the
  // other two in their order.
  ASSERT_TRUE(platform::PostWindowMessage(kept, WM_USER + 1, 0, 0));
  ASSERT_TRUE(platform::PostWindowMessage(gone, WM_USER + 2, 0, 0));
  ASSERT_TRUE(platform::PostWindowMessage(kept, WM_USER + 3, 0, 0));
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(platform::PendingHeadlessMessages(kept), 2u);
  platform::DestroyHeadlessWindow(gone);
  // The handle is stale by now, so the post is refused instead of queued.
  EXPECT_FALSE(platform::PostWindowMessage(gone, WM_USER + 4, 0, 0));
  // Destroying the other window sent its procedure the destruction messages at once; they are not
  // part of what the pump delivers.
  g_heard.clear();
  // The pump returns how many messages it delivered: two of the three posted, because the
  // destroyed window's message went with it.
  EXPECT_EQ(platform::PumpHeadlessMessages(), 2u);
  using Heard = std::vector<std::pair<WindowHandle, UINT>>;
  EXPECT_EQ(g_heard, (Heard{{kept, WM_USER + 1}, {kept, WM_USER + 3}}));
  platform::DestroyHeadlessWindow(kept);
}

// As on Windows: WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
TEST(HeadlessControls, DestructionIsHeardInTheSystemsOrder) {
  const WindowHandle parent = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  const WindowHandle child = platform::CreateHeadlessWindow(parent, L"Edit", 1, L"");
  platform::ReplaceWindowProcedure(parent, Record);
  // The call returns the edit's own procedure, which can still be called directly. That call
  // bypasses Record, so the question about the dialog code is answered by the edit and not
  // recorded.
  const WNDPROC editProcedure = platform::ReplaceWindowProcedure(child, Record);
  EXPECT_NE(
      platform::CallWindowProcedure(editProcedure, child, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, 0);
  // The child holds the focus when it is destroyed, so that the last check can show that no
  // destroyed window keeps it.
  platform::FocusControl(parent, 1);
  EXPECT_EQ(platform::FocusedWindow(), child);
  g_heard.clear();
  // Only the parent is destroyed here; the child goes with it.
  platform::DestroyHeadlessWindow(parent);
  using Heard = std::vector<std::pair<WindowHandle, UINT>>;
  EXPECT_EQ(g_heard, (Heard{{parent, WM_DESTROY},
                            {child, WM_DESTROY},
                            {child, WM_NCDESTROY},
                            {parent, WM_NCDESTROY}}));
  EXPECT_EQ(platform::FocusedWindow(), nullptr);
}

TEST(HeadlessControls, PropertiesStayWithTheirWindow) {
  const WindowHandle window = platform::CreateHeadlessWindow(nullptr, L"Edit", 0, L"");
  int value = 0;
  // The property is a bare pointer to a local variable, so the window only stores it and its owner
  // must outlive the use.
  EXPECT_TRUE(platform::SetWindowProperty(window, L"{kind}", &value));
  EXPECT_EQ(platform::GetWindowProperty(window, L"{kind}"), &value);
  EXPECT_EQ(platform::GetWindowProperty(window, L"{other}"), nullptr);
  // Removing hands the stored pointer back, which lets the caller release what it points to; a
  // second removal finds nothing and gives null.
  EXPECT_EQ(platform::RemoveWindowProperty(window, L"{kind}"), &value);
  EXPECT_EQ(platform::RemoveWindowProperty(window, L"{kind}"), nullptr);
  platform::DestroyHeadlessWindow(window);
  // On a destroyed window both calls fail by their return value, false and null.
  EXPECT_FALSE(platform::SetWindowProperty(window, L"{kind}", &value));
  EXPECT_EQ(platform::ReplaceWindowProcedure(window, Record), nullptr);
}

}  // namespace
