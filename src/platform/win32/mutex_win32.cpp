#include <windows.h>

#include <new>

#include "platform/mutex.h"

namespace platform {
namespace {

// A critical section may be entered again by its owner, so it serves both kinds of lock.
static_assert(sizeof(CRITICAL_SECTION) <= kNativeMutexBytes && alignof(CRITICAL_SECTION) <= 16,
              "the critical section must fit its room in Mutex and RecursiveMutex");

CRITICAL_SECTION* Native(unsigned char* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

}  // namespace

Mutex::Mutex() { InitializeCriticalSection(new (native_) CRITICAL_SECTION); }
Mutex::~Mutex() { DeleteCriticalSection(Native(native_)); }
void Mutex::Lock() { EnterCriticalSection(Native(native_)); }
void Mutex::Unlock() { LeaveCriticalSection(Native(native_)); }

RecursiveMutex::RecursiveMutex() { InitializeCriticalSection(new (native_) CRITICAL_SECTION); }
RecursiveMutex::~RecursiveMutex() { DeleteCriticalSection(Native(native_)); }
void RecursiveMutex::Lock() { EnterCriticalSection(Native(native_)); }
void RecursiveMutex::Unlock() { LeaveCriticalSection(Native(native_)); }

}  // namespace platform
