#pragma once
// What every benchmark here shares: the memcpy reference it is measured against, a camera-like
// frame, and a throw-away settings folder, since processing contexts load and save their settings.

#include <cstddef>
#include <cstdint>
#include <vector>

// Mean seconds of one memcpy of bytes, timed over a quarter of a second after a warm-up, so that it
// sees the machine in the same state as the benchmark timed right after it.
double MemcpySeconds(size_t bytes);

// CPU time of the whole process so far, every thread's, in seconds.
double ProcessCpuSeconds();

// A camera-like raw frame of width x height grey samples: a smooth gradient with sensor noise.
std::vector<uint8_t> CameraFrame(int32_t width, int32_t height);

// Runs the benchmarks the command line selects with the settings store (XDG_CONFIG_HOME) in a new
// temporary folder, removed afterwards; returns the exit code.
int RunBenchmarks(int argc, char** argv);
