/*
 * Holds the single tree of window records and the lookups, walks and starting procedures that the
 * layer's operations build on. Find, FindItem, CollectDescendants and ClientToScreen take no lock
 * and rely on the caller holding it. The procedures are the reverse: they must be called with the
 * lock free, because those that need a record take it themselves, and the mutex is not recursive.
 */
#include "headless_tree.h"

#include "platform/window_styles.h"

namespace platform {
namespace headless {

namespace {

LRESULT EditProcedure(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_GETDLGCODE ? DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS : 0;
}

LRESULT ButtonProcedure(HWND button, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) RecordPainting(button, HeadlessPainting::Kind::System);
  if (message != WM_GETDLGCODE) return 0;
  HeadlessWindowInfo info;
  if (!GetHeadlessWindowInfo(button, info)) return 0;
  // Only push buttons report whether they are the default; other button types answer plain
  // DLGC_BUTTON.
  switch (info.style & kButtonTypeMask) {
    case kButtonDefaultPush:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case kButtonPush:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    default:
      return DLGC_BUTTON;
  }
}

LRESULT NoProcedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace

Tree& TheTree() {
  static Tree tree;
  return tree;
}

// A null handle finds nothing, as keys start at 1. The pointer stays valid while other windows are
// added, but not past the destruction of its own.
Window* Find(Tree& tree, HWND window) {
  const auto found = tree.windows.find(Key(window));
  return found == tree.windows.end() ? nullptr : &found->second;
}

HWND FindItem(Tree& tree, HWND dialog, int controlId) {
  const Window* parent = Find(tree, dialog);
  if (parent == nullptr) return nullptr;
  for (const uintptr_t child : parent->children) {
    if (tree.windows.at(child).info.controlId == controlId) return Handle(child);
  }
  return nullptr;
}

// Appends without clearing out, so a caller can seed it with the parent. For A with children B and
// C, and D under B, it adds B, D, C.
void CollectDescendants(const Tree& tree, uintptr_t parent, std::vector<uintptr_t>& out) {
  const auto found = tree.windows.find(parent);
  if (found == tree.windows.end()) return;
  for (const uintptr_t child : found->second.children) {
    out.push_back(child);
    CollectDescendants(tree, child, out);
  }
}

WNDPROC DefaultProcedure(const std::wstring& className) {
  if (className == L"Edit") return EditProcedure;
  if (className == L"Button") return ButtonProcedure;
  return NoProcedure;
}

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogMessageHandler* handler = nullptr;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (const Window* found = Find(tree, dialog)) handler = found->dialogHandler;
  }
  return handler != nullptr ? handler->HandleDialogMessage(dialog, message, wParam, lParam) : 0;
}

// Adds the offset of the window and each ancestor until parent key 0 finds no record: x 5 in a
// child at 10 within a dialog at 100 becomes 115.
DrawingPoint ClientToScreen(Tree& tree, uintptr_t window, DrawingPoint point) {
  for (const Window* at = Find(tree, Handle(window)); at != nullptr;
       at = Find(tree, Handle(at->parent))) {
    point.x += at->info.rect.left;
    point.y += at->info.rect.top;
  }
  return point;
}

bool IsClass(const Window& window, const wchar_t* className) {
  return window.info.className == className;
}

void RecordPainting(HWND window, HeadlessPainting::Kind kind) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (Window* found = Find(tree, window)) found->painting = {kind, found->text};
}

}  // namespace headless
}  // namespace platform
