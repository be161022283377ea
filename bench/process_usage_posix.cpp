/*
 * Asks the kernel for running totals, so the cost of a stretch of work is the difference between
 * two readings.
 */
#include <sys/resource.h>
#include <time.h>

#include "process_usage.h"

namespace {

rusage ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

}  // namespace

double ProcessKernelCpuSeconds() {
  const timeval kernel = ProcessUsage().ru_stime;
  // A tv_sec of 2 and a tv_usec of 500000 give 2.5.
  return static_cast<double>(kernel.tv_sec) + static_cast<double>(kernel.tv_usec) * 1e-6;
}

uint64_t VoluntaryContextSwitches() { return static_cast<uint64_t>(ProcessUsage().ru_nvcsw); }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
