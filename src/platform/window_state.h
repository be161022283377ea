#pragma once
// Where a window is, whether it shows, and its extended style.
//
// Threads: only the thread that made the window.

#include "platform/window_types.h"

namespace platform {

// Places the window at rect, in its parent's client coordinates, and repaints it.
void MoveWindowTo(HWND window, const RECT& rect);

// SW_SHOW, SW_SHOWNORMAL or SW_HIDE.
void ShowWindowAs(HWND window, int showCommand);
bool IsWindowShown(HWND window);

// The extended style (WS_EX_...); 0 for a window that does not exist.
DWORD WindowExStyle(HWND window);
// Asks for a new extended style. The window hears WM_STYLECHANGING first and may change what is
// set.
void SetWindowExStyle(HWND window, DWORD exStyle);

}  // namespace platform
