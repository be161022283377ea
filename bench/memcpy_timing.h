#pragma once
// The reference every benchmark here is measured against: one warm memcpy of a frame-sized block.

#include <cstddef>

// Mean seconds of one memcpy of bytes, timed over a quarter of a second after a warm-up, so that it
// sees the machine in the same state as the benchmark timed right after it.
double MemcpySeconds(size_t bytes);
