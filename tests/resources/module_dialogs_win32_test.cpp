// Real dialogs of the window system, created from the templates the module carries, and the move
// cursor as the window system loads it.

#include "test_support/module_dialogs_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "expected_templates.h"
#include "platform/module_string.h"

namespace {

using namespace resources_test;

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = L"";
  GetWindowTextW(window, text, 1024);
  return text;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsUpDownOrItsBuddy(HWND control) {
  const HWND next = GetWindow(control, GW_HWNDNEXT);
  return ClassOf(control) == kUpDown || (next != nullptr && ClassOf(next) == kUpDown);
}

class RealDialog : public testing::TestWithParam<ExpectedTemplate> {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.Ready()); }
  void TearDown() override {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
  }

  // Where the dialog manager puts a control: position and size each turned into pixels.
  RECT PlaceOf(const platform::DialogUnitRect& rect) const {
    RECT mapped{rect.x, rect.y, rect.width, rect.height};
    MapDialogRect(dialog_, &mapped);
    return {mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom};
  }

  testing_support::ModuleDialogHost host_;
  HWND dialog_ = nullptr;
};

TEST_P(RealDialog, HasTheTemplatesControls) {
  const ExpectedTemplate& expected = GetParam();
  dialog_ = host_.MakeDialog(expected.id);
  ASSERT_NE(dialog_, nullptr) << GetLastError();
  EXPECT_EQ(TextOf(dialog_), expected.caption);
  RECT client{};
  GetClientRect(dialog_, &client);
  EXPECT_TRUE(SameRect(client, PlaceOf({0, 0, expected.width, expected.height})));

  HWND control = GetWindow(dialog_, GW_CHILD);
  for (size_t i = 0; i < expected.controls.size(); ++i) {
    const ExpectedControl& want = expected.controls[i];
    SCOPED_TRACE(testing::Message() << "control " << i << " (id " << want.id << ")");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(static_cast<int16_t>(GetDlgCtrlID(control)), want.id);
    EXPECT_EQ(ClassOf(control), want.className);
    EXPECT_EQ(TextOf(control), want.text);
    // An up-down moves itself to its buddy's edge and narrows the buddy; everything else sits
    // where the template says.
    if (!IsUpDownOrItsBuddy(control)) {
      RECT actual{};
      GetWindowRect(control, &actual);
      MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&actual), 2);
      EXPECT_TRUE(SameRect(actual, PlaceOf(want.rect)));
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
  EXPECT_EQ(control, nullptr);  // no control beyond the template's
}

INSTANTIATE_TEST_SUITE_P(Resources, RealDialog, testing::ValuesIn(ExpectedTemplates()),
                         TemplateName);

TEST(RealStrings, LoadStringFindsWhatTheModuleLookupFinds) {
  for (int id = IDS_SIZE_TITLE; id <= IDS_FAULT_PIXEL_TITLE; ++id) {
    wchar_t text[64] = L"";
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), id, text, 64), 0) << id;
    EXPECT_EQ(platform::LoadModuleString(id), text);
  }
}

TEST(RealCursor, MoveCursorLoadsWithItsHotSpot) {
  const HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_MOVE_CURSOR));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  // The centre of the arrow in the 32-pixel image, unscaled at the system's cursor size.
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 15u);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
}

}  // namespace
