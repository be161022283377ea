/*
 * Carries settings both ways between the dialog and the camera. User input enters at
 * OnReceiveMessage, which hands clicks and slider movements to handlers that write to the camera
 * and update the labels. Changes in the camera arrive through ExposureChanged, which only posts a
 * message; FollowCamera then reads the values again on the dialog's thread. LoadControls registers
 * that callback and WithdrawNotifications takes it back. Both directions share currentTimeUs_,
 * which keeps the exact time that the slider's coarser positions cannot hold and tells a real
 * change from an echo of the page's own.
 */
#include "pages/exposure_property_page.h"

#include <optional>
#include <string>

#include "pages/exposure_controls.h"
#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"
#include "pages/exposure_time_dialog.h"
#include "pages/page_messages.h"
#include "pages/page_text.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"

namespace {

void SetItemText(HWND dialog, int controlId, const std::wstring& text) {
  platform::WriteWindowText(platform::AsWindowHandle(platform::DialogItem(dialog, controlId)),
                            text.c_str());
}

int CheckState(HWND dialog, int controlId) {
  return platform::IsButtonChecked(dialog, controlId) ? 1 : 0;
}

void SetRange(HWND dialog, int controlId, const pages::SliderRange& range) {
  platform::SetSliderRange(dialog, controlId, range.min, range.max, false);
}

// A slider's position and the label beside it that tells its value.
void ShowValue(HWND dialog, int sliderId, int position, int labelId, const std::wstring& label) {
  platform::SetSliderPosition(dialog, sliderId, position, true);
  SetItemText(dialog, labelId, label);
}

void ShowTarget(HWND dialog, BYTE target) {
  ShowValue(dialog, IDC_TARGET_SLIDER, target, IDC_TARGET_VALUE, pages::DecimalText(target));
}

void ShowGain(HWND dialog, USHORT gain) {
  ShowValue(dialog, IDC_GAIN_SLIDER, gain, IDC_GAIN_VALUE, pages::GainLabel(gain));
}

// The vignetting sliders' labels show their positions.
void ShowVignettingAmount(HWND dialog, int position) {
  ShowValue(dialog, IDC_AMOUNT_SLIDER, position, IDC_AMOUNT_VALUE, pages::DecimalText(position));
}

void ShowVignettingMidPoint(HWND dialog, int position) {
  ShowValue(dialog, IDC_MIDPOINT_SLIDER, position, IDC_MIDPOINT_VALUE,
            pages::DecimalText(position));
}

// With auto exposure on, only the target is the user's.
void ApplyEnablingRule(HWND dialog) {
  // The check box decides here, not the camera, so a caller has to bring the box up to date before
  // calling.
  const pages::ExposureControlsEnabled enabled =
      pages::ExposureEnabling(platform::IsButtonChecked(dialog, IDC_AUTO_EXPOSURE));
  platform::EnableControl(dialog, IDC_TARGET_SLIDER, enabled.targetSlider);
  platform::EnableControl(dialog, IDC_TIME_SLIDER, enabled.timeSlider);
  platform::EnableControl(dialog, IDC_TIME_BUTTON, enabled.timeButton);
  platform::EnableControl(dialog, IDC_GAIN_SLIDER, enabled.gainSlider);
}

void EnableVignettingSliders(HWND dialog, bool enabled) {
  platform::EnableControl(dialog, IDC_AMOUNT_SLIDER, enabled);
  platform::EnableControl(dialog, IDC_MIDPOINT_SLIDER, enabled);
}

}  // namespace

CExposurePropertyPage::CExposurePropertyPage(IUnknown* outer)
    : CCameraPropertyPage(pages::kExposurePage, outer) {}

CExposurePropertyPage::~CExposurePropertyPage() {
  // An existing dialog is the sign that the page was not deactivated. Without this the camera
  // would go on drawing the rectangle and posting to a dialog whose page is gone.
  if (DialogWindow() != nullptr) WithdrawNotifications();
}

void RQ5500_CALLBACK CExposurePropertyPage::ExposureChanged(void* dialog) {
  // Posting returns without waiting for the dialog's thread. The message carries no values:
  // FollowCamera reads them when it runs, so several queued notices all end at the camera's latest
  // state.
  pages::PostToPage(static_cast<HWND>(dialog), pages::WM_SETTINGS_CHANGED);
}

HRESULT CExposurePropertyPage::OnDisconnect() {
  // Goes before the base class's part, because the withdrawal needs the camera and does nothing
  // once Camera() is null.
  if (DialogWindow() != nullptr) WithdrawNotifications();
  return CCameraPropertyPage::OnDisconnect();
}

HRESULT CExposurePropertyPage::OnDeactivate() {
  WithdrawNotifications();
  return CCameraPropertyPage::OnDeactivate();
}

// May run more than once for the same page, for example at deactivation and again at
// disconnection; a repeat only sets the same "off" values.
void CExposurePropertyPage::WithdrawNotifications() {
  if (Camera() == nullptr) return;
  Camera()->SetShowAERect(0);
  // A notification already under way may still come; it finds the dialog gone or discarded.
  Camera()->SetExposureCallback(nullptr, nullptr);
}

void CExposurePropertyPage::LoadControls() {
  const HWND dialog = DialogWindow();
  // The camera marks its auto-exposure rectangle in the video while the page shows.
  Camera()->SetShowAERect(1);
  // Registered before the values are read: a change that falls between the two posts a message and
  // is read again, where the opposite order could miss it.
  Camera()->SetExposureCallback(ExposureChanged, dialog);
  // The ranges come before the positions that LoadExposure and LoadVignetting set, since a
  // trackbar limits a position to the range it has at that moment.
  SetRange(dialog, IDC_TARGET_SLIDER, pages::kTargetSliderRange);
  SetRange(dialog, IDC_TIME_SLIDER,
           {static_cast<int>(pages::TimeSliderMin()), static_cast<int>(pages::TimeSliderMax())});
  SetRange(dialog, IDC_GAIN_SLIDER, pages::kGainSliderRange);
  SetRange(dialog, IDC_AMOUNT_SLIDER, pages::kVignettingAmountSliderRange);
  SetRange(dialog, IDC_MIDPOINT_SLIDER, pages::kVignettingMidPointSliderRange);
  LoadExposure(dialog);
  LoadVignetting(dialog);
  // The camera applies auto exposure once more after the page's first look at it.
  pages::PostToPage(dialog, pages::WM_REAPPLY_AUTOEXPOSURE);
}

// Each value is read on its own, and a failed read leaves its control as it was.
void CExposurePropertyPage::LoadExposure(HWND dialog) {
  IVexlo* camera = Camera();
  int autoExposure = 0;
  if (SUCCEEDED(camera->GetAutoExposureEnable(&autoExposure))) {
    platform::SetButtonCheck(dialog, IDC_AUTO_EXPOSURE, autoExposure != 0);
    // Has to follow the line that sets the box, which the rule reads.
    ApplyEnablingRule(dialog);
  }
  BYTE target = 0;
  if (SUCCEEDED(camera->GetAutoExposureTarget(&target))) ShowTarget(dialog, target);
  unsigned timeUs = 0;
  if (SUCCEEDED(camera->GetExposureTime(&timeUs))) {
    // ShowTime does not record the time, so it is kept here for FollowCamera's comparison and as
    // the start value of the exact-time dialog.
    currentTimeUs_ = timeUs;
    ShowTime(dialog, timeUs);
  }
  USHORT gain = 0;
  if (SUCCEEDED(camera->GetExposureGain(&gain))) ShowGain(dialog, gain);
}

void CExposurePropertyPage::LoadVignetting(HWND dialog) {
  IVexlo* camera = Camera();
  int vignetting = 0;
  if (SUCCEEDED(camera->GetVignettingEnable(&vignetting))) {
    platform::SetButtonCheck(dialog, IDC_VIGNETTING, vignetting != 0);
    EnableVignettingSliders(dialog, vignetting != 0);
  }
  // Amount and mid point are shown even while the correction is off; the sliders are then merely
  // disabled. A failed read of the amount ends the method, and the mid point is not read either.
  double amount = 0.0;
  if (FAILED(camera->GetVignettingAmount(&amount))) return;
  ShowVignettingAmount(dialog, pages::SliderFromVignettingAmount(amount));
  double midPoint = 0.0;
  if (SUCCEEDED(camera->GetVignettingMidPoint(&midPoint))) {
    ShowVignettingMidPoint(dialog, pages::SliderFromVignettingMidPoint(midPoint));
  }
}

INT_PTR CExposurePropertyPage::OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Until the button is attached, timeButton_.ShowTime does nothing, so this has to come
      // before the first time is shown.
      timeButton_.Attach(dialog);
      break;
    case WM_COMMAND:
      if (Activated() && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TIME_BUTTON) {
        // The page may go with the dialog (see ChooseExactTime): the kit's answer is taken
        // first, and nothing of the page is touched after the dialog.
        const INT_PTR answer =
            CCameraPropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
        ChooseExactTime(dialog);
        return answer;
      }
      if (Activated() && HIWORD(wParam) == BN_CLICKED) OnClicked(dialog, LOWORD(wParam));
      break;
    case WM_HSCROLL:
      // Every scroll notification, each step of a drag included.
      if (Activated()) OnSliderMoved(dialog, reinterpret_cast<HWND>(lParam));
      break;
    case WM_NOTIFY: {
      // The vignetting sliders act only when the mouse lets go of them, activated or not.
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (Camera() != nullptr && notice != nullptr && notice->code == NM_RELEASEDCAPTURE) {
        OnSliderReleased(dialog, static_cast<int>(notice->idFrom));
      }
      break;
    }
    case pages::WM_SETTINGS_CHANGED:
      // The message was posted, perhaps from another thread, so the camera may have been let go of
      // before it is delivered.
      if (Camera() != nullptr) FollowCamera(dialog);
      break;
    case pages::WM_REAPPLY_AUTOEXPOSURE:
      if (Camera() != nullptr) {
        // Takes the box as it is now, not as it was when the message was posted, so a click made
        // in between is not undone.
        Camera()->SetAutoExposureEnable(CheckState(dialog, IDC_AUTO_EXPOSURE));
      }
      break;
    default:
      break;
  }
  return CCameraPropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
}

// The caller has already checked Activated(), which stands in for a test of Camera() here.
void CExposurePropertyPage::OnClicked(HWND dialog, int controlId) {
  switch (controlId) {
    case IDC_EXPOSURE_DEFAULTS:
      SetExposureDefaults(dialog);
      break;
    case IDC_AUTO_EXPOSURE:
      Camera()->SetAutoExposureEnable(CheckState(dialog, IDC_AUTO_EXPOSURE));
      ApplyEnablingRule(dialog);
      break;
    case IDC_VIGNETTING: {
      const int vignetting = CheckState(dialog, IDC_VIGNETTING);
      Camera()->SetVignettingEnable(vignetting);
      EnableVignettingSliders(dialog, vignetting != 0);
      break;
    }
    case IDC_VIGNETTING_DEFAULTS:
      SetVignettingDefaults(dialog);
      break;
    default:
      break;
  }
}

// WM_HSCROLL identifies the slider by its window, not by its id, hence the comparison of handles.
// Only the labels are written: the slider already stands where the user has it, and setting its
// position would interfere with a drag.
void CExposurePropertyPage::OnSliderMoved(HWND dialog, HWND slider) {
  const auto isSlider = [&](int controlId) {
    // The null test keeps a scroll message that names no control from matching a control that
    // cannot be found.
    return slider != nullptr && slider == platform::DialogItem(dialog, controlId);
  };
  if (isSlider(IDC_TARGET_SLIDER)) {
    const uint8_t target =
        pages::TargetFromSlider(platform::SliderPosition(dialog, IDC_TARGET_SLIDER));
    SetItemText(dialog, IDC_TARGET_VALUE, pages::DecimalText(target));
    Camera()->SetAutoExposureTarget(target);
  } else if (isSlider(IDC_TIME_SLIDER)) {
    const int position = platform::SliderPosition(dialog, IDC_TIME_SLIDER);
    const uint32_t timeUs = pages::SliderToTime(static_cast<uint32_t>(position));
    // Recorded before the camera is told, so that the notice which follows finds the time
    // unchanged in FollowCamera, provided the camera keeps it exactly. Otherwise the slider could
    // slip under the user's hand: position 1000 gives 277 us, and 277 us converts back to position
    // 999.
    currentTimeUs_ = timeUs;
    timeButton_.ShowTime(timeUs);
    Camera()->SetExposureTime(timeUs);
  } else if (isSlider(IDC_GAIN_SLIDER)) {
    const uint16_t gain = pages::GainFromSlider(platform::SliderPosition(dialog, IDC_GAIN_SLIDER));
    SetItemText(dialog, IDC_GAIN_VALUE, pages::GainLabel(gain));
    Camera()->SetExposureGain(gain);
  }
}

void CExposurePropertyPage::OnSliderReleased(HWND dialog, int controlId) {
  // The other sliders have already acted on their scroll messages.
  if (controlId != IDC_AMOUNT_SLIDER && controlId != IDC_MIDPOINT_SLIDER) return;
  const int position = platform::SliderPosition(dialog, controlId);
  if (controlId == IDC_AMOUNT_SLIDER) {
    // The label tells the position itself, not the amount read back, which truncation can make one
    // lower: 100 is shown as 100 here, but as 99 once LoadVignetting reads it from the camera.
    SetItemText(dialog, IDC_AMOUNT_VALUE, pages::DecimalText(position));
    Camera()->SetVignettingAmount(pages::VignettingAmountFromSlider(position));
  } else {
    SetItemText(dialog, IDC_MIDPOINT_VALUE, pages::DecimalText(position));
    Camera()->SetVignettingMidPoint(pages::VignettingMidPointFromSlider(position));
  }
}

// Reads again only what the exposure program can change along with the target; the auto-exposure
// box and the vignetting controls stay as they are.
void CExposurePropertyPage::FollowCamera(HWND dialog) {
  IVexlo* camera = Camera();
  BYTE target = 0;
  if (SUCCEEDED(camera->GetAutoExposureTarget(&target))) ShowTarget(dialog, target);
  unsigned timeUs = 0;
  // An unchanged time leaves the slider where the user put it, between two of its positions'
  // times as it may be.
  if (SUCCEEDED(camera->GetExposureTime(&timeUs)) && timeUs != currentTimeUs_) {
    currentTimeUs_ = timeUs;
    ShowTime(dialog, timeUs);
  }
  USHORT gain = 0;
  // Gain and target are slider positions as they stand, so showing an unchanged value does not
  // move the slider and needs no comparison like the time's.
  if (SUCCEEDED(camera->GetExposureGain(&gain))) ShowGain(dialog, gain);
}

void CExposurePropertyPage::ShowTime(HWND dialog, uint32_t timeUs) {
  // The slider gets the position at or just below the time, while the button shows the time
  // itself: 110000 us goes to position 7343, which on its own stands for 109981 us.
  platform::SetSliderPosition(dialog, IDC_TIME_SLIDER,
                              static_cast<int>(pages::TimeToSlider(timeUs)), true);
  timeButton_.ShowTime(timeUs);
}

// Whether auto exposure is on stays as it is; only target, time and gain are reset.
void CExposurePropertyPage::SetExposureDefaults(HWND dialog) {
  Camera()->SetAutoExposureTarget(pages::kDefaultAutoExposureTarget);
  Camera()->SetExposureTime(pages::kDefaultExposureTimeUs);
  Camera()->SetExposureGain(pages::kDefaultGain);
  ShowTarget(dialog, pages::kDefaultAutoExposureTarget);
  // The current time follows with the camera's notice of the change.
  ShowTime(dialog, pages::kDefaultExposureTimeUs);
  ShowGain(dialog, pages::kDefaultGain);
}

void CExposurePropertyPage::SetVignettingDefaults(HWND dialog) {
  Camera()->SetVignettingAmount(pages::kDefaultVignettingAmount);
  Camera()->SetVignettingMidPoint(pages::kDefaultVignettingMidPoint);
  // The position goes through the same conversion as a value read from the camera, so the page
  // looks the same here as after loading these defaults. The correction's check box is not
  // touched.
  ShowVignettingAmount(dialog, pages::SliderFromVignettingAmount(pages::kDefaultVignettingAmount));
  ShowVignettingMidPoint(dialog,
                         pages::SliderFromVignettingMidPoint(pages::kDefaultVignettingMidPoint));
}

void CExposurePropertyPage::ChooseExactTime(HWND dialog) {
  // The dialog's loop also delivers what was posted to the frame: a frame closed meanwhile
  // deactivates the page and lets go of it, which has to wait until the dialog is done.
  AddRef();
  pages::ExposureTimeDialog chooser(LangId, currentTimeUs_);
  const std::optional<uint32_t> timeUs = chooser.Run(dialog);
  // Checked again because the page may have been deactivated while the dialog ran; the chosen time
  // is then dropped.
  if (timeUs && Activated()) {
    // As in OnSliderMoved, recorded before the camera is told, so that the notice does not count
    // as a change.
    currentTimeUs_ = *timeUs;
    Camera()->SetExposureTime(*timeUs);
    ShowTime(dialog, *timeUs);
  }
  // Perhaps the last reference: nothing of the page may be touched after it.
  Release();
}
