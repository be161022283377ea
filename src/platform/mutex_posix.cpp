/*
 * Keeps a std::mutex in the Mutex object's own bytes, constructed and destroyed by hand.
 */
#include <mutex>
#include <new>

#include "platform/mutex.h"

namespace platform {
namespace {

static_assert(sizeof(std::mutex) <= kNativeMutexBytes && alignof(std::mutex) <= 16,
              "the lock must fit its room in Mutex");

// The storage is declared as bytes; launder gives a valid pointer to the mutex built there.
std::mutex* Native(unsigned char* storage) {
  return std::launder(reinterpret_cast<std::mutex*>(storage));
}

}  // namespace

Mutex::Mutex() { new (native_) std::mutex; }
Mutex::~Mutex() { Native(native_)->~mutex(); }
void Mutex::Lock() { Native(native_)->lock(); }
void Mutex::Unlock() { Native(native_)->unlock(); }

}  // namespace platform
