/*
 * Drives auto exposure, histogram requests and automatic level ranges with synthetic frames whose
 * results can be worked out by hand. The exposure tests feed uniform frames to AutoExposureStep
 * and read the outcome both from the context and from the calls its handler records. The histogram
 * tests run the pipeline with a callback, or write bins into the context and publish them before
 * AutoLevelRange reads them.
 */
#include "imaging/measurement.h"

#include <gtest/gtest.h>

#include <vector>

#include "context_fixture.h"
#include "imaging/levels.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"

using namespace imaging;  // the room under test

namespace {

constexpr int32_t kSize = 100;  // the default metering rectangle is 40..60 in both directions

struct HandedOver {
  uint32_t exposure;
  uint16_t gain;
};

// The argument must be the vector that aeHandlerArg points to; the cast cannot check this.
void RecordHandOver(uint32_t exposure, uint16_t gain, void* argument) {
  static_cast<std::vector<HandedOver>*>(argument)->push_back({exposure, gain});
}

class AutoExposure : public ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    context_ = Create(kSize, kSize);
    ASSERT_TRUE(context_);
    context_->aeHandler = RecordHandOver;
    context_->aeHandlerArg = &calls_;
    context_->aeExposureMax = 350000;
  }
  void TearDown() override {
    // The context saves its settings when destroyed, which must happen inside the private store.
    context_.reset();
    ContextTest::TearDown();
  }
  void StableAt(int level) {
    // Equal entries make the level history look settled when they match the frames that follow; a
    // different value makes it look unsettled.
    for (double& entry : context_->aeLevelHistory) entry = level;
  }
  // Measures `frames` uniform frames of `level`.
  void Run(int level, int frames) {
    const std::vector<uint8_t> raw(kSize * kSize, static_cast<uint8_t>(level));
    for (int i = 0; i < frames; ++i) AutoExposureStep(context_.get(), raw.data());
  }
  // TearDown empties this first. Left to the destructor, it would outlive calls_, which is
  // declared later and so destroyed earlier, while its handler argument still pointed there.
  ContextPtr context_;
  std::vector<HandedOver> calls_;
};

TEST_F(AutoExposure, AdjustsOnEveryThirdFrame) {
  struct Case {
    const char* name;
    uint32_t exposure;
    uint16_t gain;
    int level;
    bool stable;
    uint32_t wantExposure;
    uint16_t wantGain;
  };
  // The expected values follow from the target of 120, scaling by 120 / level. Level 60 doubles
  // 110000 to 220000, level 128 gives 103125, and level 122 gives 108196.7, rounded to 108197.
  // Level 200 takes gain 300 down to 180 and leaves the exposure alone; with gain already at 100
  // the exposure drops from 50000 to 30000 instead. Doubling 300000 would pass aeExposureMax, so
  // it stops at 350000.
  const Case cases[] = {
      {"dark: exposure first", 110000, 100, 60, true, 220000, 100},
      {"dead band", 110000, 100, 125, true, 110000, 100},
      {"just outside the dead band", 110000, 100, 128, true, 103125, 100},
      {"bright: gain first", 50000, 300, 200, true, 50000, 180},
      {"bright at minimum gain", 50000, 100, 200, true, 30000, 100},
      {"unstable history ignores the dead band", 110000, 100, 122, false, 108197, 100},
      {"dark at both maxima", 350000, 500, 60, true, 350000, 500},
      {"dark near the exposure limit", 300000, 100, 60, true, 350000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context per case keeps the frame counter and histories of the previous case out of
    // this one. The handler and limit set in SetUp are lost with the old context and must be set
    // again.
    context_ = Create(kSize, kSize);
    ASSERT_TRUE(context_);
    context_->aeHandler = RecordHandOver;
    context_->aeHandlerArg = &calls_;
    context_->aeExposureMax = 350000;
    context_->exposureTime = context_->lastExposure = c.exposure;
    context_->exposureGain = context_->lastGain = c.gain;
    calls_.clear();
    // The unstable case fills the history with 100 while its frames measure 122, so a level close
    // to the target is still corrected.
    StableAt(c.stable ? c.level : 100);
    Run(c.level, 2);
    EXPECT_TRUE(calls_.empty()) << "no change before the third frame";
    Run(c.level, 1);
    EXPECT_EQ(context_->exposureTime, c.wantExposure);
    EXPECT_EQ(context_->exposureGain, c.wantGain);
    // The handler is called just when exposure or gain changes, so the dead band and both-maxima
    // cases expect no call.
    const bool changed = c.wantExposure != c.exposure || c.wantGain != c.gain;
    ASSERT_EQ(calls_.size(), changed ? 1u : 0u);
    if (changed) {
      EXPECT_EQ(calls_[0].exposure, c.wantExposure);
      EXPECT_EQ(calls_[0].gain, c.wantGain);
      EXPECT_EQ(context_->aeFrameCounter, 0u);
    }
  }
}

TEST_F(AutoExposure, SaturationJumpsToShortestExposureAtOnce) {
  // A minimum gain of 150 shows that the jump goes to the configured lower bound. One frame is
  // enough, without the wait for the third.
  context_->aeGainMin = 150;
  Run(251, 1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].exposure, 127u);
  EXPECT_EQ(calls_[0].gain, 150);
}

// A new exposure within 0.5 (standard deviation) of the last five handed over is not applied.
TEST_F(AutoExposure, DampsStepsTooSmallToMatter) {
  for (const bool filledHistory : {true, false}) {
    SCOPED_TRACE(filledHistory ? "filled history" : "fresh history");
    context_ = Create(kSize, kSize);
    ASSERT_TRUE(context_);
    context_->aeHandler = RecordHandOver;
    context_->aeHandlerArg = &calls_;
    calls_.clear();
    // A lower bound of 1 leaves room for the 119 and 120 used here.
    context_->aeExposureMin = 1;
    context_->exposureTime = context_->lastExposure = 119;
    if (filledHistory) {
      for (double& e : context_->aeExposureHistory) e = 119;
    }
    StableAt(60);  // the level 119 below resets it, so the dead band does not apply
    Run(119, 3);   // 119 x 120 / 119 = 120
    if (filledHistory) {
      EXPECT_EQ(context_->exposureTime, 119u);
      EXPECT_TRUE(calls_.empty());
    } else {
      ASSERT_EQ(calls_.size(), 1u);
      EXPECT_EQ(calls_[0].exposure, 120u);
    }
  }
}

TEST_F(AutoExposure, OffDoesNothingAndEmptyRectangleReadsDark) {
  context_->autoExposureEnable = 0;
  Run(60, 3);
  EXPECT_EQ(context_->aeFrameCounter, 0u);
  EXPECT_TRUE(calls_.empty());

  const std::vector<uint8_t> raw(kSize * kSize, 200);
  // Right equal to left leaves no pixels to average; the mean must then be 0 although the whole
  // frame is 200.
  context_->aeRect[kRectRight] = context_->aeRect[kRectLeft];
  EXPECT_EQ(MeasureMeanLevel(context_.get(), raw.data()), 0);
}

// Rectangle rows count from the top of the picture, which is the last buffer row.
TEST_F(AutoExposure, MeasuresRowsFromTheTopOfThePicture) {
  std::vector<uint8_t> raw(kSize * kSize, 0);
  for (int x = 0; x < kSize; ++x) raw[(kSize - 1) * kSize + x] = 90;  // buffer's last row
  // The rectangle covers ten pixels of the top row. Counting rows from the start of the buffer
  // would read 0 instead of 90.
  const int32_t rect[4] = {0, 0, 10, 1};
  ASSERT_EQ(SetAERect(context_.get(), rect), 1);
  EXPECT_EQ(MeasureMeanLevel(context_.get(), raw.data()), 90);
  // A target of 2 is too low to be kept and reads back as 4.
  SetAutoExposureTarget(context_.get(), 2);
  EXPECT_EQ(GetAutoExposureTarget(context_.get()), 4);
}

void RQ5500_CALLBACK CountCallback(const double* grey, const double*, const double*, const double*,
                                   void* argument) {
  auto* seen = static_cast<std::vector<double>*>(argument);
  // Copying all 256 bins also lets the test tell a call from none, by whether the vector is still
  // empty.
  seen->assign(grey, grey + 256);
}

using Histograms = ContextTest;

// What ComputeHistograms does once its histograms are finished.
void Publish(ProcessingContext* context) {
  context->publishedHistograms.Publish(context->histGrey, context->histRed, context->histGreen,
                                       context->histBlue);
}

TEST_F(Histograms, OneRequestOneCallbackBeforeTheLevels) {
  ContextPtr context = Create(32, 8);
  ASSERT_TRUE(context);
  const uint8_t low[4] = {50, 50, 50, 50}, high[4] = {150, 150, 150, 150};
  SetLevelRange(context.get(), low, high);
  std::vector<uint8_t> raw(32 * 8, 100), out(OutputStride(32) * 8);
  std::vector<double> seen;
  RequestHistogram(context.get(), CountCallback, &seen);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  ASSERT_EQ(seen.size(), 256u);
  // Bins hold shares of the pixels, so a uniform frame of 100 puts 1.0 in bin 100. Had the levels
  // run first, the share would be in bin 127, from (100 - 50) * 255 / 100 = 127.5.
  EXPECT_EQ(seen[100], 1.0) << "the frame before its levels";
  EXPECT_EQ(out[0], 127) << "levels applied afterwards";
  seen.clear();
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  EXPECT_TRUE(seen.empty()) << "the request is one-shot";
}

TEST_F(Histograms, AutoLevelRange) {
  ContextPtr context = Create(8, 8);
  ASSERT_TRUE(context);
  uint8_t low[4], high[4];

  AutoLevelRange(context.get());  // no histogram yet: all zero
  GetLevelRange(context.get(), low, high);
  EXPECT_EQ(low[0], 0);
  EXPECT_EQ(high[0], 255);

  for (double* h : {context->histGrey, context->histRed, context->histGreen, context->histBlue}) {
    // A flat histogram puts 1/256 in each bin. The expected range 2..253 then ends on the third
    // bin from either side, where 3/256, about 1.2 percent, has been summed.
    for (int v = 0; v < 256; ++v) h[v] = 1.0 / 256;
  }
  AutoLevelRange(context.get());
  GetLevelRange(context.get(), low, high);
  // The bins are filled but not yet published, so the range is still the full one.
  EXPECT_EQ(high[0], 255) << "histograms count once they are published";
  Publish(context.get());
  AutoLevelRange(context.get());
  GetLevelRange(context.get(), low, high);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(low[k], 2) << k;
    EXPECT_EQ(high[k], 253) << k;
  }

  for (double* h : {context->histGrey, context->histRed, context->histGreen, context->histBlue}) {
    // With one occupied bin both ends land on 100. The range before this was 2..253, so reading 0
    // and 255 afterwards proves a reset and not a leftover.
    for (int v = 0; v < 256; ++v) h[v] = v == 100 ? 1.0 : 0.0;
  }
  Publish(context.get());
  AutoLevelRange(context.get());  // low 100 = high 100: reset
  GetLevelRange(context.get(), low, high);
  EXPECT_EQ(low[3], 0);
  EXPECT_EQ(high[3], 255);
}

}  // namespace
