/*
 * Keeps a process-wide count of live objects; relaxed order is enough because the count publishes
 * no other data.
 */
#include "host_runtime/host_object.h"

namespace host_runtime {
namespace {
std::atomic<LONG> g_liveObjects{0};
}  // namespace

LONG LiveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

void CountObject(int change) { g_liveObjects.fetch_add(change, std::memory_order_relaxed); }

}  // namespace host_runtime
