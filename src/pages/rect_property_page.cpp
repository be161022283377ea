/*
 * Shows the camera's measuring rectangle in the page's area and turns mouse and arrow-key input
 * into changes of it. OnDialogCreated computes layout_ and routes the area's messages to
 * HandleMessage. PressArea stores the start of a drag in drag_ and captures the mouse, and DragTo
 * works out each new rectangle from that start. DragTo and Nudge both end in SendRect, which
 * writes to the camera and redraws. Apart from a drag's start, the rectangle is not kept here but
 * read from the camera whenever it is needed.
 */
#include "pages/rect_property_page.h"

#include "pages/page_cursors.h"
#include "pages/property_subclass.h"
#include "pages/rect_math.h"
#include "pages/roi_drawing.h"
#include "platform/dialog_controls.h"
#include "platform/window_drawing.h"
#include "platform/window_input.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"

using namespace pages;

namespace {

using AreaSubclass = PropertySubclass<CRectPropertyPage>;

// One step in camera pixels with the signs of the screen, where y grows downward; NudgeRoi
// reverses them under a flip.
struct Step {
  int dx;
  int dy;
};

// How far an arrow key moves the rectangle, as the user sees it; none for other keys.
std::optional<Step> ArrowStep(WPARAM key) {
  if (key == VK_LEFT) return Step{-1, 0};
  if (key == VK_RIGHT) return Step{1, 0};
  if (key == VK_UP) return Step{0, -1};
  if (key == VK_DOWN) return Step{0, 1};
  return std::nullopt;
}

}  // namespace

CRectPropertyPage::CRectPropertyPage(IUnknown* outer)
    : CCameraPropertyPage(kRoiPage, outer), moveCursor_(LoadMoveCursor()) {}

CRectPropertyPage::~CRectPropertyPage() {
  // Without a dialog there is no area to restore. With one, the area would go on sending its
  // messages to a destroyed page.
  if (DialogWindow() == nullptr) return;
  const HWND area = platform::DialogItem(DialogWindow(), IDC_ROI_AREA);
  if (area != nullptr) AreaSubclass::Remove(area, *this, areaProcedure_);
}

INT_PTR CRectPropertyPage::OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnDialogCreated(dialog);
    // The focus was given to the area; the dialog manager is to leave it there.
    return FALSE;
  }
  return CCameraPropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
}

void CRectPropertyPage::OnDialogCreated(HWND dialog) {
  int width = 0;
  int height = 0;
  if (Camera() == nullptr || FAILED(Camera()->GetSize(&width, &height)) || width < 0 ||
      height < 0) {
    // A failed call may have left anything in these, so the layout is then computed for a frame of
    // 0 by 0.
    width = height = 0;
  }
  const HWND area = platform::DialogItem(dialog, IDC_ROI_AREA);
  const platform::WindowRect client = platform::ClientRect(area);
  layout_ = LayoutRoiArea(width, height, RectWidth(client), RectHeight(client));
  drag_ = RoiDrag{};
  areaProcedure_ = AreaSubclass::Install(area, *this);
  // A static hears the mouse only with it.
  platform::AddWindowStyle(area, platform::kStaticNotify);
  // Taking the focus can bring WM_SETFOCUS at once, which calls areaProcedure_ and draws from
  // layout_, so both have to be set by now.
  platform::FocusWindow(area);
}

std::optional<platform::WindowRect> CRectPropertyPage::CameraRect() const {
  RECT rect{};
  if (Camera() == nullptr || FAILED(Camera()->GetMeasureRect(&rect))) return std::nullopt;
  return platform::WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

platform::WindowRect CRectPropertyPage::ControlRect() const {
  const std::optional<platform::WindowRect> camera = CameraRect();
  return camera ? CameraToControl(layout_, *camera, Flips()) : platform::WindowRect{};
}

RoiFlips CRectPropertyPage::Flips() const {
  RoiFlips flips;
  if (Camera() == nullptr) return flips;
  int flip = 0;
  // A flip that cannot be read counts as off, for the drawing and the gestures alike.
  flips.horizontal = SUCCEEDED(Camera()->GetHFlip(&flip)) && flip != 0;
  flip = 0;
  flips.vertical = SUCCEEDED(Camera()->GetVFlip(&flip)) && flip != 0;
  return flips;
}

void CRectPropertyPage::SendRect(const platform::WindowRect& rect, HWND area) const {
  if (Camera() == nullptr) return;
  const RECT sent{rect.left, rect.top, rect.right, rect.bottom};
  Camera()->SetMeasureRect(&sent);
  // Draw asks the camera for its rectangle again, so the area shows what the camera now reports,
  // even when it did not take this one.
  Draw(area);
}

void CRectPropertyPage::Draw(HWND area) const {
  platform::WindowSurface surface(area);
  DrawRoiArea(surface, ComputeRoiDrawing(layout_, ControlRect(), platform::HasKeyboardFocus(area)));
}

LRESULT CRectPropertyPage::HandleMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = platform::MouseX(lParam);
  const int y = platform::MouseY(lParam);
  switch (message) {
    case WM_PAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The control paints its frame first; the picture goes over it.
      const LRESULT answer =
          platform::CallWindowProcedure(areaProcedure_, area, message, wParam, lParam);
      Draw(area);
      return answer;
    }
    case WM_SETCURSOR:
      SetCursorOver(area);
      return TRUE;
    case WM_GETDLGCODE:
      // Else the dialog manager would move the focus with the arrow keys.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      // Keys other than the arrows go on to the area's previous procedure.
      if (Nudge(area, wParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
      PressArea(area, x, y);
      return 0;
    case WM_MOUSEMOVE:
      // The capture marks a drag in progress, since PressArea takes it only after filling drag_;
      // plain moves change nothing.
      if (platform::HasMouseCapture(area)) DragTo(area, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (platform::HasMouseCapture(area)) {
        // The release point is applied too, so the rectangle ends where the button was let go even
        // if no move message came for that point.
        DragTo(area, x, y);
        platform::ReleaseMouseCapture();
      }
      return 0;
    default:
      break;
  }
  return platform::CallWindowProcedure(areaProcedure_, area, message, wParam, lParam);
}

void CRectPropertyPage::SetCursorOver(HWND area) const {
  int x = 0;
  int y = 0;
  const RoiZone zone = platform::MousePosition(area, x, y)
                           ? HitRoiZone(layout_, ControlRect(), x, y)
                           : RoiZone::kNone;
  ShowPageCursor(RoiCursor(zone), moveCursor_);
}

void CRectPropertyPage::PressArea(HWND area, int x, int y) {
  const RoiZone zone = HitRoiZone(layout_, ControlRect(), x, y);
  const std::optional<platform::WindowRect> start =
      zone != RoiZone::kNone ? CameraRect() : std::nullopt;
  // A press outside the zones, or one for which the camera gives no rectangle, starts no drag but
  // still gives the area the focus.
  if (start) {
    drag_ = RoiDrag{zone, x, y, *start};
    platform::CaptureMouse(area);
  }
  platform::FocusWindow(area);
}

// The offset is measured from the drag's start and not from the last move, so truncation to camera
// pixels does not add up. At a scale of 0.5, a drag within the picture from x 100 to x 103 gives 3
// / 0.5 = 6 camera pixels, however many moves lay between.
void CRectPropertyPage::DragTo(HWND area, int x, int y) const {
  if (const std::optional<platform::WindowRect> rect = DragRoi(layout_, drag_, x, y, Flips())) {
    SendRect(*rect, area);
  }
}

bool CRectPropertyPage::Nudge(HWND area, WPARAM key) const {
  const std::optional<Step> step = ArrowStep(key);
  if (!step) return false;
  const std::optional<platform::WindowRect> rect = CameraRect();
  // The arrow key still counts as handled, so it is not passed on.
  if (!rect) return true;
  // At the border the rectangle stays put: in a frame 640 wide without flips, 539 to 639 moved
  // right becomes 540 to 640, which NudgeRoi sets back to 539 to 639.
  if (const auto moved = NudgeRoi(layout_, *rect, step->dx, step->dy, Flips())) {
    SendRect(*moved, area);
  }
  return true;
}
