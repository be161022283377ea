// Enter in an edit of a page inside a frame: by default the frame's dialog manager presses the
// frame's default button with it; an EnterKeyEdit turns it into one message to the page instead.

#include "pages/enter_key_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialog_recorder.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "resource_ids.h"
#include "ui_driver.h"

namespace pages_test {
namespace {

constexpr UINT kEnterMessage = WM_USER + 7;

// The Exposure Time dialog stands in for the frame (it has a default OK button); the Histogram
// page, whose level edits take Enter this way, sits inside it.
class EnterKey : public testing::Test {
 protected:
  HWND Edit(int controlId) const { return platform::DialogItem(page.window, controlId); }
  void PressEnterIn(int controlId) { PressDialogKey(frame.window, Edit(controlId), VK_RETURN); }

  RecordedDialog frame{nullptr, IDD_EXPOSURE_TIME};
  RecordedDialog page{frame.window, IDD_HISTOGRAM_PAGE};
};

TEST_F(EnterKey, WithoutItTheFramesDefaultButtonIsPressed) {
  ASSERT_NE(page.window, nullptr);
  PressEnterIn(IDC_LEFT_LEVEL_EDIT);
  EXPECT_EQ(frame.Count(WM_COMMAND, IDOK), 1);
}

TEST_F(EnterKey, SendsItsMessageOnceAndPressesNothing) {
  EnterKeyEdit enter(kEnterMessage);
  enter.Attach(page.window, Edit(IDC_RIGHT_LEVEL_EDIT));
  PressEnterIn(IDC_RIGHT_LEVEL_EDIT);
  PumpMessages();
  EXPECT_EQ(page.Count(kEnterMessage), 1);
  EXPECT_EQ(frame.Count(WM_COMMAND), 0);
  // The other edit is untouched.
  PressEnterIn(IDC_LEFT_LEVEL_EDIT);
  EXPECT_EQ(frame.Count(WM_COMMAND, IDOK), 1);
  EXPECT_EQ(page.Count(kEnterMessage), 1);
}

// The dialog manager still learns what the edit itself wants.
TEST_F(EnterKey, AddsToTheEditsOwnAnswer) {
  const HWND edit = Edit(IDC_RIGHT_LEVEL_EDIT);
  const LRESULT own = platform::SendWindowMessage(edit, WM_GETDLGCODE, 0, 0);
  EnterKeyEdit enter(kEnterMessage);
  enter.Attach(page.window, edit);
  EXPECT_EQ(platform::SendWindowMessage(edit, WM_GETDLGCODE, 0, 0), own | DLGC_WANTALLKEYS);
  EXPECT_NE(own & DLGC_HASSETSEL, 0);
}

// Gone before its edit: the edit is an ordinary edit again.
TEST_F(EnterKey, LetsGoOfTheEditWhenItGoes) {
  {
    EnterKeyEdit enter(kEnterMessage);
    enter.Attach(page.window, Edit(IDC_RIGHT_LEVEL_EDIT));
  }
  PressEnterIn(IDC_RIGHT_LEVEL_EDIT);
  EXPECT_EQ(frame.Count(WM_COMMAND, IDOK), 1);
  EXPECT_EQ(page.Count(kEnterMessage), 0);
}

// Its edit gone first (the page's dialog destroyed at deactivation), and attached again to the
// next dialog's edit.
TEST_F(EnterKey, OutlivesItsEdit) {
  EnterKeyEdit enter(kEnterMessage);
  auto first = std::make_unique<RecordedDialog>(frame.window, IDD_HISTOGRAM_PAGE);
  enter.Attach(first->window, platform::DialogItem(first->window, IDC_RIGHT_LEVEL_EDIT));
  first.reset();
  enter.Attach(page.window, Edit(IDC_RIGHT_LEVEL_EDIT));
  PressEnterIn(IDC_RIGHT_LEVEL_EDIT);
  EXPECT_EQ(page.Count(kEnterMessage), 1);
}

}  // namespace
}  // namespace pages_test
