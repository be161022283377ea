#pragma once
// Host declarations of the window system's user-interface types and values: window handles,
// message parameters and results, window procedures, MSG, and the messages and codes of
// window_values.inc, with the names, layouts and values of the Windows headers. A window handle is
// the platform's own opaque handle (platform::WindowHandle of platform/window_system.h), named here
// without including it, so that the window layer takes the one for the other as Windows code does;
// the headless window layer (headless_ui/headless_windows.h) makes the windows it stands for.

#include "host_sdk/com_host.h"

namespace platform {
struct WindowObject;
}  // namespace platform

using HWND = platform::WindowObject*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LCID = DWORD;
using LANGID = WORD;

// A mouse cursor: a record of the headless layer's (platform/window_cursor.h, made by headless_ui).
using HCURSOR = struct HeadlessCursor*;

#define CALLBACK
using WNDPROC = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define RQ_WINDOW_VALUE(type, name, value) constexpr type name = static_cast<type>(value);
#include "host_sdk/window_values.inc"
#undef RQ_WINDOW_VALUE

struct POINT {
  LONG x;
  LONG y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;
using LPCRECT = const RECT*;

// What WM_NOTIFY points at: the control that notifies, its id, and the notification.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// What WM_STYLECHANGING points at: the style before and the one about to be set, which the
// window may change.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

// The halves of message parameters, as the Windows headers' macros split and join them.
constexpr WORD LOWORD(DWORD_PTR value) { return static_cast<WORD>(value & 0xFFFFu); }
constexpr WORD HIWORD(DWORD_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFFu); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LANGID LANGIDFROMLCID(LCID locale) { return static_cast<LANGID>(locale & 0xFFFFu); }
