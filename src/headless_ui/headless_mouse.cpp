// The mouse, its cursors and the keyboard focus on the headless window layer: one mouse on a
// screen of the windows' own coordinates, the capture and focus of the one input the layer has
// (each window losing or gaining them hears of it), and cursors that are records of what was
// loaded.

#include <map>

#include "headless_tree.h"
#include "platform/module_resource.h"
#include "platform/window_cursor.h"
#include "platform/window_input.h"
#include "platform/window_messages.h"

// What a cursor handle points at here: the system cursor's kind, or the module resource's id.
struct HeadlessCursor {
  bool fromModule;
  int id;
};

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

constexpr int kSystemCursors = 4;

// Takes the capture from whichever window holds it and gives it to window (or to none); the window
// losing it hears of it, as on Windows.
void MoveCapture(HWND window) {
  HWND losing = nullptr;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (window != nullptr && Find(tree, window) == nullptr) return;
    if (tree.capture == Key(window)) return;
    losing = Handle(tree.capture);
    tree.capture = Key(window);
  }
  if (losing != nullptr) {
    SendWindowMessage(losing, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
}

LPARAM PointParameter(DrawingPoint point) {
  return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

}  // namespace

void CaptureMouse(HWND window) { MoveCapture(window); }

void ReleaseMouseCapture() { MoveCapture(nullptr); }

bool HasMouseCapture(HWND window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return window != nullptr && tree.capture == Key(window);
}

bool MousePosition(HWND window, int& x, int& y) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (Find(tree, window) == nullptr) return false;
  const DrawingPoint origin = headless::ClientToScreen(tree, Key(window), {0, 0});
  x = tree.mouse.x - origin.x;
  y = tree.mouse.y - origin.y;
  return true;
}

void headless::MoveFocus(HWND window) {
  HWND losing = nullptr;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (Find(tree, window) == nullptr || tree.focus == Key(window)) return;
    losing = Handle(tree.focus);
    tree.focus = Key(window);
  }
  if (losing != nullptr) {
    SendWindowMessage(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  SendWindowMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
}

void FocusWindow(HWND window) { headless::MoveFocus(window); }

bool HasKeyboardFocus(HWND window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return window != nullptr && tree.focus == Key(window);
}

HCURSOR LoadSystemCursor(SystemCursor cursor) {
  static HeadlessCursor cursors[kSystemCursors] = {{false, 0}, {false, 1}, {false, 2}, {false, 3}};
  return &cursors[static_cast<int>(cursor)];
}

HCURSOR LoadModuleCursor(int resourceId) {
  static std::mutex lock;
  static std::map<int, HeadlessCursor> loaded;
  ResourceBytes group{};
  if (!FindModuleResource(kResourceTypeGroupCursor, resourceId, group)) return nullptr;
  std::lock_guard<std::mutex> hold(lock);
  return &loaded.try_emplace(resourceId, HeadlessCursor{true, resourceId}).first->second;
}

void SetMouseCursor(HCURSOR cursor) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  tree.cursor = cursor;
}

HCURSOR HeadlessShownCursor() {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return tree.cursor;
}

void HeadlessPointAt(WindowHandle window, int x, int y) {
  bool captured = false;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (Find(tree, window) == nullptr) return;
    tree.mouse = headless::ClientToScreen(tree, Key(window), {x, y});
    captured = tree.capture != 0;
  }
  // While a window holds the capture, the cursor is its business alone.
  if (!captured) {
    SendWindowMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                      MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE)));
  }
}

void HeadlessMouseMessage(WindowHandle window, UINT message, int x, int y) {
  HWND target = window;
  DrawingPoint point{x, y};
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (Find(tree, window) == nullptr) return;
    tree.mouse = headless::ClientToScreen(tree, Key(window), point);
    if (tree.capture != 0 && Find(tree, Handle(tree.capture)) != nullptr) {
      target = Handle(tree.capture);
      const DrawingPoint origin = headless::ClientToScreen(tree, tree.capture, {0, 0});
      point = {tree.mouse.x - origin.x, tree.mouse.y - origin.y};
    }
  }
  const WPARAM buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  SendWindowMessage(target, message, buttons, PointParameter(point));
}

}  // namespace platform
