/*
 * Creates, inspects and destroys the window records, and answers the text, enumeration and message
 * box operations from them. Each operation takes the tree's lock for itself, so none may be called
 * while the lock is held. Where outside code has to run, as in destruction and enumeration, the
 * keys are first copied under the lock, the calls are made without it, and the tree is then
 * consulted afresh, because those calls may have changed it.
 */
#include <cwchar>

#include "headless_tree.h"
#include "platform/window_styles.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

WindowHandle CreateHeadlessWindow(WindowHandle parent, const HeadlessWindowInfo& info,
                                  const wchar_t* text) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  // The parent is checked before a serial number is taken, so a failed creation leaves the tree as
  // it was.
  headless::Window* parentWindow = nullptr;
  if (parent != nullptr) {
    parentWindow = Find(tree, parent);
    if (parentWindow == nullptr) return nullptr;
  }
  const uintptr_t key = ++tree.lastHandle;
  // Adding to the map does not move existing records, so parentWindow can still be used below.
  headless::Window& window = tree.windows[key];
  window.parent = Key(parent);
  window.info = info;
  window.text = text ? text : L"";
  window.procedure = headless::DefaultProcedure(info.className);
  window.visible = (info.style & kStyleVisible) != 0;
  if (parentWindow != nullptr) parentWindow->children.push_back(key);
  return Handle(key);
}

WindowHandle CreateHeadlessWindow(WindowHandle parent, const wchar_t* className, int controlId,
                                  const wchar_t* text) {
  HeadlessWindowInfo info;
  info.className = className ? className : L"";
  info.controlId = controlId;
  // This call takes and releases the lock itself, so it has to come before the lock below. If it
  // fails, window is null, Find finds nothing and null is returned.
  const WindowHandle window = CreateHeadlessWindow(parent, info, text);
  // Made for tests that care about nothing but the text: shown, as a template's controls are.
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* made = Find(tree, window)) made->visible = true;
  return window;
}

bool GetHeadlessWindowInfo(WindowHandle window, HeadlessWindowInfo& out) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  if (found == nullptr) return false;
  out = found->info;
  return true;
}

std::vector<WindowHandle> HeadlessChildren(WindowHandle parent) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  std::vector<WindowHandle> children;
  if (const headless::Window* found = Find(tree, parent)) {
    for (const uintptr_t child : found->children) children.push_back(Handle(child));
  }
  return children;
}

void DestroyHeadlessWindow(WindowHandle window) {
  // The window itself goes first and its descendants are appended, which puts parents before
  // children; walking the list backwards gives the opposite order.
  std::vector<uintptr_t> doomed{Key(window)};
  std::vector<WNDPROC> procedures;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    if (Find(tree, window) == nullptr) return;
    headless::CollectDescendants(tree, Key(window), doomed);
    // The procedures are copied here because they are called after the lock is released.
    for (const uintptr_t key : doomed) procedures.push_back(tree.windows.at(key).procedure);
  }
  // As on Windows, each window hears WM_DESTROY, parents before their children, and then
  // WM_NCDESTROY, children before their parents, while all of them still exist.
  for (size_t i = 0; i < doomed.size(); ++i) procedures[i](Handle(doomed[i]), WM_DESTROY, 0, 0);
  for (size_t i = doomed.size(); i-- > 0;) procedures[i](Handle(doomed[i]), WM_NCDESTROY, 0, 0);

  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  // A procedure may already have destroyed this window while handling the messages above; then
  // nothing is left to do.
  headless::Window* target = Find(tree, window);
  if (target == nullptr) return;
  // A top-level window has parent key 0, which finds no record, so there is no list to leave. For
  // a child, the entry must go, since FindItem expects a record for each listed child.
  if (headless::Window* parent = Find(tree, Handle(target->parent))) {
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (*it == Key(window)) {
        siblings.erase(it);
        break;
      }
    }
  }
  // The descendants are collected again because the procedures may have created or destroyed some,
  // and before any record is erased, since the walk reads the children lists.
  doomed.assign({Key(window)});
  headless::CollectDescendants(tree, Key(window), doomed);
  for (const uintptr_t key : doomed) {
    tree.windows.erase(key);
    if (tree.focus == key) tree.focus = 0;
    if (tree.capture == key) tree.capture = 0;
  }
  // Their posted messages go with them.
  auto& posted = tree.posted;
  for (auto it = posted.begin(); it != posted.end();) {
    // Erasing from a deque invalidates its iterators, so the walk goes on from the one that erase
    // returns.
    it = tree.windows.count(it->window) == 0 ? posted.erase(it) : it + 1;
  }
}

WindowHandle FindHeadlessChild(WindowHandle parent, int controlId) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return headless::FindItem(tree, parent, controlId);
}

bool IsHeadlessWindow(WindowHandle window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  return Find(tree, window) != nullptr;
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  std::vector<ShownMessageBox> shown;
  // The swap leaves the log empty, so each box is handed out once.
  shown.swap(tree.shownBoxes);
  return shown;
}

size_t ReadWindowText(WindowHandle window, wchar_t* buffer, size_t capacity) {
  if (capacity == 0) return 0;
  // Set before the lookup, so that a destroyed window leaves an empty string in the buffer rather
  // than its old content.
  buffer[0] = L'\0';
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  if (found == nullptr) return 0;
  // One place is kept for the terminator: with capacity 4, "abc" fits whole and "hello" is cut to
  // "hel"; the result is 3 both times.
  const size_t length = found->text.size() < capacity ? found->text.size() : capacity - 1;
  wmemcpy(buffer, found->text.data(), length);
  buffer[length] = L'\0';
  return length;
}

bool WriteWindowText(WindowHandle window, const wchar_t* text) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr) return false;
  found->text = text ? text : L"";
  return true;
}

void ForEachDescendantWindow(WindowHandle parent, WindowVisitor visit, void* context) {
  std::vector<uintptr_t> snapshot;
  {
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::CollectDescendants(tree, Key(parent), snapshot);
  }
  for (const uintptr_t key : snapshot) {
    // The visitor may destroy windows that are still in the snapshot, so each is checked just
    // before its visit. Windows created during the walk are not visited.
    if (IsHeadlessWindow(Handle(key))) visit(Handle(key), context);
  }
}

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                   uint32_t style) {
  // The check takes the lock itself and so must precede the lock below. A destroyed owner gets 0
  // and nothing is logged, while a null owner is accepted.
  if (owner != nullptr && !IsHeadlessWindow(owner)) return 0;
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  tree.shownBoxes.push_back({owner, text ? text : L"", caption ? caption : L"", style});
  return kMessageBoxAnswerOk;
}

}  // namespace platform
