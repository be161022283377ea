#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process.h"

namespace platform {

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

bool ProcessRunning(uint32_t id) {
  // Signal 0 only asks whether the process could be sent one: ESRCH says there is none.
  const auto pid = static_cast<pid_t>(id);
  return pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace platform
