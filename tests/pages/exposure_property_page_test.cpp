// The Exposure page: its controls loaded from the camera at activation, each control's way to the
// camera, the page following the camera's own changes through its notices, the exposure-time
// button's two looks, and the Exposure Time dialog it opens.

#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "page_fixture.h"
#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"
#include "pages/page_factories.h"
#include "pages/page_messages.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"
#include "resource_ids.h"

namespace pages_test {
namespace {

using Calls = std::vector<std::string>;
using Range = std::pair<int, int>;

constexpr double kPi = 3.14159265358979323846;

std::wstring Text(HWND window) {
  wchar_t text[256] = L"";
  platform::ReadWindowText(platform::AsWindowHandle(window), text, 256);
  return text;
}

class ExposurePage : public PageTest {
 protected:
  // The page opened and its posted messages delivered, the camera's calls so far forgotten.
  void OpenSettled() {
    Open(CreateExposurePropertyPage);
    PumpMessages();
    camera_.ForgetCalls();
  }
  void Reactivate() {
    ASSERT_EQ(page_->Deactivate(), S_OK);
    ASSERT_EQ(Activate(), S_OK);
    PumpMessages();
    camera_.ForgetCalls();
  }

  std::wstring ItemText(int controlId) const {
    return Text(platform::DialogItem(Dialog(), controlId));
  }
  int Position(int controlId) const { return platform::SliderPosition(Dialog(), controlId); }
  Range SliderRange(int controlId) const {
    Range range{-1, -1};
    platform::GetSliderRange(Dialog(), controlId, range.first, range.second);
    return range;
  }
  bool Enabled(int controlId) const { return platform::IsControlEnabled(Dialog(), controlId); }
  bool Checked(int controlId) const { return platform::IsButtonChecked(Dialog(), controlId); }
  FakeCamera::ExposureSettings Exposure() const { return camera_.GetExposure(); }
  void SetExposure(const FakeCamera::ExposureSettings& settings) { camera_.SetExposure(settings); }

  // The exposure-time button's click, with drive working the dialog it opens.
  void WithTimeDialog(const std::function<void(HWND dialog)>& drive) {
    WithModalDialog([&] { ClickControl(Dialog(), IDC_TIME_BUTTON); }, drive);
  }
};

FakeCamera::ExposureSettings SomeSettings() {
  FakeCamera::ExposureSettings settings;
  settings.target = 77;
  settings.timeUs = 110000;
  settings.gain = 250;
  settings.vignetting = 1;
  settings.amount = -0.5;    // position -47.7, shown truncated
  settings.midPoint = 0.05;  // position 20
  return settings;
}

TEST_F(ExposurePage, ActivationShowsTheCamerasSettingsAndAsksForItsNotices) {
  SetExposure(SomeSettings());
  Open(CreateExposurePropertyPage);
  EXPECT_EQ(SliderRange(IDC_TARGET_SLIDER), Range(4, 255));
  EXPECT_EQ(SliderRange(IDC_TIME_SLIDER), Range(771, 60000));
  EXPECT_EQ(SliderRange(IDC_GAIN_SLIDER), Range(100, 500));
  EXPECT_EQ(SliderRange(IDC_AMOUNT_SLIDER), Range(-100, 100));
  EXPECT_EQ(SliderRange(IDC_MIDPOINT_SLIDER), Range(0, 100));

  EXPECT_FALSE(Checked(IDC_AUTO_EXPOSURE));
  EXPECT_EQ(Position(IDC_TARGET_SLIDER), 77);
  EXPECT_EQ(ItemText(IDC_TARGET_VALUE), L"77");
  EXPECT_EQ(Position(IDC_TIME_SLIDER), 7343);
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"110.000ms");
  EXPECT_EQ(Position(IDC_GAIN_SLIDER), 250);
  EXPECT_EQ(ItemText(IDC_GAIN_VALUE), L"2.50");
  EXPECT_TRUE(Checked(IDC_VIGNETTING));
  EXPECT_TRUE(Enabled(IDC_AMOUNT_SLIDER));
  EXPECT_TRUE(Enabled(IDC_MIDPOINT_SLIDER));
  EXPECT_EQ(Position(IDC_AMOUNT_SLIDER), -47);
  EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), L"-47");
  EXPECT_EQ(Position(IDC_MIDPOINT_SLIDER), 20);
  EXPECT_EQ(ItemText(IDC_MIDPOINT_VALUE), L"20");
  EXPECT_EQ(ItemText(IDC_AUTO_EXPOSURE), L"Automatische Belichtung") << "translated first";

  // The rectangle shown and the notices asked for, with the dialog to post to.
  EXPECT_EQ(camera_.Calls(), (Calls{"SetShowAERect 1", "SetExposureCallback 1"}));
  ExposureCallback callback = nullptr;
  void* argument = nullptr;
  ASSERT_TRUE(camera_.RegisteredCallback(callback, argument));
  EXPECT_EQ(argument, static_cast<void*>(Dialog()));
  EXPECT_EQ(Exposure().showAERect, 1);
  // Auto exposure applied once more, as the page found it, once the page shows.
  PumpMessages();
  EXPECT_EQ(camera_.Calls().back(), "SetAutoExposureEnable 0");
}

TEST_F(ExposurePage, SettingsThatCannotBeReadLeaveTheTemplatesState) {
  SetExposure(SomeSettings());
  camera_.FailReads(true);
  Open(CreateExposurePropertyPage);
  for (const int label :
       {IDC_TARGET_VALUE, IDC_TIME_BUTTON, IDC_GAIN_VALUE, IDC_AMOUNT_VALUE, IDC_MIDPOINT_VALUE}) {
    EXPECT_EQ(ItemText(label), L"0") << label;
  }
  EXPECT_FALSE(Checked(IDC_VIGNETTING));
  EXPECT_TRUE(Enabled(IDC_TIME_SLIDER)) << "no enabling rule without the auto-exposure state";
  EXPECT_TRUE(Enabled(IDC_TARGET_SLIDER));
  EXPECT_EQ(camera_.Calls(), (Calls{"SetShowAERect 1", "SetExposureCallback 1"}));
}

// Clicks and scrolls while the page loads its controls are not the user's.
TEST_F(ExposurePage, IgnoresNotificationsBeforeItIsActivated) {
  Make(CreateExposurePropertyPage);
  ASSERT_EQ(SetSite(), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  camera_.OnRead([this] {
    if (Dialog() == nullptr) return;
    ClickControl(Dialog(), IDC_EXPOSURE_DEFAULTS);
    ScrollSlider(Dialog(), IDC_GAIN_SLIDER, 200, TB_THUMBPOSITION);
  });
  ASSERT_EQ(Activate(), S_OK);
  camera_.OnRead(nullptr);
  EXPECT_EQ(camera_.Calls(), (Calls{"SetShowAERect 1", "SetExposureCallback 1"}));
}

TEST_F(ExposurePage, AutoExposureLeavesOnlyTheTargetToTheUser) {
  OpenSettled();
  for (const int autoExposure : {1, 0}) {
    FakeCamera::ExposureSettings settings;
    settings.autoExposure = autoExposure;
    SetExposure(settings);
    Reactivate();
    for (const bool clicked : {false, true}) {
      const bool on = (autoExposure != 0) != clicked;
      EXPECT_EQ(Checked(IDC_AUTO_EXPOSURE), on);
      EXPECT_EQ(Enabled(IDC_TARGET_SLIDER), on) << "auto exposure " << on;
      EXPECT_EQ(Enabled(IDC_TIME_SLIDER), !on) << "auto exposure " << on;
      EXPECT_EQ(Enabled(IDC_TIME_BUTTON), !on) << "auto exposure " << on;
      EXPECT_EQ(Enabled(IDC_GAIN_SLIDER), !on) << "auto exposure " << on;
      if (!clicked) ClickControl(Dialog(), IDC_AUTO_EXPOSURE);
    }
    EXPECT_EQ(camera_.Calls(), Calls{"SetAutoExposureEnable " + std::to_string(1 - autoExposure)});
  }
}

TEST_F(ExposurePage, ExposureDefaults) {
  FakeCamera::ExposureSettings settings;
  settings.target = 200;
  settings.timeUs = 5000;
  settings.gain = 400;
  SetExposure(settings);
  OpenSettled();
  ClickControl(Dialog(), IDC_EXPOSURE_DEFAULTS);
  EXPECT_EQ(camera_.Calls(),
            (Calls{"SetAutoExposureTarget 120", "SetExposureTime 110000", "SetExposureGain 100"}));
  EXPECT_EQ(ItemText(IDC_TARGET_VALUE), L"120");
  EXPECT_EQ(Position(IDC_TARGET_SLIDER), 120);
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"110.000ms");
  EXPECT_EQ(Position(IDC_TIME_SLIDER), 7343);
  EXPECT_EQ(ItemText(IDC_GAIN_VALUE), L"1.00");
  EXPECT_EQ(Position(IDC_GAIN_SLIDER), 100);
  // The camera's notice brings the page's current time up to date: the dialog opens with it.
  PumpMessages();
  WithTimeDialog([](HWND dialog) {
    EXPECT_EQ(Text(platform::DialogItem(dialog, IDC_TIME_EDIT)), L"110.000");
    ClickControl(dialog, IDCANCEL);
  });
}

TEST_F(ExposurePage, VignettingCheckBoxAndDefaults) {
  FakeCamera::ExposureSettings settings;
  settings.amount = 0.7;
  settings.midPoint = 0.2;
  SetExposure(settings);
  OpenSettled();
  EXPECT_FALSE(Enabled(IDC_AMOUNT_SLIDER));
  EXPECT_FALSE(Enabled(IDC_MIDPOINT_SLIDER));
  ClickControl(Dialog(), IDC_VIGNETTING);
  EXPECT_TRUE(Enabled(IDC_AMOUNT_SLIDER));
  EXPECT_TRUE(Enabled(IDC_MIDPOINT_SLIDER));
  ClickControl(Dialog(), IDC_VIGNETTING_DEFAULTS);
  EXPECT_EQ(camera_.Calls(), (Calls{"SetVignettingEnable 1", "SetVignettingAmount 0",
                                    "SetVignettingMidPoint 0.125"}));
  EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), L"0");
  EXPECT_EQ(Position(IDC_AMOUNT_SLIDER), 0);
  EXPECT_EQ(ItemText(IDC_MIDPOINT_VALUE), L"50");
  EXPECT_EQ(Position(IDC_MIDPOINT_SLIDER), 50);
  ClickControl(Dialog(), IDC_VIGNETTING);
  EXPECT_FALSE(Enabled(IDC_AMOUNT_SLIDER));
  EXPECT_EQ(camera_.Calls().back(), "SetVignettingEnable 0");
}

// Target, time and gain reach the camera at every scroll notification, each step of a drag too.
TEST_F(ExposurePage, ExposureSlidersSendEveryStep) {
  OpenSettled();
  for (const int target : {100, 101, 102}) {
    ScrollSlider(Dialog(), IDC_TARGET_SLIDER, target, TB_THUMBTRACK);
  }
  ScrollSlider(Dialog(), IDC_TARGET_SLIDER, 102, TB_THUMBPOSITION);
  ScrollSlider(Dialog(), IDC_TARGET_SLIDER, 102, TB_ENDTRACK);
  EXPECT_EQ(camera_.Calls(), (Calls{"SetAutoExposureTarget 100", "SetAutoExposureTarget 101",
                                    "SetAutoExposureTarget 102", "SetAutoExposureTarget 102",
                                    "SetAutoExposureTarget 102"}));
  EXPECT_EQ(ItemText(IDC_TARGET_VALUE), L"102");
  camera_.ForgetCalls();

  ScrollSlider(Dialog(), IDC_GAIN_SLIDER, 150, TB_THUMBTRACK);
  ScrollSlider(Dialog(), IDC_GAIN_SLIDER, 151, TB_LINEDOWN);
  EXPECT_EQ(camera_.Calls(), (Calls{"SetExposureGain 150", "SetExposureGain 151"}));
  EXPECT_EQ(ItemText(IDC_GAIN_VALUE), L"1.51");
  camera_.ForgetCalls();

  const struct {
    int position;
    unsigned timeUs;
    const wchar_t* label;
  } times[] = {{771, 127, L"0.127ms"},
               {772, 127, L"0.127ms"},
               {7343, 109981, L"109.981ms"},
               {30000, 7500000, L"7500.000ms"},
               {60000, 60000000, L"60000.000ms"}};
  for (const auto& time : times) {
    ScrollSlider(Dialog(), IDC_TIME_SLIDER, time.position, TB_THUMBTRACK);
    EXPECT_EQ(camera_.Calls().back(), "SetExposureTime " + std::to_string(time.timeUs));
    EXPECT_EQ(ItemText(IDC_TIME_BUTTON), time.label);
    EXPECT_EQ(Position(IDC_TIME_SLIDER), time.position) << "the slider stays where it was put";
  }
}

// The vignetting sliders act only when the mouse lets go of them: a drag sends where it ended,
// the keyboard sends nothing.
TEST_F(ExposurePage, VignettingSlidersSendOnlyWhereTheMouseLetGo) {
  OpenSettled();
  for (const int amount : {-30, -60, -100}) {
    ScrollSlider(Dialog(), IDC_AMOUNT_SLIDER, amount, TB_THUMBTRACK);
  }
  ScrollSlider(Dialog(), IDC_AMOUNT_SLIDER, -100, TB_ENDTRACK);
  ScrollSlider(Dialog(), IDC_MIDPOINT_SLIDER, 60, TB_LINEDOWN);
  EXPECT_TRUE(camera_.Calls().empty());
  EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), L"0");
  ReleaseSlider(Dialog(), IDC_AMOUNT_SLIDER);
  EXPECT_EQ(camera_.Calls(), Calls{"SetVignettingAmount -1.0472"});
  EXPECT_DOUBLE_EQ(Exposure().amount, -kPi / 3);
  EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), L"-100");
  ScrollSlider(Dialog(), IDC_MIDPOINT_SLIDER, 40, TB_THUMBTRACK);
  ReleaseSlider(Dialog(), IDC_MIDPOINT_SLIDER);
  EXPECT_EQ(camera_.Calls().back(), "SetVignettingMidPoint 0.1");
  EXPECT_EQ(ItemText(IDC_MIDPOINT_VALUE), L"40");
}

// The amount goes to the camera in radians and comes back truncated: 100 is pi/3, which reads
// back as 99.99999999999999 and shows as 99 the next time.
TEST_F(ExposurePage, AmountComesBackTruncated) {
  OpenSettled();
  const struct {
    int released;
    int shownAgain;
  } amounts[] = {{100, 99}, {-100, -99}, {50, 49}, {1, 0}, {0, 0}};
  for (const auto& amount : amounts) {
    ScrollSlider(Dialog(), IDC_AMOUNT_SLIDER, amount.released, TB_THUMBPOSITION);
    ReleaseSlider(Dialog(), IDC_AMOUNT_SLIDER);
    EXPECT_DOUBLE_EQ(Exposure().amount, amount.released * kPi / 300);
    Reactivate();
    EXPECT_EQ(Position(IDC_AMOUNT_SLIDER), amount.shownAgain) << amount.released;
    EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), std::to_wstring(amount.shownAgain));
  }
}

// What the camera changes itself, as auto exposure does on its own thread, the page follows once
// its notice is delivered; the page writes nothing back.
TEST_F(ExposurePage, FollowsTheCamerasOwnChanges) {
  FakeCamera::ExposureSettings settings;
  settings.autoExposure = 1;
  SetExposure(settings);
  OpenSettled();
  settings = Exposure();
  settings.target = 90;
  SetExposure(settings);
  camera_.ChangeExposureOnCameraThread(50000, 300);
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"110.000ms") << "nothing changes before the notice";
  PumpMessages();
  EXPECT_EQ(Position(IDC_TIME_SLIDER), static_cast<int>(pages::TimeToSlider(50000)));
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"50.000ms");
  EXPECT_EQ(Position(IDC_GAIN_SLIDER), 300);
  EXPECT_EQ(ItemText(IDC_GAIN_VALUE), L"3.00");
  EXPECT_EQ(Position(IDC_TARGET_SLIDER), 90);
  EXPECT_EQ(ItemText(IDC_TARGET_VALUE), L"90");
  EXPECT_TRUE(camera_.Calls().empty());
}

// A notice of the time the page set itself leaves the slider where the user put it, although the
// time maps back to another position.
TEST_F(ExposurePage, OwnTimeLeavesTheSliderWhereItWasPut) {
  FakeCamera::ExposureSettings settings;
  settings.timeUs = 127;
  SetExposure(settings);
  OpenSettled();
  ScrollSlider(Dialog(), IDC_TIME_SLIDER, 772, TB_THUMBPOSITION);
  PumpMessages();
  EXPECT_EQ(camera_.Calls(), Calls{"SetExposureTime 127"});
  EXPECT_EQ(Position(IDC_TIME_SLIDER), 772);
}

TEST_F(ExposurePage, ReactivationShowsWhatAnotherClientChanged) {
  OpenSettled();
  FakeCamera::ExposureSettings changed;
  changed.autoExposure = 1;
  changed.target = 90;
  changed.timeUs = 20000;
  changed.gain = 200;
  changed.vignetting = 1;
  changed.amount = 0.5;
  changed.midPoint = 0.25;
  SetExposure(changed);
  Reactivate();
  EXPECT_TRUE(Checked(IDC_AUTO_EXPOSURE));
  EXPECT_FALSE(Enabled(IDC_TIME_BUTTON));
  EXPECT_EQ(ItemText(IDC_TARGET_VALUE), L"90");
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"20.000ms");
  EXPECT_EQ(Position(IDC_TIME_SLIDER), static_cast<int>(pages::TimeToSlider(20000)));
  EXPECT_EQ(ItemText(IDC_GAIN_VALUE), L"2.00");
  EXPECT_TRUE(Checked(IDC_VIGNETTING));
  EXPECT_EQ(ItemText(IDC_AMOUNT_VALUE), L"47");
  EXPECT_EQ(ItemText(IDC_MIDPOINT_VALUE), L"100");
}

// Notices end with the page, whether the frame deactivates it or only lets go of it; a notice
// that comes later, from the camera's thread, posts nothing.
TEST_F(ExposurePage, NoticesEndWithThePage) {
  for (const bool deactivated : {true, false}) {
    OpenSettled();
    const HWND dialog = Dialog();
    ExposureCallback callback = nullptr;
    void* argument = nullptr;
    ASSERT_TRUE(camera_.RegisteredCallback(callback, argument));
    if (deactivated) {
      ASSERT_EQ(page_->Deactivate(), S_OK);
    }
    page_->Release();
    page_ = nullptr;
    EXPECT_EQ(camera_.Calls(), (Calls{"SetShowAERect 0", "SetExposureCallback 0"}));
    ExposureCallback now = nullptr;
    void* nowArgument = nullptr;
    EXPECT_FALSE(camera_.RegisteredCallback(now, nowArgument));
    std::thread late([&] { callback(argument); });
    late.join();
    MSG pending{};
    EXPECT_FALSE(platform::TakePostedMessage(dialog, pages::WM_SETTINGS_CHANGED, pending));
    camera_.ForgetCalls();
  }
}

TEST_F(ExposurePage, TimeButtonLooksLikeALabelUntilTheMouseIsOverIt) {
  OpenSettled();
  EXPECT_EQ(ButtonType(Dialog(), IDC_TIME_BUTTON), platform::kButtonOwnerDraw);
  MoveMouseOnto(Dialog(), IDC_TIME_BUTTON);
  EXPECT_EQ(ButtonType(Dialog(), IDC_TIME_BUTTON), platform::kButtonPush);
  MoveMouseOnto(Dialog(), IDC_TIME_BUTTON);
  EXPECT_EQ(ButtonType(Dialog(), IDC_TIME_BUTTON), platform::kButtonPush);
  MoveMouseOff(Dialog(), IDC_TIME_BUTTON);
  EXPECT_EQ(ButtonType(Dialog(), IDC_TIME_BUTTON), platform::kButtonOwnerDraw);
  EXPECT_TRUE(camera_.Calls().empty());
}

TEST_F(ExposurePage, TimeDialogOpensOnTheCurrentTime) {
  OpenSettled();
  WithTimeDialog([](HWND dialog) {
    EXPECT_EQ(Text(dialog), L"Exposure Time");
    EXPECT_EQ(Text(platform::DialogItem(dialog, IDC_TIME_RANGE)), L"Range: [0.127, 60000.000] ms");
    const HWND edit = platform::DialogItem(dialog, IDC_TIME_EDIT);
    EXPECT_EQ(Text(edit), L"110.000");
    EXPECT_EQ(FocusOnceActive(dialog), edit);
    int position = 0;
    platform::UpDownPosition(dialog, IDC_TIME_SPIN, position);
    EXPECT_EQ(position, 110000);
    // The up-down's range is the camera's.
    platform::SetUpDownPosition(dialog, IDC_TIME_SPIN, 0);
    platform::UpDownPosition(dialog, IDC_TIME_SPIN, position);
    EXPECT_EQ(position, 127);
    ClickControl(dialog, IDCANCEL);
  });
  EXPECT_TRUE(camera_.Calls().empty()) << "Cancel changes nothing";
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"110.000ms");
}

// A refused text is told in a message box, the focus goes back to the edit, and the dialog stays
// open for the next try; the camera hears nothing.
TEST_F(ExposurePage, TimeDialogRefusesBadTextsAndStaysOpen) {
  OpenSettled();
  const struct {
    const wchar_t* typed;
    const wchar_t* refusal;
  } refused[] = {
      {L"0.126", L"The exposure time is out of range."},
      {L"60001", L"The exposure time is out of range."},
      {L"5 ", L"The exposure time is invalid."},
      {L"5ms", L"The exposure time is invalid."},
      {L"abc", L"The exposure time is invalid."},
      {L".", L"The exposure time is invalid."},
      {L"", L"The exposure time must not be empty."},
  };
  WithTimeDialog([&](HWND dialog) {
    for (const auto& typed : refused) {
      TypeText(dialog, IDC_TIME_EDIT, typed.typed);
      ClickControl(dialog, IDOK);
      const std::vector<SeenMessageBox> boxes = TakeMessageBoxes();
      ASSERT_EQ(boxes.size(), 1u) << typed.typed;
      EXPECT_EQ(boxes[0].text, typed.refusal);
      EXPECT_EQ(boxes[0].caption, L"Error");
      EXPECT_EQ(FocusOnceActive(dialog), platform::DialogItem(dialog, IDC_TIME_EDIT))
          << typed.typed;
      EXPECT_TRUE(platform::IsWindowShown(dialog)) << typed.typed;
    }
    ClickControl(dialog, IDCANCEL);
  });
  PumpMessages();
  EXPECT_TRUE(camera_.Calls().empty());
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"110.000ms");
}

// OK closes the dialog on a valid text and the time reaches the camera, the button and the slider.
TEST_F(ExposurePage, TimeDialogTakesValidTexts) {
  OpenSettled();
  const struct {
    const wchar_t* typed;
    unsigned timeUs;
  } accepted[] = {{L"0.127", 127}, {L"60000.0001", 60000000}, {L" 5", 5000}};
  for (const auto& typed : accepted) {
    WithTimeDialog([&](HWND dialog) {
      TypeText(dialog, IDC_TIME_EDIT, typed.typed);
      ClickControl(dialog, IDOK);
      EXPECT_TRUE(TakeMessageBoxes().empty()) << typed.typed;
      EXPECT_FALSE(platform::IsWindowShown(dialog)) << typed.typed;
    });
    PumpMessages();
    EXPECT_EQ(camera_.Calls(), Calls{"SetExposureTime " + std::to_string(typed.timeUs)});
    EXPECT_EQ(ItemText(IDC_TIME_BUTTON), pages::ExposureTimeLabel(typed.timeUs));
    EXPECT_EQ(Position(IDC_TIME_SLIDER), static_cast<int>(pages::TimeToSlider(typed.timeUs)));
    camera_.ForgetCalls();
  }
}

// A frame that closes while the dialog is open takes the page away under it: the page lives on
// until the dialog is done, then goes, and nothing reaches the camera.
TEST_F(ExposurePage, FrameClosedWhileTheDialogIsOpen) {
  OpenSettled();
  WithTimeDialog([&](HWND dialog) {
    ASSERT_EQ(page_->Deactivate(), S_OK);
    page_->Release();
    page_ = nullptr;
    TypeText(dialog, IDC_TIME_EDIT, L"5.5");
    ClickControl(dialog, IDOK);
  });
  EXPECT_EQ(camera_.Calls(), (Calls{"SetShowAERect 0", "SetExposureCallback 0"}));
  EXPECT_EQ(camera_.OtherReferences(), 0u) << "the page is gone";
}

// The arrows continue from the typed time, a microsecond a step.
TEST_F(ExposurePage, TimeDialogArrowsContinueFromTheTypedTime) {
  OpenSettled();
  WithTimeDialog([](HWND dialog) {
    TypeText(dialog, IDC_TIME_EDIT, L"5.5");
    int position = 0;
    platform::UpDownPosition(dialog, IDC_TIME_SPIN, position);
    EXPECT_EQ(position, 5500);
    StepUpDown(dialog, IDC_TIME_SPIN, true);
    EXPECT_EQ(Text(platform::DialogItem(dialog, IDC_TIME_EDIT)), L"5.501");
    ClickControl(dialog, IDOK);
  });
  EXPECT_EQ(camera_.Calls(), Calls{"SetExposureTime 5501"});
  EXPECT_EQ(ItemText(IDC_TIME_BUTTON), L"5.501ms");
}

}  // namespace
}  // namespace pages_test
