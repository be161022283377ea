// The state of the headless window layer's controls (check states, slider and up-down positions
// and ranges, enabled state, focus) and of its windows' placement, visibility and style.

#include <algorithm>
#include <cwchar>
#include <string>

#include "headless_tree.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

// Runs change on the record of the dialog's control with the id, under the lock; nothing when there
// is no such control.
template <typename Change>
void WithItem(HWND dialog, int controlId, Change change) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* control = Find(tree, FindItem(tree, dialog, controlId))) change(*control);
}

int Clamp(int value, int oneEnd, int otherEnd) {
  return std::clamp(value, std::min(oneEnd, otherEnd), std::max(oneEnd, otherEnd));
}

// The window before control among its siblings: what an up-down control with UDS_AUTOBUDDY
// takes as its buddy.
headless::Window* PreviousSibling(Tree& tree, const headless::Window& control, uintptr_t key) {
  headless::Window* parent = Find(tree, headless::Handle(control.parent));
  if (parent == nullptr) return nullptr;
  const auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), key);
  if (at == siblings.begin() || at == siblings.end()) return nullptr;
  return &tree.windows.at(*(at - 1));
}

headless::Window* NumberBuddy(Tree& tree, HWND upDown) {
  headless::Window* control = Find(tree, upDown);
  if (control == nullptr) return nullptr;
  const uint32_t needed = kUpDownAutoBuddy | kUpDownSetBuddyInteger;
  if ((control->info.style & needed) != needed) return nullptr;
  return PreviousSibling(tree, *control, Key(upDown));
}

}  // namespace

HWND DialogItem(HWND dialog, int controlId) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return FindItem(tree, dialog, controlId);
}

int ControlId(HWND control) {
  HeadlessWindowInfo info;
  return GetHeadlessWindowInfo(control, info) ? info.controlId : 0;
}

void SetButtonCheck(HWND dialog, int controlId, bool checked) {
  WithItem(dialog, controlId, [&](headless::Window& control) { control.checkState = checked; });
}

bool IsButtonChecked(HWND dialog, int controlId) {
  bool checked = false;
  WithItem(dialog, controlId,
           [&](headless::Window& control) { checked = control.checkState == BST_CHECKED; });
  return checked;
}

void SetSliderRange(HWND dialog, int controlId, int minimum, int maximum, bool /*redraw*/) {
  WithItem(dialog, controlId, [&](headless::Window& control) {
    control.rangeMinimum = minimum;
    control.rangeMaximum = maximum;
    control.position = Clamp(control.position, minimum, maximum);
  });
}

void GetSliderRange(HWND dialog, int controlId, int& minimum, int& maximum) {
  minimum = maximum = 0;
  WithItem(dialog, controlId, [&](headless::Window& control) {
    minimum = control.rangeMinimum;
    maximum = control.rangeMaximum;
  });
}

void SetSliderPosition(HWND dialog, int controlId, int position, bool /*redraw*/) {
  WithItem(dialog, controlId, [&](headless::Window& control) {
    control.position = Clamp(position, control.rangeMinimum, control.rangeMaximum);
  });
}

int SliderPosition(HWND dialog, int controlId) {
  int position = 0;
  WithItem(dialog, controlId, [&](headless::Window& control) { position = control.position; });
  return position;
}

void SetUpDownRange(HWND dialog, int controlId, int minimum, int maximum) {
  WithItem(dialog, controlId, [&](headless::Window& control) {
    control.rangeMinimum = minimum;
    control.rangeMaximum = maximum;
  });
}

void SetUpDownPosition(HWND dialog, int controlId, int position) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const HWND upDown = FindItem(tree, dialog, controlId);
  headless::Window* control = Find(tree, upDown);
  if (control == nullptr) return;
  control->position = Clamp(position, control->rangeMinimum, control->rangeMaximum);
  if (headless::Window* buddy = NumberBuddy(tree, upDown)) {
    buddy->text = std::to_wstring(control->position);
  }
}

bool UpDownPosition(HWND dialog, int controlId, int& position) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const HWND upDown = FindItem(tree, dialog, controlId);
  headless::Window* control = Find(tree, upDown);
  position = 0;
  if (control == nullptr) return false;
  position = control->position;
  const headless::Window* buddy = NumberBuddy(tree, upDown);
  if (buddy == nullptr) return true;
  // As the system's control does: the buddy's number becomes the position, if it is one.
  const wchar_t* text = buddy->text.c_str();
  wchar_t* end = nullptr;
  const long number = std::wcstol(text, &end, 10);
  if (end == text || *end != L'\0') return false;
  const int kept = Clamp(static_cast<int>(std::clamp<long>(number, INT32_MIN, INT32_MAX)),
                         control->rangeMinimum, control->rangeMaximum);
  control->position = position = kept;
  return kept == number;
}

void LimitControlText(HWND dialog, int controlId, int characters) {
  WithItem(dialog, controlId, [&](headless::Window& control) { control.textLimit = characters; });
}

void EnableControl(HWND dialog, int controlId, bool enabled) {
  WithItem(dialog, controlId, [&](headless::Window& control) { control.enabled = enabled; });
}

bool IsControlEnabled(HWND dialog, int controlId) {
  bool enabled = false;
  WithItem(dialog, controlId, [&](headless::Window& control) { enabled = control.enabled; });
  return enabled;
}

void FocusControl(HWND dialog, int controlId) {
  headless::MoveFocus(DialogItem(dialog, controlId));
}

HWND FocusedWindow() {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return headless::Handle(tree.focus);
}

void MoveWindowTo(HWND window, const RECT& rect) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) {
    found->info.rect = {rect.left, rect.top, rect.right, rect.bottom};
  }
}

WindowRect ClientRect(HWND window) {
  HeadlessWindowInfo info;
  if (!GetHeadlessWindowInfo(window, info)) return {};
  return {0, 0, info.rect.right - info.rect.left, info.rect.bottom - info.rect.top};
}

// Headless windows have no borders: the outer size is the client area's.
void ResizeWindow(HWND window, int width, int height) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) {
    found->info.rect.right = found->info.rect.left + width;
    found->info.rect.bottom = found->info.rect.top + height;
  }
}

void ShowWindowAs(HWND window, int showCommand) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr) return;
  found->visible = showCommand != SW_HIDE;
  if (!found->visible) return;
  // What comes into view is painted, the window and all within it.
  std::vector<uintptr_t> shown{Key(window)};
  headless::CollectDescendants(tree, Key(window), shown);
  for (const uintptr_t key : shown) tree.windows.at(key).needsPaint = true;
}

bool IsWindowShown(HWND window) {
  // As on Windows: shown only when every window up to the top is.
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  if (found == nullptr) return false;
  for (; found != nullptr; found = Find(tree, headless::Handle(found->parent))) {
    if (!found->visible) return false;
  }
  return true;
}

DWORD WindowExStyle(HWND window) {
  HeadlessWindowInfo info;
  return GetHeadlessWindowInfo(window, info) ? info.exStyle : 0;
}

void AddWindowStyle(HWND window, DWORD style) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) found->info.style |= style;
}

DWORD WindowStyle(HWND window) {
  HeadlessWindowInfo info;
  return GetHeadlessWindowInfo(window, info) ? info.style : 0;
}

void SetWindowExStyle(HWND window, DWORD exStyle) {
  STYLESTRUCT change{WindowExStyle(window), exStyle};
  if (!IsLiveWindow(window)) return;
  SendWindowMessage(window, WM_STYLECHANGING, static_cast<WPARAM>(GWL_EXSTYLE),
                    reinterpret_cast<LPARAM>(&change));
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) found->info.exStyle = change.styleNew;
}

}  // namespace platform
