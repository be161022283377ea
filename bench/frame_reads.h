#pragma once
// The timed loop the frame-read benchmarks share: a camera object opens the camera its installed
// driver offers, starts the stream and reads one whole frame per iteration.

#include <benchmark/benchmark.h>

void TimeFrameReads(benchmark::State& state);
