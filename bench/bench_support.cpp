/*
 * Times a reference memcpy, reads CPU time, synthesises a repeatable frame and runs the benchmarks
 * inside a settings sandbox.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "settings_sandbox.h"

double MemcpySeconds(size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  for (int i = 0; i < 100; ++i) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  const auto start = std::chrono::steady_clock::now();
  int copies = 0;
  double elapsed = 0;
  // The clock is read after each copy, so at least one is counted and the division below never
  // meets zero.
  while (elapsed < 0.25) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    ++copies;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed / copies;
}

double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::vector<uint8_t> CameraFrame(int32_t width, int32_t height) {
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height);
  // The fixed seed repeats the same noise on every run.
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 4.0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Before noise, v runs from 40 at the top left to just under 220 at the bottom right.
      const double v = 40 + 150.0 * x / width + 30.0 * y / height + noise(random);
      raw[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  }
  return raw;
}

int RunBenchmarks(int argc, char** argv) {
  // Must outlive the benchmarks, which use its folder.
  const SettingsSandbox settings;
  if (!settings.Ready()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
