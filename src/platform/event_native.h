#pragma once
// The operating-system side of events and their waits, used by event.cpp; not for use elsewhere.

#include <cstddef>
#include <cstdint>

#include "platform/event.h"

namespace platform::detail {

// More than any caller needs, and within what the operating system waits on at once.
constexpr size_t kMaxWaitCount = 64;

void* CreateNativeEvent(bool manualReset, bool initiallySet);
void DestroyNativeEvent(void* native);
void SetNativeEvent(void* native);
void ResetNativeEvent(void* native);
// Real-time wait of at most timeoutMs (kInfinite for none); returns an index, kWaitTimeout or
// kWaitFailed.
int WaitNative(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs);

}  // namespace platform::detail
