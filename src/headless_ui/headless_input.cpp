// The user's clicks, slider moves, typing and keys on the headless window layer, turned into the
// messages the window system sends for them.

#include "headless_tree.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "platform/window_styles.h"
#include "platform/window_system.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

bool IsAutoRadio(const headless::Window& window) {
  return headless::IsClass(window, L"Button") &&
         (window.info.style & kButtonTypeMask) == kButtonAutoRadio;
}

// Checks the radio button and clears the others of its group: the siblings from the nearest one
// at or before it that starts a group (WS_GROUP) up to the next one that starts another.
void CheckInGroup(Tree& tree, uintptr_t button) {
  const headless::Window* parent = Find(tree, Handle(tree.windows.at(button).parent));
  if (parent == nullptr) {
    tree.windows.at(button).checkState = BST_CHECKED;
    return;
  }
  const auto& siblings = parent->children;
  size_t at = 0;
  while (siblings[at] != button) ++at;
  size_t first = at;
  while (first > 0 && (tree.windows.at(siblings[first]).info.style & kStyleGroup) == 0) --first;
  for (size_t i = first; i < siblings.size(); ++i) {
    headless::Window& sibling = tree.windows.at(siblings[i]);
    if (i > first && (sibling.info.style & kStyleGroup) != 0) break;
    if (IsAutoRadio(sibling)) sibling.checkState = siblings[i] == button ? BST_CHECKED : 0;
  }
}

// The window's parent, or null for a window that is gone; what is learnt about the window while
// the lock is held is kept in out.
HWND ParentOf(HWND window, headless::Window& out) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  if (found == nullptr) return nullptr;
  out = *found;
  return Handle(found->parent);
}

// The first push button among the dialog's descendants whose type is the default one.
HWND DefaultButton(HWND dialog) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  std::vector<uintptr_t> descendants;
  headless::CollectDescendants(tree, Key(dialog), descendants);
  for (const uintptr_t key : descendants) {
    const headless::Window& window = tree.windows.at(key);
    if (headless::IsClass(window, L"Button") &&
        (window.info.style & kButtonTypeMask) == kButtonDefaultPush && window.enabled) {
      return Handle(key);
    }
  }
  return nullptr;
}

bool IsArrowKey(WPARAM key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

WPARAM Clicked(int controlId) { return MAKEWPARAM(static_cast<WORD>(controlId), BN_CLICKED); }

}  // namespace

void HeadlessClickButton(WindowHandle button) {
  HWND parent = nullptr;
  int controlId = 0;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::Window* found = Find(tree, button);
    if (found == nullptr || !found->enabled || !headless::IsClass(*found, L"Button")) return;
    switch (found->info.style & kButtonTypeMask) {
      case kButtonAutoCheckBox:
        found->checkState = found->checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
      case kButtonAutoRadio:
        CheckInGroup(tree, Key(button));
        break;
      default:
        break;
    }
    parent = Handle(found->parent);
    controlId = found->info.controlId;
    // The mouse button's press gives the button the keyboard focus.
    tree.focus = Key(button);
  }
  SendWindowMessage(parent, WM_COMMAND, Clicked(controlId), reinterpret_cast<LPARAM>(button));
}

void HeadlessScrollSlider(WindowHandle slider, int position, WORD scrollCode) {
  headless::Window seen;
  const HWND parent = ParentOf(slider, seen);
  if (parent == nullptr) return;
  SetSliderPosition(parent, seen.info.controlId, position, true);
  const int kept = SliderPosition(parent, seen.info.controlId);
  const UINT message = (seen.info.style & kTrackbarVertical) != 0 ? WM_VSCROLL : WM_HSCROLL;
  SendWindowMessage(parent, message, MAKEWPARAM(scrollCode, static_cast<WORD>(kept)),
                    reinterpret_cast<LPARAM>(slider));
}

void HeadlessDialogKey(WindowHandle dialog, WindowHandle target, WPARAM key) {
  MSG pressed{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
  const LRESULT wanted =
      SendWindowMessage(target, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&pressed));
  const bool wantsAll = (wanted & DLGC_WANTALLKEYS) != 0;
  if (!wantsAll && key == VK_RETURN) {
    const HWND button = DefaultButton(dialog);
    const int controlId = button != nullptr ? ControlId(button) : IDOK;
    SendWindowMessage(dialog, WM_COMMAND, Clicked(controlId), reinterpret_cast<LPARAM>(button));
    return;
  }
  if (!wantsAll && IsArrowKey(key) && (wanted & DLGC_WANTARROWS) == 0) return;
  SendWindowMessage(target, WM_KEYDOWN, key, 0);
}

void HeadlessTypeText(WindowHandle edit, const wchar_t* text) {
  headless::Window seen;
  const HWND parent = ParentOf(edit, seen);
  if (parent == nullptr || text == nullptr) return;
  const bool digitsOnly = (seen.info.style & kEditNumber) != 0;
  std::wstring typed;
  for (; *text != L'\0'; ++text) {
    if (seen.textLimit > 0 && typed.size() >= static_cast<size_t>(seen.textLimit)) break;
    if (digitsOnly && (*text < L'0' || *text > L'9')) continue;
    typed.push_back(*text);
  }
  WriteWindowText(edit, typed.c_str());
  SendWindowMessage(parent, WM_COMMAND,
                    MAKEWPARAM(static_cast<WORD>(seen.info.controlId), EN_CHANGE),
                    reinterpret_cast<LPARAM>(edit));
}

void HeadlessClickUpDownArrow(WindowHandle upDown, bool up) {
  headless::Window seen;
  const HWND parent = ParentOf(upDown, seen);
  if (parent == nullptr) return;
  const int controlId = seen.info.controlId;
  // The control steps from the buddy's number when it shows one.
  int position = 0;
  UpDownPosition(parent, controlId, position);
  const bool rising = seen.rangeMaximum >= seen.rangeMinimum;
  const int low = rising ? seen.rangeMinimum : seen.rangeMaximum;
  const int high = rising ? seen.rangeMaximum : seen.rangeMinimum;
  const bool increase = up == rising;
  if (increase && position < high) ++position;
  if (!increase && position > low) --position;
  SetUpDownPosition(parent, controlId, position);
  const auto control = reinterpret_cast<LPARAM>(upDown);
  // Only the low 16 bits of the position fit beside the code.
  SendWindowMessage(parent, WM_VSCROLL,
                    MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(LOWORD(position))), control);
  SendWindowMessage(parent, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), control);
}

void HeadlessReleaseSlider(WindowHandle slider) {
  headless::Window seen;
  const HWND parent = ParentOf(slider, seen);
  if (parent == nullptr) return;
  NMHDR released{slider, static_cast<UINT_PTR>(seen.info.controlId), NM_RELEASEDCAPTURE};
  SendWindowMessage(parent, WM_NOTIFY, static_cast<WPARAM>(seen.info.controlId),
                    reinterpret_cast<LPARAM>(&released));
}

}  // namespace platform
