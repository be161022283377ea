// The Exposure page's exposure-time button as the headless layer sees it paint: its label
// whenever the mouse is not over it or it is disabled, the system's push button otherwise, and a
// repaint whenever its time changes.

#include "headless_ui/headless_windows.h"
#include "page_fixture.h"
#include "pages/page_factories.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "resource_ids.h"

namespace pages_test {
namespace {

using Kind = platform::HeadlessPainting::Kind;

class ExposureTimeButton : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Open(CreateExposurePropertyPage);
    button_ = platform::DialogItem(Dialog(), IDC_TIME_BUTTON);
  }
  platform::HeadlessPainting Painted() const {
    platform::HeadlessPaint(button_);
    return platform::LastHeadlessPainting(button_);
  }

  HWND button_ = nullptr;
};

TEST_F(ExposureTimeButton, PaintsItsLabelUnlessHoveredAndEnabled) {
  EXPECT_EQ(Painted().kind, Kind::Label);
  EXPECT_EQ(Painted().text, L"110.000ms");
  platform::HeadlessMouseMove(button_);
  EXPECT_EQ(Painted().kind, Kind::System);
  platform::EnableControl(Dialog(), IDC_TIME_BUTTON, false);
  EXPECT_EQ(Painted().kind, Kind::Label);
  platform::EnableControl(Dialog(), IDC_TIME_BUTTON, true);
  platform::HeadlessMouseLeave(button_);
  EXPECT_EQ(Painted().kind, Kind::Label);
}

TEST_F(ExposureTimeButton, RepaintsWhenItsTimeChanges) {
  const size_t before = platform::HeadlessInvalidations(button_);
  ScrollSlider(Dialog(), IDC_TIME_SLIDER, 7343, TB_THUMBTRACK);
  EXPECT_GT(platform::HeadlessInvalidations(button_), before);
  EXPECT_EQ(Painted().text, L"109.981ms");
}

// What the button does not handle itself is the button's own.
TEST_F(ExposureTimeButton, PassesTheRestToTheButton) {
  EXPECT_EQ(platform::SendWindowMessage(button_, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

}  // namespace
}  // namespace pages_test
