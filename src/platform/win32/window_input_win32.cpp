/*
 * Reads and sets the mouse capture, mouse position and keyboard focus.
 */
#include "platform/window_input.h"

namespace platform {

void CaptureMouse(HWND window) { SetCapture(window); }

void ReleaseMouseCapture() { ReleaseCapture(); }

// Without the null check, a null window would match whenever GetCapture finds no capture.
bool HasMouseCapture(HWND window) { return window != nullptr && GetCapture() == window; }

bool MousePosition(HWND window, int& x, int& y) {
  POINT point{};
  // On failure x and y keep their values.
  if (!GetCursorPos(&point) || !ScreenToClient(window, &point)) return false;
  x = point.x;
  y = point.y;
  return true;
}

void FocusWindow(HWND window) { SetFocus(window); }

bool HasKeyboardFocus(HWND window) { return window != nullptr && GetFocus() == window; }

}  // namespace platform
