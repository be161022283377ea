#pragma once
// Where a window is and how large, whether it shows, and its styles.
//
// Threads: only the thread that made the window.

#include "platform/window_types.h"

namespace platform {

// Places the window at rect, in its parent's client coordinates, and repaints it.
void MoveWindowTo(HWND window, const RECT& rect);

// The window's client area, with its top left corner at (0, 0); empty for a window that does not
// exist.
WindowRect ClientRect(HWND window);
// Gives the window a new outer size; it stays where it is.
void ResizeWindow(HWND window, int width, int height);

// SW_SHOW, SW_SHOWNORMAL or SW_HIDE.
void ShowWindowAs(HWND window, int showCommand);
bool IsWindowShown(HWND window);

// The extended style (WS_EX_...); 0 for a window that does not exist.
DWORD WindowExStyle(HWND window);
// Adds style bits (WS_..., or a control's own) to the window's style.
void AddWindowStyle(HWND window, DWORD style);
// The style; 0 for a window that does not exist.
DWORD WindowStyle(HWND window);
// Asks for a new extended style. The window hears WM_STYLECHANGING first and may change what is
// set.
void SetWindowExStyle(HWND window, DWORD exStyle);

}  // namespace platform
