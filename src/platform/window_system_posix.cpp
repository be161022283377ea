/*
 * Imitates a tree of windows in memory, without a display. All functions share the one WindowTree,
 * whose mutex guards the windows, the handle counter and the recorded message boxes. Windows refer
 * to each other by key, as a parent key and a list of child keys, and creating and destroying keep
 * both sides in step. Message boxes are not shown but recorded until TakeShownMessageBoxes
 * collects them. Visitors run with the mutex free, so they may call back into these functions.
 */
#include <cwchar>
#include <map>
#include <mutex>

#include "platform/headless_windows.h"

namespace platform {

namespace {

struct HeadlessWindow {
  // 0 for a window without a parent.
  uintptr_t parent;
  HeadlessWindowInfo info;
  std::wstring text;
  std::vector<uintptr_t> children;  // in creation order
};

// Handles are serial numbers, never reused, so a stale handle finds nothing.
struct WindowTree {
  // Not recursive: a function that holds it must not call another one that locks it.
  std::mutex lock;
  std::map<uintptr_t, HeadlessWindow> windows;
  uintptr_t lastHandle = 0;
  std::vector<ShownMessageBox> shownBoxes;
};

WindowTree& Tree() {
  static WindowTree tree;
  return tree;
}

uintptr_t Key(WindowHandle window) { return reinterpret_cast<uintptr_t>(window); }
WindowHandle Handle(uintptr_t key) { return reinterpret_cast<WindowHandle>(key); }

// The caller must hold tree.lock. The pointer stays good until that window is erased, since a map
// does not move its entries.
HeadlessWindow* Find(WindowTree& tree, WindowHandle window) {
  const auto found = tree.windows.find(Key(window));
  return found == tree.windows.end() ? nullptr : &found->second;
}

// Goes depth first, each window before its own children: if A has children B and C, and B has
// child D, the order is B, D, C. The parent itself is not included, and the caller must hold the
// lock.
void CollectDescendants(const WindowTree& tree, uintptr_t parent, std::vector<uintptr_t>& out) {
  const auto found = tree.windows.find(parent);
  if (found == tree.windows.end()) return;
  for (const uintptr_t child : found->second.children) {
    out.push_back(child);
    CollectDescendants(tree, child, out);
  }
}

}  // namespace

WindowHandle CreateHeadlessWindow(WindowHandle parent, const HeadlessWindowInfo& info,
                                  const wchar_t* text) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  HeadlessWindow* parentWindow = nullptr;
  if (parent != nullptr) {
    parentWindow = Find(tree, parent);
    // An unknown parent is refused before a handle is used up.
    if (parentWindow == nullptr) return nullptr;
  }
  // Counting starts at 1, so no window gets the null handle.
  const uintptr_t key = ++tree.lastHandle;
  tree.windows[key] = {Key(parent), info, text ? text : L"", {}};
  // Inserting into the map has left parentWindow valid.
  if (parentWindow != nullptr) parentWindow->children.push_back(key);
  return Handle(key);
}

WindowHandle CreateHeadlessWindow(WindowHandle parent, const wchar_t* className, int controlId,
                                  const wchar_t* text) {
  HeadlessWindowInfo info;
  info.className = className ? className : L"";
  info.controlId = controlId;
  return CreateHeadlessWindow(parent, info, text);
}

bool GetHeadlessWindowInfo(WindowHandle window, HeadlessWindowInfo& out) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const HeadlessWindow* found = Find(tree, window);
  if (found == nullptr) return false;
  out = found->info;
  return true;
}

std::vector<WindowHandle> HeadlessChildren(WindowHandle parent) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  std::vector<WindowHandle> children;
  if (const HeadlessWindow* found = Find(tree, parent)) {
    for (const uintptr_t child : found->children) children.push_back(Handle(child));
  }
  return children;
}

void DestroyHeadlessWindow(WindowHandle window) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  HeadlessWindow* target = Find(tree, window);
  if (target == nullptr) return;
  // Only the parent's list needs mending, as all the descendants go too. A window without a parent
  // has key 0, which finds nothing.
  if (HeadlessWindow* parent = Find(tree, Handle(target->parent))) {
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (*it == Key(window)) {
        siblings.erase(it);
        break;
      }
    }
  }
  // The keys are collected before anything is erased, because the walk needs the entries to reach
  // the children.
  std::vector<uintptr_t> doomed{Key(window)};
  CollectDescendants(tree, Key(window), doomed);
  for (const uintptr_t key : doomed) tree.windows.erase(key);
}

WindowHandle FindHeadlessChild(WindowHandle parent, int controlId) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const HeadlessWindow* parentWindow = Find(tree, parent);
  if (parentWindow == nullptr) return nullptr;
  for (const uintptr_t child : parentWindow->children) {
    // Looks at direct children only, and the earliest created one wins if several share the id.
    // The at() finds its entry, since destroying a window also removes it from its parent's list.
    if (tree.windows.at(child).info.controlId == controlId) return Handle(child);
  }
  return nullptr;
}

bool IsHeadlessWindow(WindowHandle window) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return Find(tree, window) != nullptr;
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  std::vector<ShownMessageBox> shown;
  // The swap leaves the record empty, so each box is handed out once.
  shown.swap(tree.shownBoxes);
  return shown;
}

size_t ReadWindowText(WindowHandle window, wchar_t* buffer, size_t capacity) {
  if (capacity == 0) return 0;
  buffer[0] = L'\0';
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const HeadlessWindow* found = Find(tree, window);
  if (found == nullptr) return 0;
  // Leaves room for the terminator: a text of 5 characters and a capacity of 4 give 3 characters
  // and the null.
  const size_t length = found->text.size() < capacity ? found->text.size() : capacity - 1;
  wmemcpy(buffer, found->text.data(), length);
  buffer[length] = L'\0';
  return length;
}

bool WriteWindowText(WindowHandle window, const wchar_t* text) {
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  HeadlessWindow* found = Find(tree, window);
  if (found == nullptr) return false;
  found->text = text ? text : L"";
  return true;
}

void ForEachDescendantWindow(WindowHandle parent, WindowVisitor visit, void* context) {
  std::vector<uintptr_t> snapshot;
  {
    WindowTree& tree = Tree();
    std::lock_guard<std::mutex> hold(tree.lock);
    // The null parent has key 0, which no window has, so nothing is visited.
    CollectDescendants(tree, Key(parent), snapshot);
  }
  for (const uintptr_t key : snapshot) {
    // An earlier visit may have destroyed this window, so it is looked up again. Windows created
    // during the visits are not in the snapshot and are passed over.
    if (IsHeadlessWindow(Handle(key))) visit(Handle(key), context);
  }
}

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                   uint32_t style) {
  // Must come before the lock below, because IsHeadlessWindow takes the same mutex.
  if (owner != nullptr && !IsHeadlessWindow(owner)) return 0;
  WindowTree& tree = Tree();
  std::lock_guard<std::mutex> hold(tree.lock);
  tree.shownBoxes.push_back({owner, text ? text : L"", caption ? caption : L"", style});
  // Answers at once, as nobody is there to press a button.
  return kMessageBoxAnswerOk;
}

}  // namespace platform
