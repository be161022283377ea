#pragma once
// The filter's second page, "ROI": the camera frame drawn scaled into the page's area, and in it
// the measuring rectangle that auto exposure and white balance use. The user moves the rectangle
// by dragging its inside or with the arrow keys, resizes it by dragging an edge, or draws a new
// one by dragging across the free picture; every change reaches the camera at once, while
// dragging too. Under the camera's flips the rectangle is shown mirrored as the video is, and the
// gestures are mirrored back, so that it always moves the way the user moves it.
//
// The frame's size, and with it the scale and the picture, are taken once per dialog; a later
// change of the frame size shows at the next activation.
//
// Threads: the frame's user-interface thread only; the page registers no callbacks.

#include <optional>

#include "pages/camera_property_page.h"
#include "pages/roi_gestures.h"
#include "pages/roi_layout.h"

class CRectPropertyPage final : public CCameraPropertyPage {
 public:
  // The window-property name under which the area finds the page.
  static constexpr const wchar_t* kPropertyName = L"{9D2F6A84-51C7-4B3E-A06D-C8E2419B7F15}";

  explicit CRectPropertyPage(IUnknown* outer);
  // Gives the area its own procedure back when the dialog outlives the page.
  ~CRectPropertyPage() override;

  // Sets the area up when the dialog is made.
  INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The area's messages: painting and focus, the cursor over its zones, drags and arrow keys.
  LRESULT HandleMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void OnDialogCreated(HWND dialog);

  // The camera's measuring rectangle in camera pixels, or none.
  std::optional<platform::WindowRect> CameraRect() const;
  // The same in the area's client pixels, as drawn; empty when the camera gives none.
  platform::WindowRect ControlRect() const;
  pages::RoiFlips Flips() const;
  void SendRect(const platform::WindowRect& rect, HWND area) const;
  void Draw(HWND area) const;

  void SetCursorOver(HWND area) const;
  void PressArea(HWND area, int x, int y);
  void DragTo(HWND area, int x, int y) const;
  bool Nudge(HWND area, WPARAM key) const;

  WNDPROC areaProcedure_ = nullptr;  // the one the area had
  const HCURSOR moveCursor_;
  pages::RoiLayout layout_;  // the frame's size, the scale and the picture in the area
  pages::RoiDrag drag_;      // the zone, start point and start rectangle of the current drag
};
