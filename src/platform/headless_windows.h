#pragma once
// The host's stand-in for the window system: a tree of windows that exist only as records
// (class, control id, text, styles, rectangle, parent), created and destroyed by the code that
// drives the pages or by tests (platform/headless_dialog.h builds them from dialog templates), and
// a log of the message boxes that were shown. Handles of destroyed windows stay
// invalid: every operation on them fails as it does on Windows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace platform {

// What a headless window is besides its text and its place in the tree.
struct HeadlessWindowInfo {
  std::wstring className;
  int controlId = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  WindowRect rect;  // client area, in the parent's client coordinates
};

// Creates a window under parent (null for a top-level window); returns null when parent is
// not a live window.
WindowHandle CreateHeadlessWindow(WindowHandle parent, const HeadlessWindowInfo& info,
                                  const wchar_t* text);
// The same, for a window of which only class, control id and text matter.
WindowHandle CreateHeadlessWindow(WindowHandle parent, const wchar_t* className, int controlId,
                                  const wchar_t* text);
// What the window was created with; false for an invalid window.
bool GetHeadlessWindowInfo(WindowHandle window, HeadlessWindowInfo& out);
// The direct children of parent, in creation order; none for an invalid window.
std::vector<WindowHandle> HeadlessChildren(WindowHandle parent);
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
