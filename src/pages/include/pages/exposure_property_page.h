#pragma once
// The filter's first page, "Exposure": auto exposure with its target, the exposure time on a
// cube-root slider (and exactly in the Exposure Time dialog), the gain, and the vignetting
// correction with its amount and mid point. Auto exposure leaves only the target to the user.
// While the page is active the camera marks its auto-exposure rectangle in the video and reports
// every change of exposure time or gain, whoever made it, so that the page follows the camera.
//
// Threads: the frame's user-interface thread, but for the exposure callback, which runs on
// whichever thread programmed the exposure (the camera's acquisition thread under auto exposure)
// and only posts WM_SETTINGS_CHANGED to the dialog. Its argument is the dialog's handle, a plain
// value that stays harmless after the page is gone: a call that comes late finds no window and
// posts nothing.

#include <cstdint>

#include "pages/camera_property_page.h"
#include "pages/exposure_time_button.h"
#include "rq5500/rq5500_callbacks.h"

class CExposurePropertyPage final : public CCameraPropertyPage {
 public:
  explicit CExposurePropertyPage(IUnknown* outer);
  // Withdraws the camera's notifications when the frame never deactivated the page.
  ~CExposurePropertyPage() override;

  // Withdraws the notifications first when the page is still active.
  HRESULT OnDisconnect() override;
  // Hides the auto-exposure rectangle and withdraws the notifications.
  HRESULT OnDeactivate() override;
  INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void RQ5500_CALLBACK ExposureChanged(void* dialog);

  void LoadControls() override;
  void LoadExposure(HWND dialog);
  void LoadVignetting(HWND dialog);
  void WithdrawNotifications();

  void OnClicked(HWND dialog, int controlId);
  void OnSliderMoved(HWND dialog, HWND slider);
  void OnSliderReleased(HWND dialog, int controlId);
  void FollowCamera(HWND dialog);

  // Shows the time on the slider and the button; the current time is the caller's to set.
  void ShowTime(HWND dialog, uint32_t timeUs);
  void SetExposureDefaults(HWND dialog);
  void SetVignettingDefaults(HWND dialog);
  // Runs the Exposure Time dialog and takes the time chosen there. Holds a reference to the page
  // meanwhile and lets go of it last: the page may be gone when this returns.
  void ChooseExactTime(HWND dialog);

  pages::ExposureTimeButton timeButton_;  // its hover flag and previous window procedure
  // The time the page last read or set; the Exposure Time dialog opens with it.
  uint32_t currentTimeUs_ = 0;
};
