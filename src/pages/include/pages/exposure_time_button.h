#pragma once
// The Exposure page's exposure-time value (control 1054), a button that reads as a right-aligned
// label until the mouse is over it, and only then looks like a push button, so that it shows the
// value like the page's other labels and still tells that a click opens the Exposure Time dialog.
// The click itself reaches the page as any button's does.
//
// The first mouse move over it switches to the push-button look and asks for the mouse-leave
// notice; leaving switches back. It paints itself as the label whenever it is not hovered or is
// disabled; the push-button look is the system's painting.
//
// Threads: the dialog's thread only.

#include <cstdint>

#include "platform/window_types.h"

namespace pages {

class ExposureTimeButton {
 public:
  // The window-property name of this kind of handler.
  static constexpr const wchar_t* kPropertyName = L"{B4E2D9A7-3C61-4F08-9E5B-71A0C8D2F463}";

  ExposureTimeButton() = default;
  // Lets go of the button if it still exists.
  ~ExposureTimeButton();
  ExposureTimeButton(const ExposureTimeButton&) = delete;
  ExposureTimeButton& operator=(const ExposureTimeButton&) = delete;

  // Takes over the dialog's control 1054; called when the dialog is created (WM_INITDIALOG). A
  // button taken over before is let go.
  void Attach(HWND dialog);

  // The button's text becomes the time ("110.000ms"), repainted.
  void ShowTime(uint32_t timeUs);

  LRESULT HandleMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Detach();
  void SetHovered(HWND button, bool hovered);

  bool hovered_ = false;
  WNDPROC previous_ = nullptr;
  HWND dialog_ = nullptr;
  HWND button_ = nullptr;
};

}  // namespace pages
