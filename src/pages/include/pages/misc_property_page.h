#pragma once
// The filter's fourth page, "Misc": the frame-rate level on a slider from Low (0) to the camera's
// highest level, and the horizontal and vertical flips. The level is a stored setting that the
// filter takes when it is next created; the flips take effect on the next frame.
//
// Threads: the frame's user-interface thread only.

#include "pages/camera_property_page.h"

class CMiscPropertyPage final : public CCameraPropertyPage {
 public:
  explicit CMiscPropertyPage(IUnknown* outer);

  // Check-box clicks and slider moves, passed to the camera once the page is activated.
  INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadControls() override;
};
