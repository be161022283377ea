/*
 * Stores named values on a window and swaps its procedure, so that a replacement can pass messages
 * on to the earlier one.
 */
#include "platform/window_subclass.h"

namespace platform {

bool SetWindowProperty(HWND window, const wchar_t* name, void* value) {
  return SetPropW(window, name, value) != FALSE;
}

void* GetWindowProperty(HWND window, const wchar_t* name) { return GetPropW(window, name); }

void* RemoveWindowProperty(HWND window, const wchar_t* name) { return RemovePropW(window, name); }

WNDPROC ReplaceWindowProcedure(HWND window, WNDPROC procedure) {
  if (!IsWindow(window)) return nullptr;
  // Returns the earlier procedure. Call it only through CallWindowProcedure, since Win32 may
  // return a special handle instead of a function address.
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

LRESULT CallWindowProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  return CallWindowProcW(procedure, window, message, wParam, lParam);
}

}  // namespace platform
