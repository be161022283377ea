/*
 * Forwards locking to a critical section, which its owning thread may enter again; each entry
 * needs its own leave.
 */
#include <windows.h>

#include "platform/mutex.h"

namespace platform {

Mutex::Mutex() : native_(new CRITICAL_SECTION) {
  InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(native_));
}

Mutex::~Mutex() {
  // No thread may still hold the lock here.
  DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(native_));
  delete static_cast<CRITICAL_SECTION*>(native_);
}

void Mutex::Lock() { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(native_)); }
void Mutex::Unlock() { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(native_)); }

}  // namespace platform
