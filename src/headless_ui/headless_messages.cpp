// Messages, window procedures and window properties of the headless window layer.

#include "headless_tree.h"
#include "platform/window_messages.h"
#include "platform/window_subclass.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

// A thread's queue on Windows takes this many posted messages; further posts fail.
constexpr size_t kPostedMessageLimit = 10000;

WNDPROC ProcedureOf(HWND window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  return found != nullptr ? found->procedure : nullptr;
}

bool TakeOldest(headless::PostedMessage& out) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (tree.posted.empty()) return false;
  out = tree.posted.front();
  tree.posted.pop_front();
  return true;
}

// Keys are serial numbers from 1 and the map is ordered by key, so the window created earliest
// comes first and 0 can mean that none is due.
uintptr_t FirstNeedingPaint() {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  for (const auto& [key, window] : tree.windows) {
    if (window.needsPaint) return key;
  }
  return 0;
}

// Looks the window up again, since its procedure may have destroyed it during WM_PAINT. Clearing
// the flag afterwards lets the pump move on even if painting invalidated the window again.
void Validate(uintptr_t window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, Handle(window))) found->needsPaint = false;
}

}  // namespace

bool IsLiveWindow(HWND window) { return IsHeadlessWindow(window); }

bool PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  // The limit counts the messages of all windows together: with 9999 queued one more is taken,
  // with 10000 the post fails.
  if (Find(tree, window) == nullptr || tree.posted.size() >= kPostedMessageLimit) return false;
  tree.posted.push_back({Key(window), message, wParam, lParam});
  return true;
}

// Runs the procedure at once on the calling thread, past the queue, with the lock already released
// by ProcedureOf; a destroyed window answers 0.
LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC procedure = ProcedureOf(window);
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

// Removes only the oldest message that matches both window and number; the others keep their
// order, and out is untouched when nothing matches.
bool TakePostedMessage(HWND window, UINT message, MSG& out) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  for (auto it = tree.posted.begin(); it != tree.posted.end(); ++it) {
    if (it->window == Key(window) && it->message == message) {
      out = MSG{window, it->message, it->wParam, it->lParam, 0, {0, 0}};
      tree.posted.erase(it);
      return true;
    }
  }
  return false;
}

size_t PumpHeadlessMessages() {
  size_t delivered = 0;
  for (;;) {
    headless::PostedMessage next{};
    while (TakeOldest(next)) {
      SendWindowMessage(Handle(next.window), next.message, next.wParam, next.lParam);
      ++delivered;
    }
    // As on Windows, painting waits until nothing else is left to do.
    const uintptr_t invalid = FirstNeedingPaint();
    if (invalid == 0) return delivered;
    // One window is painted per round, then the queue is drained again: with two messages posted
    // and a paint that posts a third, the third is delivered before the next paint and the result
    // is 3.
    SendWindowMessage(Handle(invalid), WM_PAINT, 0, 0);
    // A window that did not paint counts as painted, as the system's default handling makes it.
    Validate(invalid);
  }
}

size_t PendingHeadlessMessages(WindowHandle window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  size_t pending = 0;
  for (const headless::PostedMessage& posted : tree.posted) {
    if (posted.window == Key(window)) ++pending;
  }
  return pending;
}

bool SetWindowProperty(HWND window, const wchar_t* name, void* value) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr || name == nullptr) return false;
  // The name is copied into the key, but the value is kept as a bare pointer: setting it again or
  // destroying the window drops the pointer without freeing what it points at.
  found->properties[name] = value;
  return true;
}

void* GetWindowProperty(HWND window, const wchar_t* name) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  if (found == nullptr || name == nullptr) return nullptr;
  const auto property = found->properties.find(name);
  return property != found->properties.end() ? property->second : nullptr;
}

void* RemoveWindowProperty(HWND window, const wchar_t* name) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr || name == nullptr) return nullptr;
  const auto property = found->properties.find(name);
  if (property == found->properties.end()) return nullptr;
  void* value = property->second;
  found->properties.erase(property);
  return value;
}

// Messages sent from now on reach the new procedure, which can pass those it leaves to the old one
// through CallWindowProcedure with the returned pointer.
WNDPROC ReplaceWindowProcedure(HWND window, WNDPROC procedure) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  headless::Window* found = Find(tree, window);
  if (found == nullptr) return nullptr;
  const WNDPROC previous = found->procedure;
  found->procedure = procedure;
  return previous;
}

// Calls the given procedure rather than the window's current one, so a replacement can hand a
// message on without being called again itself.
LRESULT CallWindowProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace platform
