#pragma once
// The few window-system services that translating texts needs: reading and setting a window's
// text, visiting a window's descendants, message boxes and the user's interface language. On
// Windows these are the system's own windows; on the host a headless window tree stands in
// (headless_ui/headless_windows.h).

#include <cstddef>
#include <cstdint>

namespace platform {

// A window of the window system (an HWND on Windows); null is no window.
using WindowHandle = struct WindowObject*;

// A rectangle in pixels; right and bottom are exclusive, as in the window system's rectangles.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
inline bool operator==(const WindowRect& a, const WindowRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Message box styles, with the window system's values; combine one button set with one icon.
constexpr uint32_t kMessageBoxOk = 0x0000;
constexpr uint32_t kMessageBoxIconInformation = 0x0040;
// The answer of a message box closed with its OK button.
constexpr int kMessageBoxAnswerOk = 1;

// Copies at most capacity - 1 characters of the window's text into buffer, always terminated
// (capacity > 0), and returns the number copied; 0 for an empty text or an invalid window.
size_t ReadWindowText(WindowHandle window, wchar_t* buffer, size_t capacity);
// Replaces the window's text; false when the window is invalid or the text cannot be set.
bool WriteWindowText(WindowHandle window, const wchar_t* text);

// Calls visit once for every descendant of parent (children, their children and so on, each
// window before its own children, siblings in creation order). A window that visit creates is not
// visited; one that it destroys is not visited after its end. A null parent has no descendants
// (the system would take it for the desktop and visit every top-level window).
using WindowVisitor = void (*)(WindowHandle window, void* context);
void ForEachDescendantWindow(WindowHandle parent, WindowVisitor visit, void* context);

// Shows a modal message box owned by owner (may be null) and returns the answer of the button
// that closed it, or 0 when it could not be shown.
int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t style);

// The language id (primary language in the low 10 bits, sub-language above) of the user's
// interface language.
uint16_t UserInterfaceLanguage();

}  // namespace platform
