#pragma once
// What a control needs to get behaviour of its own: a value kept on the window under a name (a
// window property), and the window's procedure replaced by another that passes what it does not
// handle to the one before.
//
// Threads: only the thread that made the window.

#include "platform/window_types.h"

namespace platform {

// Keeps value on window under name (replacing one already there); false when the window does not
// exist.
bool SetWindowProperty(HWND window, const wchar_t* name, void* value);
// The value under name, or null.
void* GetWindowProperty(HWND window, const wchar_t* name);
// Removes the value under name and returns it, or null when there was none.
void* RemoveWindowProperty(HWND window, const wchar_t* name);

// Makes procedure the window's and returns the one it had; null when the window does not exist.
WNDPROC ReplaceWindowProcedure(HWND window, WNDPROC procedure);
// Runs a procedure that ReplaceWindowProcedure returned.
LRESULT CallWindowProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam);

}  // namespace platform
