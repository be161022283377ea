#pragma once
// Heap allocations of the whole process, counted by replacing the global operator new, so that a
// benchmark can show that its loop allocates nothing. Linking bench support brings the counter.

#include <benchmark/benchmark.h>

#include <cstdint>

// Allocations since the process started, on every thread.
uint64_t AllocationCount();
// Reports allocs_per_frame: allocations since the count `before`, per iteration of the loop.
void ReportAllocationsPerFrame(benchmark::State& state, uint64_t before);
