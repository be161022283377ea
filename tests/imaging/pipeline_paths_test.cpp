// The grey plane against the BGR24 frame: every combination of steps, flips and settings, on
// random camera frames, gives the same output and histograms on both paths, for every kernel level
// and on frame sizes that leave vector tails and row padding; and every output format carries the
// BGR24 frame's bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "imaging/frame_steps.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_format.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "imaging/vignetting.h"
#include "kernel_level_fixture.h"

using namespace imaging;  // the room under test

namespace {

struct Size {
  int32_t width, height;
};

// Amounts that keep every pixel grey (gain 1), tint a fifth of them (gains just above 1) or a few,
// darken, or pass beyond what the vector lines express (the cosine crossing zero, huge gains).
constexpr double kVignettingAmounts[] = {0.0, 0.01, 0.8, -2.5, 100.0};
constexpr int kVignettingSettings = sizeof kVignettingAmounts / sizeof kVignettingAmounts[0];
enum class Levels { kOff, kEqualTables, kChannelTables };

struct Settings {
  int vignetting;  // -1 off, else an index of kVignettingAmounts
  Levels levels;
  int monochrome;
  int overlay;
  int flips;
};

std::vector<Settings> EveryCombination() {
  std::vector<Settings> all;
  for (int vignetting = -1; vignetting < kVignettingSettings; ++vignetting) {
    for (const Levels levels : {Levels::kOff, Levels::kEqualTables, Levels::kChannelTables}) {
      for (int monochrome = 0; monochrome < 2; ++monochrome) {
        for (int overlay = 0; overlay < 2; ++overlay) {
          for (int flips = 0; flips < 4; ++flips) {
            all.push_back({vignetting, levels, monochrome, overlay, flips});
          }
        }
      }
    }
  }
  return all;
}

void Apply(const Settings& s, ProcessingContext* context) {
  const uint8_t equalLow[4] = {30, 30, 30, 12}, equalHigh[4] = {200, 200, 200, 190};
  const uint8_t channelLow[4] = {20, 25, 30, 22}, channelHigh[4] = {200, 210, 220, 205};
  const uint8_t noLow[4] = {0, 0, 0, 0}, noHigh[4] = {255, 255, 255, 255};
  switch (s.levels) {
    case Levels::kOff:
      SetLevelRange(context, noLow, noHigh);
      break;
    case Levels::kEqualTables:
      SetLevelRange(context, equalLow, equalHigh);
      break;
    case Levels::kChannelTables:
      SetLevelRange(context, channelLow, channelHigh);
      break;
  }
  SetVignettingEnable(context, s.vignetting >= 0 ? 1 : 0);
  if (s.vignetting >= 0) SetVignetting(context, kVignettingAmounts[s.vignetting], 0.1);
  context->monochrome = s.monochrome;
  context->showAERect = s.overlay;
  context->overlayCounter = 2;  // the next frame shows the rectangle
  context->flipFlags = s.flips;
  const int32_t rect[4] = {context->outputWidth / 5, context->outputHeight / 4,
                           context->outputWidth * 3 / 5, context->outputHeight * 3 / 4};
  SetAERect(context, rect);
}

std::string Describe(const Settings& s) {
  return "vignetting " + std::to_string(s.vignetting) + " levels " +
         std::to_string(static_cast<int>(s.levels)) + " monochrome " +
         std::to_string(s.monochrome) + " overlay " + std::to_string(s.overlay) + " flips " +
         std::to_string(s.flips);
}

// A camera frame: a gradient with noise and flat patches, both ends of the range included.
std::vector<uint8_t> CameraLike(std::mt19937& random, Size size) {
  std::vector<uint8_t> raw(static_cast<size_t>(size.width) * size.height);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      const int v = (x * 300 / size.width + y * 40 / size.height) - 20 + noise(random);
      raw[static_cast<size_t>(y) * size.width + x] = static_cast<uint8_t>(v < 0     ? 0
                                                                          : v > 255 ? 255
                                                                                    : v);
    }
  }
  return raw;
}

struct Histograms {
  std::vector<double> values;
  explicit Histograms(const ProcessingContext& c) {
    for (const double* h : {c.histGrey, c.histRed, c.histGreen, c.histBlue}) {
      values.insert(values.end(), h, h + 256);
    }
  }
};

using PipelinePaths = KernelLevelTest;

TEST_F(PipelinePaths, GreyPlaneMatchesBgrFrameForEveryCombination) {
  for (const Size size : {Size{1360, 1024}, Size{37, 11}, Size{70, 7}}) {
    ContextPtr grey = Create(size.width, size.height), colour = Create(size.width, size.height);
    ASSERT_TRUE(grey && colour);
    std::mt19937 random(static_cast<unsigned>(size.width));
    const size_t bytes = OutputStride(size.width) * size.height;
    const bool large = size.width > 100;
    for (const kernels::Level level : Levels()) {
      kernels::UseLevel(level);
      int index = 0;
      for (const Settings& s : EveryCombination()) {
        // The full frame takes one combination in seven, each a different one per level.
        if (large && (index++ + static_cast<int>(level)) % 7 != 0) continue;
        Apply(s, grey.get());
        Apply(s, colour.get());
        const std::vector<uint8_t> raw = CameraLike(random, size);
        std::vector<uint8_t> fast(bytes, 0xA5), plain(bytes, 0xA5);
        RequestHistogram(grey.get(), nullptr, nullptr);
        RequestHistogram(colour.get(), nullptr, nullptr);
        ASSERT_EQ(RunPipeline(grey.get(), raw.data(), fast.data()), 1);
        ASSERT_EQ(RunColourPipeline(colour.get(), raw.data(), plain.data(), OutputFormat::kBgr24),
                  1);
        ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " " << Describe(s);
        ASSERT_EQ(Histograms(*grey).values, Histograms(*colour).values)
            << size.width << "x" << size.height << " " << Describe(s);
      }
    }
  }
}

// Each format against the BGR24 frame of the same run, on both paths: BGRX32 carries its bytes
// with 0xFF after each pixel, Y800 its picture top-down with the value of each grey pixel and the
// luma of each other one.
TEST_F(PipelinePaths, EveryFormatCarriesTheBgrFrame) {
  const Size size{37, 11};
  ContextPtr context = Create(size.width, size.height);
  ASSERT_TRUE(context);
  std::mt19937 random(3);
  const size_t bgrStride = OutputStride(size.width);
  for (const kernels::Level level : Levels()) {
    kernels::UseLevel(level);
    for (const Settings& s : EveryCombination()) {
      const std::vector<uint8_t> raw = CameraLike(random, size);
      for (const bool colourPath : {false, true}) {
        using Pipeline = int (*)(ProcessingContext*, const uint8_t*, uint8_t*, OutputFormat);
        const Pipeline run = colourPath ? Pipeline{RunColourPipeline} : Pipeline{RunPipeline};
        Apply(s, context.get());
        std::vector<uint8_t> bgr(OutputFormatBytes(OutputFormat::kBgr24, size.width, size.height));
        ASSERT_EQ(run(context.get(), raw.data(), bgr.data(), OutputFormat::kBgr24), 1);
        Apply(s, context.get());
        std::vector<uint8_t> bgrx(
            OutputFormatBytes(OutputFormat::kBgrx32, size.width, size.height));
        ASSERT_EQ(run(context.get(), raw.data(), bgrx.data(), OutputFormat::kBgrx32), 1);
        Apply(s, context.get());
        std::vector<uint8_t> y800(
            OutputFormatBytes(OutputFormat::kGrey8TopDown, size.width, size.height), 0x5A);
        ASSERT_EQ(run(context.get(), raw.data(), y800.data(), OutputFormat::kGrey8TopDown), 1);
        const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
        const size_t greyStride = OutputFormatStride(OutputFormat::kGrey8TopDown, size.width);
        ASSERT_EQ(greyStride, 40u);
        for (int32_t row = 0; row < size.height; ++row) {
          for (int32_t x = 0; x < size.width; ++x) {
            const uint8_t* p = bgr.data() + row * bgrStride + 3 * x;
            const uint8_t* q = bgrx.data() + (row * size.width + x) * 4;
            ASSERT_EQ(std::memcmp(p, q, 3), 0) << Describe(s) << " row " << row << " x " << x;
            ASSERT_EQ(q[3], 0xFF);
            const bool grey = p[0] == p[1] && p[1] == p[2];
            ASSERT_EQ(y800[(size.height - 1 - row) * greyStride + x],
                      grey ? p[0] : kernels::Luma(luma, p[0], p[1], p[2]))
                << Describe(s) << " colour path " << colourPath << " row " << row << " x " << x;
          }
          for (size_t pad = size.width; pad < greyStride; ++pad) {
            ASSERT_EQ(y800[row * greyStride + pad], 0x5A) << "padding is left alone";
          }
        }
      }
    }
  }
}

// Which frames take the grey plane: all but those whose channel levels differ, and those whose
// vignetting tints reach the output (no monochrome levels after it).
TEST_F(PipelinePaths, FramesStayOnTheGreyPlaneUnlessTheirChannelsDiffer) {
  ContextPtr context = Create(37, 11);
  ASSERT_TRUE(context);
  for (const Settings& s : EveryCombination()) {
    Apply(s, context.get());
    FrameSteps steps;
    ReadFrameSteps(context.get(), steps);
    const bool channelsDiffer = s.levels == Levels::kChannelTables && s.monochrome == 0;
    const bool tints = s.vignetting >= 0 && kVignettingAmounts[s.vignetting] != 0.0;
    const bool tintsEnd = s.levels != Levels::kOff && s.monochrome != 0;
    EXPECT_EQ(steps.KeepsGrey(), !channelsDiffer && (!tints || tintsEnd)) << Describe(s);
  }
}

TEST(OutputFormat, StridesAndSizes) {
  EXPECT_EQ(OutputFormatStride(OutputFormat::kBgr24, 1360), 4080u);
  EXPECT_EQ(OutputFormatStride(OutputFormat::kBgr24, 37), 112u);
  EXPECT_EQ(OutputFormatStride(OutputFormat::kBgrx32, 37), 148u);
  EXPECT_EQ(OutputFormatStride(OutputFormat::kGrey8TopDown, 1360), 1360u);
  EXPECT_EQ(OutputFormatStride(OutputFormat::kGrey8TopDown, 37), 40u);
  EXPECT_EQ(OutputFormatBytes(OutputFormat::kBgrx32, 1360, 1024), 5570560u);
}

}  // namespace
