#pragma once
// Contexts for tests that run on every kernel level the processor offers, restoring the best one.

#include <vector>

#include "context_fixture.h"
#include "imaging/kernels.h"

class KernelLevelTest : public ContextTest {
 protected:
  void TearDown() override {
    kernels::UseLevel(kernels::BestLevel());
    ContextTest::TearDown();
  }

  static std::vector<kernels::Level> Levels() {
    std::vector<kernels::Level> levels = {kernels::Level::kPortable};
    if (kernels::BestLevel() == kernels::Level::kAvx2) levels.push_back(kernels::Level::kAvx2);
    return levels;
  }
};
