#pragma once
// The host's stand-in for the window system: a tree of windows that exist only as records
// (class, control id, text, parent), created and destroyed by the code that drives the pages or
// by tests, and a log of the message boxes that were shown. Handles of destroyed windows stay
// invalid: every operation on them fails as it does on Windows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace platform {

// Creates a window under parent (null for a top-level window); returns null when parent is
// not a live window.
WindowHandle CreateHeadlessWindow(WindowHandle parent, const wchar_t* className, int controlId,
                                  const wchar_t* text);
// Destroys the window and all its descendants.
void DestroyHeadlessWindow(WindowHandle window);
// The first direct child of parent with the control id, or null.
WindowHandle FindHeadlessChild(WindowHandle parent, int controlId);
// Whether the handle names a live window.
bool IsHeadlessWindow(WindowHandle window);

struct ShownMessageBox {
  WindowHandle owner;
  std::wstring text;
  std::wstring caption;
  uint32_t style;
};
// The message boxes shown since the last call, oldest first; each was answered with OK.
std::vector<ShownMessageBox> TakeShownMessageBoxes();

}  // namespace platform
