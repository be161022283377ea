/*
 * Checks how a low/high pair per channel becomes a 256-entry table and how the pipeline applies
 * it. The first two tests read tables and ranges straight after SetLevelRange, and the next two
 * run monochrome frames through RunPipeline, with and without neutral levels. The last needs no
 * context and hands tables to RampFromTable.
 */
#include "imaging/levels.h"

#include <gtest/gtest.h>

#include <vector>

#include "context_fixture.h"
#include "imaging/level_ramp.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "imaging/vignetting.h"
#include "reference_steps.h"

using namespace imaging;  // the room under test

namespace {

using Levels = ContextTest;

TEST_F(Levels, RampTruncatesBetweenLowAndHigh) {
  ContextPtr context = Create(8, 2);
  ASSERT_TRUE(context);
  const uint8_t low[4] = {10, 10, 10, 10}, high[4] = {20, 20, 20, 20};
  SetLevelRange(context.get(), low, high);
  // Between the bounds the result is (in - 10) * 255 / 10 with the fraction dropped: 11 gives 25.5
  // and so 25, 19 gives 229.5 and so 229.
  const struct {
    int in, out;
  } cases[] = {{0, 0}, {9, 0}, {10, 0}, {11, 25}, {15, 127}, {19, 229}, {20, 255}, {255, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(context->levelTableGrey[c.in], c.out) << c.in;
    EXPECT_EQ(context->levelTableBlue[c.in], c.out) << c.in;
  }
}

TEST_F(Levels, InvalidPairResetsOnlyItsChannel) {
  ContextPtr context = Create(8, 2);
  ASSERT_TRUE(context);
  // Channel 1 has low equal to high and channel 2 has them reversed. Both fall back to 0..255,
  // while channels 0 and 3 keep their pairs.
  const uint8_t low[4] = {10, 30, 200, 5}, high[4] = {20, 30, 100, 250};
  SetLevelRange(context.get(), low, high);
  uint8_t gotLow[4], gotHigh[4];
  GetLevelRange(context.get(), gotLow, gotHigh);
  const uint8_t wantLow[4] = {10, 0, 0, 5}, wantHigh[4] = {20, 255, 255, 250};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gotLow[k], wantLow[k]) << k;
    EXPECT_EQ(gotHigh[k], wantHigh[k]) << k;
  }
  EXPECT_EQ(context->levelTableGreen[77], 77) << "reset channel maps to itself";
}

// The grey path reads the table one entry lower for the 65 grey values whose luma sum lands just
// below the value.
TEST_F(Levels, GreyPathUsesLumaSum) {
  ContextPtr context = Create(256, 1);
  ASSERT_TRUE(context);
  // Index 3 is the grey range; 254 instead of 255 keeps it from being neutral, which would skip
  // the table.
  const uint8_t low[4] = {0, 0, 0, 0}, high[4] = {255, 255, 255, 254};
  SetLevelRange(context.get(), low, high);  // grey table: v -> trunc(v * 255 / 254), not identity
  context->monochrome = 1;
  std::vector<uint8_t> raw(256), out(OutputStride(256));
  for (int v = 0; v < 256; ++v) raw[v] = static_cast<uint8_t>(v);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  std::vector<int> lowered;
  for (int v = 0; v < 256; ++v) {
    const uint8_t expected = context->levelTableGrey[v];
    const uint8_t lower = context->levelTableGrey[v > 0 ? v - 1 : 0];
    ASSERT_TRUE(out[3 * v] == expected || out[3 * v] == lower) << v;
    EXPECT_EQ(out[3 * v], out[3 * v + 1]);
    EXPECT_EQ(out[3 * v], out[3 * v + 2]);
    if (out[3 * v] != expected) lowered.push_back(v);
  }
  // The table's neighbouring entries always differ here, so every lowered value shows.
  EXPECT_EQ(lowered.size(), 65u);
  // Stops here when too few were found, because begin() + 8 below would run past the end.
  ASSERT_GE(lowered.size(), 8u);
  const std::vector<int> smallest = {1, 2, 4, 8, 11, 13, 16, 22};
  EXPECT_EQ(std::vector<int>(lowered.begin(), lowered.begin() + 8), smallest);
}

TEST_F(Levels, NeutralLevelsSkipTheStepEvenInMonochrome) {
  constexpr int32_t kSize = 64;
  ContextPtr context = Create(kSize, kSize);
  ASSERT_TRUE(context);
  context->monochrome = 1;
  SetVignetting(context.get(), 1.5, 0.0);
  SetVignettingEnable(context.get(), 1);  // leaves the three bytes of some pixels unequal
  std::vector<uint8_t> raw(kSize * kSize);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> out(OutputStride(kSize) * kSize), expected(out.size());
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  reference::ExpandGreyToBgr(*context, raw.data(), expected.data());
  reference::CorrectVignetting(*context, expected.data());
  EXPECT_EQ(out, expected);
  bool unequal = false;
  // Rows of 64 pixels take 192 bytes without padding, so steps of 3 stay on pixel starts. An
  // unequal pixel shows that a grey conversion would have changed this frame.
  for (size_t p = 0; p < out.size(); p += 3) unequal = unequal || out[p] != out[p + 1];
  EXPECT_TRUE(unequal);
}

// The integer form the vector path evaluates equals the double formula for every span and input.
TEST(LevelRamp, MatchesTheDoubleFormulaForEveryRange) {
  for (int low = 0; low < 255; ++low) {
    for (int high = low + 1; high < 256; ++high) {
      uint8_t table[256];
      for (int i = 0; i < 256; ++i) {
        const double v = (i > low ? i - low : 0) * 255.0 / (high - low);
        // The clamp must precede the cast, since converting a double too large for uint8_t is
        // undefined. With low 10 and high 20, input 30 gives 510 and is stored as 255.
        table[i] = v > 255 ? 255 : static_cast<uint8_t>(v);
      }
      kernels::LevelRamp ramp{};
      ASSERT_TRUE(kernels::RampFromTable(table, ramp)) << low << ".." << high;
    }
  }
  uint8_t notARamp[256];
  for (int i = 0; i < 256; ++i) notARamp[i] = static_cast<uint8_t>(255 - i);
  kernels::LevelRamp ramp{};
  EXPECT_FALSE(kernels::RampFromTable(notARamp, ramp));
}

}  // namespace
