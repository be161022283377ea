#pragma once
// This process's id, and whether another process still runs: what tells a temporary file that a
// killed writer left behind from one that a live writer still fills.

#include <cstdint>

namespace platform {

uint32_t CurrentProcessId();
// True while the process with that id runs, and whenever that cannot be told (it belongs to
// someone else): only a process known to be gone counts as gone.
bool ProcessRunning(uint32_t id);

}  // namespace platform
