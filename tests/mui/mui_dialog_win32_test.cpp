// Translating a real dialog of the window system, created from a template in the test program.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "mui/mui.h"
#include "mui/mui_testing.h"
#include "mui_test_dialog.h"

namespace {

// Runs the dialog translation on real windows: each case gets a new dialog from the template,
// translates it once and reads the texts back. The chosen language outlasts a call, so the fixture
// resets it before and after each case. The procedure leaves messages to the default handling, and
// its TRUE for WM_INITDIALOG lets the system set the focus.
INT_PTR CALLBACK NoHandling(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class MuiDialog : public testing::Test {
 protected:
  void SetUp() override {
    MuiResetForTesting();
    // Modeless, so the call returns with the dialog in place and the test needs no message loop.
    dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MUI_TEST), nullptr,
                                 NoHandling, 0);
    ASSERT_NE(dialog_, nullptr);
    SetDlgItemTextW(dialog_, IDC_MUI_EDIT, L"110000");
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed to create the dialog, hence the null check.
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    MuiResetForTesting();
  }

  std::wstring Text(int id) const {
    wchar_t text[512];
    GetDlgItemTextW(dialog_, id, text, 512);
    return text;
  }
  std::wstring Caption() const {
    wchar_t text[512];
    GetWindowTextW(dialog_, text, 512);
    return text;
  }
  platform::WindowHandle Window() const {
    return reinterpret_cast<platform::WindowHandle>(dialog_);
  }

  HWND dialog_ = nullptr;
};

TEST_F(MuiDialog, GermanTranslatesControlsThatHaveAnEntry) {
  MuiTranslateDialog(0x0407, Window(), 0);
  // Unchanged on two counts: the 0 above does not ask for the caption, and this text has no German
  // entry.
  EXPECT_EQ(Caption(), L"Exposure Time");
  EXPECT_EQ(Text(IDC_MUI_GROUP), L"Automatische Belichtung");
  EXPECT_EQ(Text(IDC_MUI_LABEL), L"Belichtungszeit:");
  EXPECT_EQ(Text(IDC_MUI_CHECK), L"&Farbe");
  EXPECT_EQ(Text(IDC_MUI_BUTTON), L"Standardwerte");
  EXPECT_EQ(Text(IDC_MUI_RANGE), L"Range:");  // no German entry
  EXPECT_EQ(Text(IDC_MUI_EMPTY), L"");
  EXPECT_EQ(Text(IDC_MUI_UNKNOWN), L"No entry here");
  EXPECT_EQ(Text(IDC_MUI_EDIT), L"110000");
}

TEST_F(MuiDialog, ChineseTranslatesTheCaptionWhenAsked) {
  MuiTranslateDialog(0x0804, Window(), 1);
  EXPECT_EQ(Caption(), L"\u66dd\u5149\u65f6\u95f4");
  EXPECT_EQ(Text(IDC_MUI_RANGE), L"\u8303\u56f4\uff1a");
  EXPECT_EQ(Text(IDC_MUI_UNKNOWN), L"No entry here");
}

TEST_F(MuiDialog, EnglishLeavesTheDialogAsItIs) {
  MuiTranslateDialog(0x0409, Window(), 1);
  EXPECT_EQ(Caption(), L"Exposure Time");
  EXPECT_EQ(Text(IDC_MUI_GROUP), L"Auto Exposure");
  EXPECT_EQ(Text(IDC_MUI_BUTTON), L"Defaults");
}

}  // namespace
