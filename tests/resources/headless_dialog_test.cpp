// The host's headless dialogs, built from the module's templates as the window system builds its
// dialogs, so that the page logic meets there the controls it meets on Windows.

#include "headless_ui/headless_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_templates.h"

namespace {

using namespace resources_test;

// The longest text in the table, the frame rate explanation, must fit in this buffer with its
// terminator, or the comparison would fail on a cut text.
std::wstring Text(WindowHandle window) {
  wchar_t text[1024];
  ReadWindowText(window, text, 1024);
  return text;
}

// The dialog is kept in the fixture because TearDown also runs after an ASSERT has left the test
// body early.
class HeadlessDialog : public testing::TestWithParam<ExpectedTemplate> {
 protected:
  void TearDown() override { DestroyHeadlessWindow(dialog_); }
  WindowHandle dialog_ = nullptr;
};

TEST_P(HeadlessDialog, HasTheTemplatesControls) {
  const ExpectedTemplate& expected = GetParam();
  dialog_ = CreateHeadlessDialogFromResource(nullptr, expected.id);
  ASSERT_NE(dialog_, nullptr);
  HeadlessWindowInfo info;
  ASSERT_TRUE(GetHeadlessWindowInfo(dialog_, info));
  EXPECT_EQ(info.className, L"#32770");
  EXPECT_EQ(info.style & expected.style.mask, expected.style.bits);
  EXPECT_EQ(info.rect, DialogUnitsToPixels({0, 0, expected.width, expected.height}));
  EXPECT_EQ(Text(dialog_), expected.caption);

  const std::vector<WindowHandle> children = HeadlessChildren(dialog_);
  // Stops here on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(children.size(), expected.controls.size());
  for (size_t i = 0; i < children.size(); ++i) {
    const ExpectedControl& want = expected.controls[i];
    SCOPED_TRACE(testing::Message() << "control " << i << " (id " << want.id << ")");
    ASSERT_TRUE(GetHeadlessWindowInfo(children[i], info));
    EXPECT_EQ(info.controlId, want.id);
    EXPECT_EQ(info.className, want.className);
    EXPECT_EQ(Text(children[i]), want.text);
    EXPECT_EQ(info.style & want.style.mask, want.style.bits);
    EXPECT_EQ(info.rect, DialogUnitsToPixels(want.rect));
    // The exposure page alone has six controls with this id, so a lookup by it cannot single one
    // out.
    if (want.id != IDC_UNNAMED) {
      EXPECT_EQ(FindHeadlessChild(dialog_, want.id), children[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, HeadlessDialog, testing::ValuesIn(ExpectedTemplates()),
                         TemplateName);

TEST(HeadlessDialogUnits, GiveTheRoiAreaThePixelSizeOfWindows) {
  // 334 x 190 dialog units of the 8-point shell font; the height needs rounding, not truncation.
  const WindowRect area = DialogUnitsToPixels({8, 11, 334, 190});
  // With base units of 6 by 13 pixels the width is 334 * 6 / 4 = 501 exactly, and the height is
  // 190 * 13 / 8 = 308.75, which rounds to 309.
  EXPECT_EQ(area.right - area.left, 501);
  EXPECT_EQ(area.bottom - area.top, 309);
}

TEST(HeadlessDialogFromResource, MissingTemplateOrDeadParentGivesNoDialog) {
  // No template may ever be given the id 999, or this check loses its meaning.
  EXPECT_EQ(CreateHeadlessDialogFromResource(nullptr, 999), nullptr);
  const WindowHandle parent = CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  // Destroyed before use on purpose: the variable still holds the old handle, which must be
  // refused although it is not null.
  DestroyHeadlessWindow(parent);
  EXPECT_EQ(CreateHeadlessDialogFromResource(parent, IDD_SIZE_PAGE), nullptr);
}

}  // namespace
