#pragma once
// The ROI page in the page fixture, for its tests: the camera's frame, measuring rectangle and
// flips set before the page opens, the layout the page computes for its area, and the mouse
// brought to the area. The small frame (300 x 200) is shown at scale 1, so that control and
// camera pixels differ only by where the picture starts.

#include <string>
#include <vector>

#include "page_fixture.h"
#include "pages/page_factories.h"
#include "pages/roi_layout.h"
#include "platform/window_state.h"
#include "resource_ids.h"

namespace pages_test {

using platform::WindowRect;

constexpr int kFrameWidth = 300;
constexpr int kFrameHeight = 200;
constexpr RECT kStartRect{100, 50, 200, 150};

// The call that sets the measuring rectangle to r.
inline std::string RectCall(const WindowRect& r) {
  return "SetMeasureRect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom);
}

class RoiPage : public PageTest {
 protected:
  void OpenOn(int width, int height, RECT rect, pages::RoiFlips flips = {}) {
    FakeCamera::Settings settings = camera_.Get();
    settings.width = width;
    settings.height = height;
    settings.measureRect = rect;
    settings.hFlip = flips.horizontal;
    settings.vFlip = flips.vertical;
    camera_.Set(settings);
    Open(CreateRoiPropertyPage);
    camera_.ForgetCalls();
  }
  void OpenSmall(pages::RoiFlips flips = {}) {
    OpenOn(kFrameWidth, kFrameHeight, kStartRect, flips);
  }
  HWND Area() const { return Item(IDC_ROI_AREA); }
  // Where the page shows the frame, as the layout computes it for the area's size.
  pages::RoiLayout Layout() const {
    const WindowRect client = platform::ClientRect(Area());
    const FakeCamera::Settings settings = camera_.Get();
    return pages::LayoutRoiArea(settings.width, settings.height, client.right, client.bottom);
  }
  // The control point of a camera point, at scale 1 without flips.
  int X(int cameraX) const { return Layout().picture.left + cameraX; }
  int Y(int cameraY) const { return Layout().picture.top + cameraY; }
  WindowRect CameraRect() const {
    const RECT r = camera_.Get().measureRect;
    return {r.left, r.top, r.right, r.bottom};
  }
  WindowRect Drawn() const {
    const FakeCamera::Settings settings = camera_.Get();
    return pages::CameraToControl(Layout(), CameraRect(),
                                  {settings.hFlip != 0, settings.vFlip != 0});
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    SendMouse(Area(), WM_LBUTTONDOWN, fromX, fromY);
    SendMouse(Area(), WM_MOUSEMOVE, (fromX + toX) / 2, (fromY + toY) / 2);
    SendMouse(Area(), WM_MOUSEMOVE, toX, toY);
    SendMouse(Area(), WM_LBUTTONUP, toX, toY);
  }
};

}  // namespace pages_test
