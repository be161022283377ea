#pragma once
// Contexts for tests that run on every kernel level the processor offers, restoring the best one.

#include <vector>

#include "context_fixture.h"
#include "imaging/kernels.h"

class KernelLevelTest : public ContextTest {
 protected:
  void TearDown() override {
    imaging::kernels::UseLevel(imaging::kernels::BestLevel());
    ContextTest::TearDown();
  }

  static std::vector<imaging::kernels::Level> Levels() {
    std::vector<imaging::kernels::Level> levels = {imaging::kernels::Level::kPortable};
    if (imaging::kernels::BestLevel() == imaging::kernels::Level::kAvx2)
      levels.push_back(imaging::kernels::Level::kAvx2);
    return levels;
  }
};
