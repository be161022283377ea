#pragma once
// The mouse and the keyboard as a control with behaviour of its own meets them: taking all mouse
// input while a button is held (the capture), where the mouse is, the points that mouse messages
// carry, and the keyboard focus.
//
// Threads: only the thread that made the window; capture and focus belong to that thread's input.

#include <cstdint>

#include "platform/window_types.h"

namespace platform {

// Every mouse message goes to window until the capture is released or taken by another window;
// the window losing it hears WM_CAPTURECHANGED.
void CaptureMouse(HWND window);
void ReleaseMouseCapture();
bool HasMouseCapture(HWND window);

// Where the mouse is, in window's client coordinates; false when that cannot be told.
bool MousePosition(HWND window, int& x, int& y);

// The point of a mouse message (its second parameter): signed, since a window that holds the
// capture hears of points left of and above its client area.
inline int MouseX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
inline int MouseY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

// Gives window the keyboard focus (the dialog's FocusControl finds it by id).
void FocusWindow(HWND window);
bool HasKeyboardFocus(HWND window);

}  // namespace platform
