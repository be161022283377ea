/*
 * Runs a std::function on a Win32 thread: Start keeps the body in the object and passes its
 * address to RunBody, and Join waits for the end and closes the handle.
 */
#include <windows.h>

#include <utility>

#include "platform/thread.h"

namespace platform {
namespace {
DWORD WINAPI RunBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return 0;
}
}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (native_ != nullptr) return false;
  body_ = std::move(body);
  // The thread reads body_ in place, so the object must not move before Join.
  native_ = CreateThread(nullptr, 0, RunBody, &body_, 0, nullptr);
  return native_ != nullptr;
}

void Thread::Join() {
  if (native_ == nullptr) return;
  WaitForSingleObject(static_cast<HANDLE>(native_), INFINITE);
  CloseHandle(static_cast<HANDLE>(native_));
  native_ = nullptr;
}

}  // namespace platform
