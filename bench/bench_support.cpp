#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

double MemcpySeconds(size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  for (int i = 0; i < 100; ++i) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  const auto start = std::chrono::steady_clock::now();
  int copies = 0;
  double elapsed = 0;
  while (elapsed < 0.25) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    ++copies;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed / copies;
}

TemporarySettingsFolder::TemporarySettingsFolder()
    : folder_((std::filesystem::temp_directory_path() / "rq-bench-XXXXXX").string()) {
  ready_ = mkdtemp(&folder_[0]) != nullptr && setenv("XDG_CONFIG_HOME", folder_.c_str(), 1) == 0;
}

TemporarySettingsFolder::~TemporarySettingsFolder() {
  if (!ready_) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}
