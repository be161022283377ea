// The Misc page: the frame-rate slider and the two flips, loaded from the camera at activation
// and passed to it once the user changes them.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "page_fixture.h"
#include "pages/page_factories.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "resource_ids.h"

namespace pages_test {
namespace {

// Drives the frame-rate slider and the two flip boxes through window messages, then compares the
// calls logged by the test camera with what the controls show. Settings given to the camera before
// opening must turn up in the controls without a logged call, while each later click or slider
// scroll must log exactly one. Range, position and check marks are read back from the live dialog,
// so the helpers need an open page.
class MiscPage : public PageTest {
 protected:
  void Open() { PageTest::Open(CreateMiscPropertyPage); }
  bool Checked(int controlId) const { return platform::IsButtonChecked(Dialog(), controlId); }
  int Level() const { return platform::SliderPosition(Dialog(), IDC_FRAME_RATE_SLIDER); }
  std::pair<int, int> Levels() const {
    // Starts at -1, -1 so that a range left unwritten matches no expected pair such as 0, 1.
    std::pair<int, int> range{-1, -1};
    platform::GetSliderRange(Dialog(), IDC_FRAME_RATE_SLIDER, range.first, range.second);
    return range;
  }
};

TEST_F(MiscPage, ShowsTheCamerasSettings) {
  camera_.Set({1, 1, 0, 1});
  Open();
  EXPECT_EQ(Levels(), std::make_pair(0, 1));
  EXPECT_EQ(Level(), 1);
  EXPECT_FALSE(Checked(IDC_HORIZONTAL_FLIP));
  EXPECT_TRUE(Checked(IDC_VERTICAL_FLIP));
  EXPECT_TRUE(camera_.Calls().empty()) << "loading the controls changes nothing";
}

// The camera's highest level comes in the result's low word.
TEST_F(MiscPage, SliderEndsAtTheHighestLevel) {
  // As a whole 0x30004 is 196612; its low word is 4 and its high word 3.
  camera_.Set({0, 0x30004, 0, 0});
  Open();
  EXPECT_EQ(Levels(), std::make_pair(0, 4));
}

TEST_F(MiscPage, SettingsThatCannotBeReadLeaveTheTemplatesState) {
  // All ones, so that the zero level and empty boxes below cannot have come from the camera.
  camera_.Set({1, 1, 1, 1});
  camera_.FailReads(true);
  Open();
  EXPECT_EQ(Level(), 0);
  EXPECT_FALSE(Checked(IDC_HORIZONTAL_FLIP));
  EXPECT_FALSE(Checked(IDC_VERTICAL_FLIP));
}

TEST_F(MiscPage, EachFlipReachesTheCameraAlone) {
  Open();
  ClickControl(Dialog(), IDC_HORIZONTAL_FLIP);
  EXPECT_EQ(camera_.Calls(), Calls{"SetHFlip 1"});
  ClickControl(Dialog(), IDC_VERTICAL_FLIP);
  ClickControl(Dialog(), IDC_HORIZONTAL_FLIP);
  // The outer parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(camera_.Calls(), (Calls{"SetHFlip 1", "SetVFlip 1", "SetHFlip 0"}));
}

// Every scroll notification passes the level on: the thumb's moves and its release alike.
TEST_F(MiscPage, SliderReachesTheCameraOncePerNotification) {
  Open();
  for (const WORD code :
       std::initializer_list<WORD>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}) {
    ScrollSlider(Dialog(), IDC_FRAME_RATE_SLIDER, 1, code);
  }
  // The level is 1 each time, so repeats are passed on and not filtered out.
  EXPECT_EQ(camera_.Calls(), (Calls{"SetFrameRate 1", "SetFrameRate 1", "SetFrameRate 1"}));
  ScrollSlider(Dialog(), IDC_FRAME_RATE_SLIDER, 0, TB_LINEUP);
  EXPECT_EQ(camera_.Calls().back(), "SetFrameRate 0");
}

// Notifications while the page loads its controls are not the user's.
TEST_F(MiscPage, IgnoresNotificationsBeforeItIsActivated) {
  Make(CreateMiscPropertyPage);
  ASSERT_EQ(SetSite(), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  // Runs inside Activate, whenever the page reads a setting; a read before the dialog exists has
  // no controls to touch and is passed over.
  camera_.OnRead([this] {
    if (Dialog() == nullptr) return;
    ClickControl(Dialog(), IDC_HORIZONTAL_FLIP);
    ScrollSlider(Dialog(), IDC_FRAME_RATE_SLIDER, 1, TB_THUMBPOSITION);
  });
  ASSERT_EQ(Activate(), S_OK);
  camera_.OnRead(nullptr);
  EXPECT_TRUE(camera_.Calls().empty());
}

// The same page object is activated twice, so its controls must be loaded afresh from what the
// camera kept. Setting only one flip would reveal the two being mixed up.
TEST_F(MiscPage, ReopenedShowsWhatWasStored) {
  Open();
  ScrollSlider(Dialog(), IDC_FRAME_RATE_SLIDER, 1, TB_THUMBPOSITION);
  ClickControl(Dialog(), IDC_VERTICAL_FLIP);
  ASSERT_EQ(page_->Deactivate(), S_OK);
  ASSERT_EQ(Activate(), S_OK);
  EXPECT_EQ(Level(), 1);
  EXPECT_TRUE(Checked(IDC_VERTICAL_FLIP));
  EXPECT_FALSE(Checked(IDC_HORIZONTAL_FLIP));
}

// Only the slider's scrolling is the frame rate's.
TEST_F(MiscPage, OtherScrollingChangesNothing) {
  Open();
  // The last parameter names the control that scrolled: here the dialog's first child stands in
  // for the slider.
  platform::SendWindowMessage(Dialog(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1),
                              reinterpret_cast<LPARAM>(FirstChild(Dialog())));
  // A button that takes the focus tells its parent, too.
  constexpr WORD kButtonSetFocus = 6;
  const HWND flip = platform::DialogItem(Dialog(), IDC_HORIZONTAL_FLIP);
  // Identifier and window are those of a click; only the code in the high word, 0 for a click,
  // differs.
  platform::SendWindowMessage(Dialog(), WM_COMMAND,
                              MAKEWPARAM(IDC_HORIZONTAL_FLIP, kButtonSetFocus),
                              reinterpret_cast<LPARAM>(flip));
  EXPECT_TRUE(camera_.Calls().empty());
}

TEST_F(PageTest, SizePageShowsItsOneResolution) {
  Open(CreateSizePropertyPage);
  EXPECT_TRUE(platform::IsButtonChecked(Dialog(), IDC_RESOLUTION));
  ClickControl(Dialog(), IDC_RESOLUTION);
  EXPECT_TRUE(platform::IsButtonChecked(Dialog(), IDC_RESOLUTION));
  EXPECT_TRUE(camera_.Calls().empty());
  EXPECT_EQ(camera_.OtherReferences(), 0u) << "the size page holds no camera";
  EXPECT_EQ(page_->Apply(), S_OK);
  // Apply needs the site, so the successful call has to come before it is taken away.
  ASSERT_EQ(page_->SetPageSite(nullptr), S_OK);
  EXPECT_EQ(page_->Apply(), E_UNEXPECTED);
}

}  // namespace
}  // namespace pages_test
