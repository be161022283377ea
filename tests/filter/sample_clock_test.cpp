// Sample times: contiguous from 0 at the start, each sample as long as the time since the last
// delivery, a long gap counted as 15 s, across the wrap of the 32-bit tick count.
#include "filter/sample_clock.h"

#include <gtest/gtest.h>

namespace {

struct Times {
  int64_t start;
  int64_t end;
};

Times Stamp(SampleClock& clock, uint32_t tick) {
  Times times{};
  clock.Stamp(tick, times.start, times.end);
  return times;
}

TEST(SampleClock, ContiguousFromTheStartWithLongGapsCapped) {
  SampleClock clock;
  clock.Restart(1000);
  const Times first = Stamp(clock, 1250);
  EXPECT_EQ(first.start, 0);
  EXPECT_EQ(first.end, 2500000) << "250 ms since the start";
  const Times same = Stamp(clock, 1250);
  EXPECT_EQ(same.start, first.end);
  EXPECT_EQ(same.end, first.end) << "two deliveries in one millisecond";
  const Times afterGap = Stamp(clock, 21250);
  EXPECT_EQ(afterGap.start, first.end);
  EXPECT_EQ(afterGap.end - afterGap.start, 150000000) << "20 s count as 15 s";

  clock.Restart(5);
  EXPECT_EQ(Stamp(clock, 5).start, 0) << "a restart starts at 0 again";
}

TEST(SampleClock, TheTickCountMayWrap) {
  SampleClock clock;
  clock.Restart(0xFFFFFF00u);
  const Times times = Stamp(clock, 0x100u);
  EXPECT_EQ(times.end, int64_t{0x200} * kSampleUnitsPerMs);
}

}  // namespace
