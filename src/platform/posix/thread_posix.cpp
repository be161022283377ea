#include <pthread.h>

#include <new>
#include <utility>

#include "platform/thread.h"

namespace platform {
namespace {
void* RunBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return nullptr;
}
}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (native_ != nullptr) return false;
  body_ = std::move(body);
  auto* handle = new (std::nothrow) pthread_t;
  if (handle == nullptr) return false;
  if (pthread_create(handle, nullptr, RunBody, &body_) != 0) {
    delete handle;
    return false;
  }
  native_ = handle;
  return true;
}

void Thread::Join() {
  if (native_ == nullptr) return;
  auto* handle = static_cast<pthread_t*>(native_);
  pthread_join(*handle, nullptr);
  delete handle;
  native_ = nullptr;
}

}  // namespace platform
