// The fast steps against the plain reference on random frames and settings, byte for byte, for
// every kernel level the processor offers and for frame sizes that leave vector tails and row
// padding.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imaging/frame_geometry.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "imaging/vignetting.h"
#include "kernel_level_fixture.h"
#include "reference_steps.h"

using namespace imaging;  // the room under test

namespace {

struct Size {
  int32_t width, height;
};

class PipelineEquivalence : public KernelLevelTest {
 protected:
  // Grey noise with flat patches, as a camera delivers; or colour noise with some grey pixels.
  static std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count) {
    std::vector<uint8_t> bytes(count);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = 0; i < count; ++i) {
      bytes[i] = (i / 97) % 5 == 0 ? static_cast<uint8_t>((i / 97) % 256)
                                   : static_cast<uint8_t>(byte(random));
    }
    return bytes;
  }

  static std::vector<uint8_t> MixedBgr(std::mt19937& random, int32_t width, int32_t height) {
    std::vector<uint8_t> frame = RandomBytes(random, OutputStride(width) * height);
    std::uniform_int_distribution<int> pick(0, 9);
    for (size_t p = 0; p + 3 <= frame.size(); p += 3) {
      if (pick(random) < 7) frame[p + 1] = frame[p + 2] = frame[p];  // mostly grey
    }
    return frame;
  }

  static void RandomSettings(std::mt19937& random, ProcessingContext* context) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<double> amount(-2.5, 2.5), midPoint(0.0, 0.3);
    uint8_t low[4], high[4];
    for (int k = 0; k < 4; ++k) {
      low[k] = static_cast<uint8_t>(byte(random));
      high[k] = static_cast<uint8_t>(byte(random));
      if (byte(random) < 40) low[k] = 0, high[k] = 255;
    }
    SetLevelRange(context, low, high);
    context->monochrome = byte(random) % 2;
    context->flipFlags = byte(random) % 4;
    context->showAERect = byte(random) % 2;
    SetVignetting(context, amount(random), midPoint(random));
    SetVignettingEnable(context, byte(random) % 3 != 0);
    const int32_t rect[4] = {
        byte(random) % (context->outputWidth / 2), byte(random) % (context->outputHeight / 2),
        context->outputWidth / 2 + byte(random) % (context->outputWidth / 2),
        context->outputHeight / 2 + byte(random) % (context->outputHeight / 2)};
    SetAERect(context, rect);
  }
};

TEST_F(PipelineEquivalence, WholePipelineMatchesReference) {
  for (const Size size : {Size{1360, 1024}, Size{37, 11}, Size{71, 6}}) {
    ContextPtr fast = Create(size.width, size.height);
    ContextPtr plain = Create(size.width, size.height);
    ASSERT_TRUE(fast && plain);
    std::mt19937 random(static_cast<unsigned>(size.width));
    const size_t outputBytes = OutputStride(size.width) * size.height;
    for (const kernels::Level level : Levels()) {
      kernels::UseLevel(level);
      for (int trial = 0; trial < 6; ++trial) {
        const std::mt19937 settings = random;
        std::mt19937 a = settings, b = settings;
        RandomSettings(a, fast.get());
        RandomSettings(b, plain.get());
        random.discard(100);
        const std::vector<uint8_t> raw =
            RandomBytes(random, static_cast<size_t>(size.width) * size.height);
        std::vector<uint8_t> fastOut(outputBytes, 0xA5), plainOut(outputBytes, 0xA5);
        ASSERT_EQ(RunPipeline(fast.get(), raw.data(), fastOut.data()), 1);
        reference::RunPipeline(*plain, raw.data(), plainOut.data());
        ASSERT_EQ(fastOut, plainOut) << size.width << "x" << size.height << " level "
                                     << static_cast<int>(level) << " trial " << trial;
      }
    }
  }
}

// Vignetting of grey frames at amounts whose gains pass beyond what the vector lines can express
// (the cosine crossing zero, huge gains), so groups fall back to the table between groups that
// do not; odd and even heights pair rows differently about the centre.
TEST_F(PipelineEquivalence, VignettingAtExtremeGainsMatchesReference) {
  for (const Size size : {Size{203, 61}, Size{136, 40}}) {
    ContextPtr context = Create(size.width, size.height);
    ASSERT_TRUE(context);
    std::mt19937 random(11);
    const std::vector<uint8_t> raw =
        RandomBytes(random, static_cast<size_t>(size.width) * size.height);
    std::vector<uint8_t> input(OutputStride(size.width) * size.height);
    reference::ExpandGreyToBgr(*context, raw.data(), input.data());
    for (const double amount : {2.5, 1.6, 100.0, -100.0, -2.5}) {
      SetVignetting(context.get(), amount, 0.05);
      SetVignettingEnable(context.get(), 1);
      for (const kernels::Level level : Levels()) {
        kernels::UseLevel(level);
        std::vector<uint8_t> fast = input, plain = input;
        CorrectVignetting(context.get(), fast.data());
        reference::CorrectVignetting(*context, plain.data());
        ASSERT_EQ(fast, plain) << "amount " << amount << " level " << static_cast<int>(level);
      }
    }
  }
}

// The measurement's byte sums at every start and length around the vector width, all 255 included.
TEST_F(PipelineEquivalence, ByteSumsMatchPlainSum) {
  std::mt19937 random(5);
  std::vector<uint8_t> bytes = RandomBytes(random, 300);
  std::fill(bytes.begin() + 100, bytes.begin() + 200, uint8_t{255});
  for (const kernels::Level level : Levels()) {
    kernels::UseLevel(level);
    for (size_t start = 0; start < 40; ++start) {
      for (size_t count = 0; start + count <= bytes.size(); count += 7) {
        uint64_t expected = 0;
        for (size_t i = start; i < start + count; ++i) expected += bytes[i];
        ASSERT_EQ(kernels::Active().sumBytes(bytes.data() + start, count), expected)
            << "start " << start << " count " << count;
      }
    }
  }
}

// The steps that see colour pixels (after vignetting), on frames of mixed grey and colour pixels,
// on grey frames and on grey frames corrected for vignetting.
TEST_F(PipelineEquivalence, ColourInputMatchesReference) {
  for (const Size size : {Size{1360, 1024}, Size{37, 11}}) {
    ContextPtr context = Create(size.width, size.height);
    ASSERT_TRUE(context);
    std::mt19937 random(7);
    for (const kernels::Level level : Levels()) {
      kernels::UseLevel(level);
      for (int trial = 0; trial < 6; ++trial) {
        RandomSettings(random, context.get());
        SetVignettingEnable(context.get(), 1);
        std::vector<uint8_t> input = MixedBgr(random, size.width, size.height);
        if (trial % 3 != 0) {  // a camera frame: grey pixels only, or corrected for vignetting
          const std::vector<uint8_t> raw =
              RandomBytes(random, static_cast<size_t>(size.width) * size.height);
          reference::ExpandGreyToBgr(*context, raw.data(), input.data());
          if (trial % 3 == 2) reference::CorrectVignetting(*context, input.data());
        }

        std::vector<uint8_t> fast = input, plain = input;
        CorrectVignetting(context.get(), fast.data());
        reference::CorrectVignetting(*context, plain.data());
        ASSERT_EQ(fast, plain) << "vignetting, trial " << trial;

        for (const int monochrome : {0, 1}) {
          context->monochrome = monochrome;
          fast = input;
          plain = input;
          ApplyLevels(context.get(), fast.data());
          reference::ApplyLevels(*context, plain.data());
          ASSERT_EQ(fast, plain) << "levels, monochrome " << monochrome << ", trial " << trial;
        }

        double expected[4][256];
        ComputeHistograms(context.get(), input.data());
        reference::ComputeHistograms(*context, input.data(), expected);
        const double* actual[4] = {context->histGrey, context->histRed, context->histGreen,
                                   context->histBlue};
        for (int k = 0; k < 4; ++k) {
          for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(actual[k][v], expected[k][v]) << "histogram " << k << " bin " << v;
          }
        }
      }
    }
  }
}

// The single pass for both flips moves every byte, padding included, where the two passes do; on
// widths with and without vector blocks and tails, odd and even heights.
TEST_F(PipelineEquivalence, MirrorAndFlipMatchesMirrorThenFlip) {
  std::mt19937 random(11);
  for (const kernels::Level level : Levels()) {
    kernels::UseLevel(level);
    for (const Size size : {Size{1360, 5}, Size{37, 11}, Size{71, 6}, Size{16, 1}, Size{1, 2}}) {
      const std::vector<uint8_t> input =
          RandomBytes(random, OutputStride(size.width) * static_cast<size_t>(size.height));
      std::vector<uint8_t> once = input, twice = input;
      MirrorAndFlip(size.width, size.height, once.data());
      MirrorHorizontal(size.width, size.height, twice.data());
      FlipVertical(size.width, size.height, twice.data());
      EXPECT_EQ(once, twice) << size.width << "x" << size.height << " level "
                             << static_cast<int>(level);
    }
  }
}

// Level tables that are no ramp (never built by the levels themselves) still apply exactly.
TEST_F(PipelineEquivalence, ArbitraryLevelTablesMatchReference) {
  ContextPtr context = Create(64, 4);
  ASSERT_TRUE(context);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 256; ++i) context->levelTableGreen[i] = static_cast<uint8_t>(byte(random));
  for (const kernels::Level level : Levels()) {
    kernels::UseLevel(level);
    const std::vector<uint8_t> input = MixedBgr(random, 64, 4);
    std::vector<uint8_t> fast = input, plain = input;
    ApplyLevels(context.get(), fast.data());
    reference::ApplyLevels(*context, plain.data());
    EXPECT_EQ(fast, plain);
  }
}

}  // namespace

namespace {

// The vector grey path computes the luma in integers; check it against the double sum for every
// colour, one red value per frame (blue and green across it).
TEST(GreyLevels, EveryColourMatchesTheDoubleLuma) {
  std::vector<double> red(256), green(256), blue(256);
  for (int i = 0; i < 256; ++i) {
    red[i] = i * 0.299;
    green[i] = i * 0.587;
    blue[i] = i * 0.114;
  }
  const kernels::LumaTables luma{red.data(), green.data(), blue.data()};
  uint8_t identity[256];
  for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> frame(3 * 65536);
  for (const kernels::KernelSet* set : {&kernels::kPortable, &kernels::kAvx2}) {
    if (set == &kernels::kAvx2 && kernels::BestLevel() != kernels::Level::kAvx2) continue;
    for (int r = 0; r < 256; ++r) {
      for (int i = 0; i < 65536; ++i) {
        frame[3 * i] = static_cast<uint8_t>(i);
        frame[3 * i + 1] = static_cast<uint8_t>(i >> 8);
        frame[3 * i + 2] = static_cast<uint8_t>(r);
      }
      set->applyGreyTable(kernels::Frame{frame.data(), 65536, 1, 3 * 65536}, identity, luma);
      for (int i = 0; i < 65536; ++i) {
        const uint8_t expected = kernels::Luma(
            luma, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(r));
        ASSERT_EQ(frame[3 * i], expected) << "b " << (i & 255) << " g " << (i >> 8) << " r " << r;
      }
    }
  }
}

}  // namespace
