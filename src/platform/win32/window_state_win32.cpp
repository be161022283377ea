/*
 * Reads and changes a window's place, size, visibility and styles through Win32.
 */
#include "platform/window_state.h"

namespace platform {

void MoveWindowTo(HWND window, const RECT& rect) {
  // MoveWindow wants a size, not edges: left 10 and right 110 give a width of 100.
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

WindowRect ClientRect(HWND window) {
  RECT client{};
  // On failure the result is a value-initialised WindowRect.
  if (!GetClientRect(window, &client)) return {};
  return {client.left, client.top, client.right, client.bottom};
}

void ResizeWindow(HWND window, int width, int height) {
  // The flags make the call ignore the null window and the zero position, so only the size
  // changes.
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowWindowAs(HWND window, int showCommand) { ShowWindow(window, showCommand); }

// Also false when an ancestor is hidden.
bool IsWindowShown(HWND window) { return IsWindowVisible(window) != FALSE; }

DWORD WindowExStyle(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

void AddWindowStyle(HWND window, DWORD style) {
  // Only adds bits; those already set stay.
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(WindowStyle(window) | style));
}

DWORD WindowStyle(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

void SetWindowExStyle(HWND window, DWORD exStyle) {
  SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
}

}  // namespace platform
