#pragma once
// The acquisition counters of one stream, as the control interfaces report them.

#include <cstdint>

struct EngineStatistics {
  uint32_t elapsedMs;       // since the stream was configured
  int32_t goodFrames;       // frames delivered
  int32_t captureCalls;     // frame requests of the acquisition thread
  int32_t successPerMille;  // good frames per 1000 calls, rounded; 0 without calls
  int32_t framesPer10s;     // frames per second x 10, rounded; 0 before a millisecond passed
  int32_t readPasses;       // frame read passes, a resynchronised read counting twice
};

// The rounded ratios of the counters.
EngineStatistics MakeStatistics(uint32_t elapsedMs, uint32_t goodFrames, uint32_t captureCalls,
                                uint32_t readPasses);
