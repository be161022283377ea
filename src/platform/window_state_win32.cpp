/*
 * Moves, shows and restyles windows through direct Win32 calls.
 */
#include "platform/window_state.h"

namespace platform {

void MoveWindowTo(HWND window, const RECT& rect) {
  // The edges become a size: top 20 and bottom 50 give a height of 30.
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void ShowWindowAs(HWND window, int showCommand) { ShowWindow(window, showCommand); }

bool IsWindowShown(HWND window) { return IsWindowVisible(window) != FALSE; }

DWORD WindowExStyle(HWND window) {
  // The style bits fit in 32 bits, so the cast loses none.
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

void SetWindowExStyle(HWND window, DWORD exStyle) {
  SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
}

}  // namespace platform
