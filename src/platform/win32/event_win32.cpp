#include <windows.h>

#include "event_native.h"

namespace platform::detail {

void* CreateNativeEvent(bool manualReset, bool initiallySet) {
  return CreateEventW(nullptr, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, nullptr);
}

void DestroyNativeEvent(void* native) { CloseHandle(static_cast<HANDLE>(native)); }

void SetNativeEvent(void* native) { SetEvent(static_cast<HANDLE>(native)); }

void ResetNativeEvent(void* native) { ResetEvent(static_cast<HANDLE>(native)); }

int WaitNative(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs) {
  HANDLE handles[MAXIMUM_WAIT_OBJECTS] = {};
  if (count > MAXIMUM_WAIT_OBJECTS) return kWaitFailed;
  for (size_t i = 0; i < count; ++i) handles[i] = static_cast<HANDLE>(events[i]->NativeHandle());
  const DWORD result =
      WaitForMultipleObjects(static_cast<DWORD>(count), handles, waitAll ? TRUE : FALSE, timeoutMs);
  if (result == WAIT_TIMEOUT) return kWaitTimeout;
  if (result < WAIT_OBJECT_0 + count) return static_cast<int>(result - WAIT_OBJECT_0);
  return kWaitFailed;
}

}  // namespace platform::detail
