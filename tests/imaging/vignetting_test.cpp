/*
 * Checks the table of vignetting gains, the setters that fill it and its effect on a picture. The
 * table is indexed by the truncated distance from the frame's centre, and the tests read it
 * straight from the context. It is built only while the correction is switched on, so each test
 * enables it before looking at gains or running the pipeline; settings made earlier take effect at
 * that moment.
 */
#include "imaging/vignetting.h"

#include <gtest/gtest.h>

#include <vector>

#include "context_fixture.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "reference_steps.h"

using namespace imaging;  // the room under test

namespace {

using Vignetting = ContextTest;

TEST_F(Vignetting, DistanceIndexRunsFromCentreToCorner) {
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  // The corner is sqrt(680 * 680 + 512 * 512), about 851.2, away. Index 851 itself occurs, so a
  // table needs 852 entries.
  EXPECT_EQ(VignettingIndexCount(kWidth, kHeight), 851);
  SetVignettingEnable(context.get(), 1);
  EXPECT_EQ(reference::DistanceIndex(*context, 0, 0), 851) << "corner (0, 0)";
  EXPECT_EQ(reference::DistanceIndex(*context, 680, 512), 0) << "centre (680, 512)";
  // The centre is a whole pixel right of the true middle, so this corner is nearer: dx is -679 and
  // the distance about 850.4.
  EXPECT_EQ(reference::DistanceIndex(*context, 1359, 0), 850) << "corner (1359, 0)";
}

TEST_F(Vignetting, GainsFollowAmountAndMidPoint) {
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  SetVignettingEnable(context.get(), 1);
  for (int j = 0; j <= 851; ++j) ASSERT_EQ(context->vignettingGain[j], 1.0) << "amount 0, " << j;

  SetVignetting(context.get(), 1.0, 0.25);
  // The midpoint is a share of the largest distance: 0.25 * 851 = 212.75, so 212 is the last index
  // with gain 1 and 213 the first above it.
  for (int j = 0; j <= 212; ++j) ASSERT_EQ(context->vignettingGain[j], 1.0) << j;
  EXPECT_GT(context->vignettingGain[213], 1.0);
  EXPECT_GT(context->vignettingGain[851], context->vignettingGain[600]) << "brighter outwards";

  SetVignetting(context.get(), -1.0, 0.25);
  EXPECT_LT(context->vignettingGain[851], 1.0) << "a negative amount darkens";

  // The two setters treat bad input differently: the amount is cut to its limit of 100, while a
  // midpoint of 3.0 is ignored and 0.25 stays.
  SetVignetting(context.get(), 500.0, 3.0);
  EXPECT_EQ(GetVignettingAmount(context.get()), 100.0);
  EXPECT_EQ(GetVignettingMidPoint(context.get()), 0.25);
}

TEST_F(Vignetting, SettingsWhileOffBuildNothingUntilSwitchedOn) {
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  // Switching on and off again leaves a table built for amount 0, a known state for the check
  // below.
  SetVignettingEnable(context.get(), 1);
  SetVignettingEnable(context.get(), 0);
  SetVignettingAmount(context.get(), 2.0);
  EXPECT_EQ(context->vignettingGain[851], 1.0) << "table of amount 0 kept while off";
  SetVignettingEnable(context.get(), 1);
  EXPECT_GT(context->vignettingGain[851], 1.0);
}

// At gain 1 every channel's sum lands just below the input, so the correction lowers grey by one.
TEST_F(Vignetting, UnitGainLowersGreyByOne) {
  ContextPtr context = Create(256, 1);
  ASSERT_TRUE(context);
  SetVignettingEnable(context.get(), 1);
  std::vector<uint8_t> raw(256), out(OutputStride(256));
  for (int v = 0; v < 256; ++v) raw[v] = static_cast<uint8_t>(v);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  for (int v = 0; v < 256; ++v) {
    // For grey 0 only the constants remain, for blue 18.6304 - 18.635 = -0.0046, which must be
    // held at 0 and not wrap.
    const int expected = v > 0 ? v - 1 : 0;
    ASSERT_EQ(out[3 * v], expected) << v;
    ASSERT_EQ(out[3 * v + 1], expected) << v;
    ASSERT_EQ(out[3 * v + 2], expected) << v;
  }
}

TEST_F(Vignetting, ExtremeGainsSaturate) {
  ContextPtr context = Create(64, 64);
  ASSERT_TRUE(context);
  std::vector<uint8_t> raw(64 * 64, 128), out(OutputStride(64) * 64);
  // Midpoint 0 lets the gain rise from the centre on.
  SetVignetting(context.get(), 100.0, 0.0);
  SetVignettingEnable(context.get(), 1);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  int saturated = 0;
  // A row of 64 pixels is 192 bytes, a multiple of 4, so there is no padding and every byte
  // counted belongs to a pixel.
  for (uint8_t b : out) saturated += b == 255;
  EXPECT_GT(saturated, 0);
}

}  // namespace
