/*
 * Checks, posts, sends and takes messages for one window, and turns a null handle away before
 * Win32 can give it another meaning.
 */
#include "platform/window_messages.h"

namespace platform {

bool IsLiveWindow(HWND window) { return window != nullptr && IsWindow(window) != FALSE; }

bool PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window would post to the calling thread's queue instead.
  return window != nullptr && PostMessageW(window, message, wParam, lParam) != FALSE;
}

LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return window != nullptr ? SendMessageW(window, message, wParam, lParam) : 0;
}

// Does not wait. The filter runs from message to message; 0 must not be passed, since a range of 0
// to 0 means no filter.
bool TakePostedMessage(HWND window, UINT message, MSG& out) {
  return window != nullptr &&
         PeekMessageW(&out, window, message, message, PM_REMOVE | PM_NOYIELD) != FALSE;
}

}  // namespace platform
