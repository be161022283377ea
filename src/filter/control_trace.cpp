/*
 * Keeps one process-wide hook that receives each noted method name; a scope swaps its hook in and
 * puts the previous one back, so nested scopes must end in reverse order.
 */
#include "filter/control_trace.h"

#include <atomic>

namespace filter {
namespace {

std::atomic<ControlMethodHook> g_hook{nullptr};

}  // namespace

void NoteControlMethod(const char* method) {
  const ControlMethodHook hook = g_hook.load(std::memory_order_acquire);
  if (hook != nullptr) hook(method);
}

ScopedControlMethodHook::ScopedControlMethodHook(ControlMethodHook hook)
    : previous_(g_hook.exchange(hook, std::memory_order_acq_rel)) {}

ScopedControlMethodHook::~ScopedControlMethodHook() {
  g_hook.store(previous_, std::memory_order_release);
}

}  // namespace filter
