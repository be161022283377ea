#pragma once
// What the system counts for the whole process beyond its CPU time: the share spent in the kernel
// and the times a thread blocked; and one thread's own CPU time. Host only (POSIX resource usage).

#include <cstdint>

// Of the process's CPU time so far, every thread's, the seconds spent in the kernel.
double ProcessKernelCpuSeconds();

// Times any thread of the process has blocked so far (its voluntary context switches).
uint64_t VoluntaryContextSwitches();

// CPU time of the calling thread so far, in seconds.
double ThreadCpuSeconds();
