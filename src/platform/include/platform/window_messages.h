#pragma once
// Messages to windows. A sent message runs the receiver's procedure at once and returns its answer;
// a posted one waits in the queue of the thread that made the window until that thread's message
// loop delivers it (on the host, platform::PumpHeadlessMessages). A window destroyed before then
// never sees it.
//
// Threads: IsLiveWindow and PostWindowMessage from any thread; the others only on the thread that
// made the window.

#include "platform/window_types.h"

namespace platform {

// Whether the handle names a window that exists (a destroyed window's handle names none).
bool IsLiveWindow(HWND window);

// Queues the message for window; false when the window does not exist or the queue is full, and
// then nothing was queued.
bool PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs window's procedure with the message and returns its answer; 0 for a window that does not
// exist.
LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the oldest message with this number posted to window out of the queue, undelivered; false
// when there is none.
bool TakePostedMessage(HWND window, UINT message, MSG& out);

}  // namespace platform
