#include <mutex>
#include <new>

#include "platform/mutex.h"

namespace platform {
namespace {

static_assert(sizeof(std::mutex) <= kNativeMutexBytes && alignof(std::mutex) <= 16,
              "the lock must fit its room in Mutex");
static_assert(sizeof(std::recursive_mutex) <= kNativeMutexBytes &&
                  alignof(std::recursive_mutex) <= 16,
              "the lock must fit its room in RecursiveMutex");

template <typename Lock>
Lock* Native(unsigned char* storage) {
  return std::launder(reinterpret_cast<Lock*>(storage));
}

}  // namespace

Mutex::Mutex() { new (native_) std::mutex; }
Mutex::~Mutex() { Native<std::mutex>(native_)->~mutex(); }
void Mutex::Lock() { Native<std::mutex>(native_)->lock(); }
void Mutex::Unlock() { Native<std::mutex>(native_)->unlock(); }

RecursiveMutex::RecursiveMutex() { new (native_) std::recursive_mutex; }
RecursiveMutex::~RecursiveMutex() { Native<std::recursive_mutex>(native_)->~recursive_mutex(); }
void RecursiveMutex::Lock() { Native<std::recursive_mutex>(native_)->lock(); }
void RecursiveMutex::Unlock() { Native<std::recursive_mutex>(native_)->unlock(); }

}  // namespace platform
