/*
 * Carries three camera settings between the camera and the page's controls, in both directions.
 * LoadControls reads them from the camera and fills the slider and the two check boxes;
 * OnReceiveMessage turns clicks and scrolls back into camera calls. The class has no fields of its
 * own for them, so the camera stays the place where the values are held.
 */
#include "pages/misc_property_page.h"

#include "platform/dialog_controls.h"

namespace {

// A result of 0x00020007, for example, gives a highest level of 7.
constexpr WORD kLowWordMask = 0xFFFF;

}  // namespace

CMiscPropertyPage::CMiscPropertyPage(IUnknown* outer)
    : CCameraPropertyPage(pages::kMiscPage, outer) {}

void CMiscPropertyPage::LoadControls() {
  const HWND dialog = DialogWindow();
  // The camera answers its highest level in the result itself; only its low word is a level.
  const int highest = Camera()->GetMaxFrameRate() & kLowWordMask;
  // The range comes before the position, because a slider confines its position to the range it
  // has at that moment.
  platform::SetSliderRange(dialog, IDC_FRAME_RATE_SLIDER, 0, highest, false);
  BYTE level = 0;
  if (SUCCEEDED(Camera()->GetFrameRate(&level))) {
    platform::SetSliderPosition(dialog, IDC_FRAME_RATE_SLIDER, level, true);
  }
  int flip = 0;
  if (SUCCEEDED(Camera()->GetVFlip(&flip))) {
    platform::SetButtonCheck(dialog, IDC_VERTICAL_FLIP, flip != 0);
  }
  flip = 0;
  if (SUCCEEDED(Camera()->GetHFlip(&flip))) {
    platform::SetButtonCheck(dialog, IDC_HORIZONTAL_FLIP, flip != 0);
  }
}

INT_PTR CMiscPropertyPage::OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (Activated() && HIWORD(wParam) == BN_CLICKED) {
      const int controlId = LOWORD(wParam);
      const int checked = platform::IsButtonChecked(dialog, controlId) ? 1 : 0;
      if (controlId == IDC_HORIZONTAL_FLIP) Camera()->SetHFlip(checked);
      if (controlId == IDC_VERTICAL_FLIP) Camera()->SetVFlip(checked);
    }
    // Commands end here, handled or not; they do not reach the base class.
    return TRUE;
  }
  if (message == WM_HSCROLL && Activated() &&
      reinterpret_cast<HWND>(lParam) == platform::DialogItem(dialog, IDC_FRAME_RATE_SLIDER)) {
    // Every scroll notification, the thumb's moves as well as its release.
    const int level = platform::SliderPosition(dialog, IDC_FRAME_RATE_SLIDER);
    Camera()->SetFrameRate(static_cast<BYTE>(level));
  }
  return CCameraPropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
}
