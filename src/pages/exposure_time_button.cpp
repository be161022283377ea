/*
 * Takes over the messages of the dialog's time button and decides, by hover and enabled state, who
 * paints it. Attach installs the object in front of the button's own procedure, HandleMessage
 * passes on what it does not paint itself, and Detach restores the procedure. A null button_ means
 * that nothing is attached.
 */
#include "pages/exposure_time_button.h"

#include <string>

#include "pages/exposure_labels.h"
#include "pages/property_subclass.h"
#include "platform/dialog_controls.h"
#include "platform/label_button.h"
#include "platform/window_drawing.h"
#include "platform/window_messages.h"
#include "resource_ids.h"

namespace pages {

using TimeButtonSubclass = PropertySubclass<ExposureTimeButton>;

ExposureTimeButton::~ExposureTimeButton() { Detach(); }

void ExposureTimeButton::Attach(HWND dialog) {
  Detach();
  const HWND button = platform::DialogItem(dialog, IDC_TIME_BUTTON);
  previous_ = TimeButtonSubclass::Install(button, *this);
  // With button_ still null, ShowTime and Detach leave the window alone.
  if (previous_ == nullptr) return;
  dialog_ = dialog;
  button_ = button;
}

void ExposureTimeButton::Detach() {
  // The window may already be gone. Removal comes before the fields are cleared, as it needs both
  // the handle and the previous procedure.
  if (button_ != nullptr && platform::IsLiveWindow(button_)) {
    TimeButtonSubclass::Remove(button_, *this, previous_);
  }
  hovered_ = false;
  previous_ = nullptr;
  dialog_ = nullptr;
  button_ = nullptr;
}

void ExposureTimeButton::ShowTime(uint32_t timeUs) {
  if (button_ == nullptr) return;
  platform::WriteWindowText(platform::AsWindowHandle(button_), ExposureTimeLabel(timeUs).c_str());
  platform::InvalidateWindow(button_, platform::Erase::kBackground);
}

void ExposureTimeButton::SetHovered(HWND button, bool hovered) {
  hovered_ = hovered;
  platform::SetButtonLook(button,
                          hovered ? platform::ButtonLook::PushButton : platform::ButtonLook::Label);
}

LRESULT ExposureTimeButton::HandleMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!hovered_) {
        SetHovered(button, true);
        // Windows reports the leaving once per request, so each new hover asks again, and hovered_
        // keeps further moves from repeating it.
        platform::TrackMouseLeave(button);
      }
      break;  // the button follows the mouse itself, as for a press
    case WM_MOUSELEAVE:
      SetHovered(button, false);
      break;
    case WM_PAINT:
      if (!hovered_ || !platform::IsControlEnabled(dialog_, IDC_TIME_BUTTON)) {
        platform::PaintButtonAsLabel(button);
        return 0;
      }
      break;
    default:
      break;
  }
  const WNDPROC previous = previous_;
  if (message == WM_NCDESTROY) {
    // The handles are dropped with the window, so a later ShowTime does nothing.
    dialog_ = nullptr;
    button_ = nullptr;
  }
  return platform::CallWindowProcedure(previous, button, message, wParam, lParam);
}

}  // namespace pages
