#include "imaging/measurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/context_settings.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline_buffers.h"

namespace imaging {

namespace {

// A mean level above this is saturated: auto exposure jumps to the shortest exposure at once.
constexpr int kSaturatedLevel = 250;
// Darker measurements count as this level, which keeps the correction ratio finite.
constexpr int kDarkestLevel = 1;
// Auto exposure adjusts on every third measured frame after a change.
constexpr uint32_t kFramesPerAdjustment = 3;
// The scene is stable while a level stays within this distance of the level history's mean.
constexpr int kStableLevelDistance = 8;
// No adjustment while a stable level is closer than this to the target.
constexpr int kTargetDeadBand = 8;
// A new value whose spread with the last five handed-over ones is at most this is too small a
// step to program: the last value stays.
constexpr double kExposureDampingSpread = 0.5;
constexpr double kGainDampingSpread = 3.0;

constexpr int kHistory = kAutoExposureHistoryLength;

// The bounds auto exposure keeps to, read once per step.
struct AutoExposureLimits {
  uint32_t exposureMin, exposureMax, gainMin, gainMax;
};

void ShiftIn(double history[kHistory], double value) {
  for (int i = kHistory - 1; i > 0; --i) history[i] = history[i - 1];
  history[0] = value;
}

// Population standard deviation of value and the five newest history entries.
double Spread(double value, const double history[kHistory]) {
  double samples[kHistory] = {value};
  for (int i = 1; i < kHistory; ++i) samples[i] = history[i - 1];
  double mean = 0;
  for (double s : samples) mean += s;
  mean /= kHistory;
  double squares = 0;
  for (double s : samples) squares += (s - mean) * (s - mean);
  return std::sqrt(squares / kHistory);
}

uint32_t RoundHalfUp(double value) { return static_cast<uint32_t>(value + 0.5); }

// Counts a measured frame; true on every kFramesPerAdjustment-th one since the last change.
bool AdjustmentDue(ProcessingContext* context) {
  const uint32_t frames = context->aeFrameCounter + 1;
  context->aeFrameCounter = frames;
  return frames % kFramesPerAdjustment == 0;
}

// Adds level to the level history and tells whether the scene was stable; an unstable scene
// starts the history again from level alone.
bool RecordLevel(ProcessingContext* context, int level) {
  double sum = 0;
  for (double entry : context->aeLevelHistory) sum += entry;
  const bool stable =
      std::fabs(static_cast<double>(kHistory) * level - sum) < kHistory * kStableLevelDistance &&
      sum >= 0.0;
  if (stable) {
    ShiftIn(context->aeLevelHistory, level);
  } else {
    for (double& entry : context->aeLevelHistory) entry = level;
  }
  return stable;
}

// Scales towards the target: a bright scene lowers the gain first and then the time, a dark one
// raises the time first and then the gain.
void MoveTowardsTarget(int level, uint8_t target, const AutoExposureLimits& limits,
                       uint32_t& exposure, uint32_t& gain) {
  const double ratio = static_cast<double>(target) / level;
  const double newExposure = exposure * ratio;
  const double newGain = gain * ratio;
  if (level > target) {
    if (gain > limits.gainMin) {
      gain = newGain >= limits.gainMin ? RoundHalfUp(newGain) : limits.gainMin;
    } else {
      exposure = RoundHalfUp(newExposure);
    }
  } else if (exposure < limits.exposureMax) {
    exposure = newExposure <= limits.exposureMax ? RoundHalfUp(newExposure) : limits.exposureMax;
  } else if (gain < limits.gainMax) {
    gain = newGain <= limits.gainMax ? RoundHalfUp(newGain) : limits.gainMax;
  }
}

// Keeps the values inside the limits (upper bound first), and drops steps too small to program.
void LimitAndDamp(const ProcessingContext* context, const AutoExposureLimits& limits,
                  uint32_t& exposure, uint32_t& gain) {
  if (exposure > limits.exposureMax) exposure = limits.exposureMax;
  if (exposure < limits.exposureMin) exposure = limits.exposureMin;
  if (gain > limits.gainMax) gain = limits.gainMax;
  if (gain < limits.gainMin) gain = limits.gainMin;
  if (Spread(exposure, context->aeExposureHistory) <= kExposureDampingSpread) {
    exposure = context->lastExposure;
  }
  if (Spread(gain, context->aeGainHistory) <= kGainDampingSpread) gain = context->lastGain;
}

// Stores the values, and hands changed ones to the handler with the histories brought up to date.
void HandOver(ProcessingContext* context, uint32_t exposure, uint32_t gain) {
  const auto gain16 = static_cast<uint16_t>(gain);
  context->exposureTime = exposure;
  context->exposureGain = gain16;
  if (exposure == context->lastExposure && gain16 == context->lastGain) return;
  ShiftIn(context->aeExposureHistory, exposure);
  ShiftIn(context->aeGainHistory, gain16);
  context->aeFrameCounter = 0;
  context->lastExposure = exposure;
  context->lastGain = gain16;
  const AutoExposureHandler handler = context->aeHandler;
  if (handler != nullptr) handler(exposure, gain16, context->aeHandlerArg);
}

}  // namespace

uint8_t MeasureMeanLevel(const ProcessingContext* context, const uint8_t* raw) {
  const int32_t left = std::max<int32_t>(context->aeRect[kRectLeft], 0);
  const int32_t top = std::max<int32_t>(context->aeRect[kRectTop], 0);
  const int32_t right = std::min<int32_t>(context->aeRect[kRectRight], context->rawWidth - 1);
  const int32_t bottom = std::min<int32_t>(context->aeRect[kRectBottom], context->rawHeight - 1);
  if (right <= left || bottom <= top) return 0;
  // The sum of bytes is exact in 64 bits, and so as a double.
  uint64_t sum = 0;
  const auto sumBytes = kernels::Active().sumBytes;
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* row = raw + static_cast<size_t>(context->rawHeight - 1 - y) * context->rawWidth;
    sum += sumBytes(row + left, static_cast<size_t>(right - left));
  }
  const double mean = static_cast<double>(sum) /
                      (static_cast<double>(bottom - top) * static_cast<double>(right - left));
  return mean > 255.0 ? uint8_t{255} : static_cast<uint8_t>(mean);
}

void AutoExposureStep(ProcessingContext* context, const uint8_t* raw) {
  if (context->autoExposureEnable == 0) return;
  uint32_t exposure = context->exposureTime;
  uint32_t gain = context->exposureGain;
  const uint8_t target = context->autoExposureTarget;
  const AutoExposureLimits limits{context->aeExposureMin, context->aeExposureMax,
                                  context->aeGainMin, context->aeGainMax};

  const int measured = MeasureMeanLevel(context, raw);
  if (measured > kSaturatedLevel) {
    exposure = context->exposureMin;
    gain = limits.gainMin;
  } else if (AdjustmentDue(context)) {
    const int level = std::max(measured, kDarkestLevel);
    const bool stable = RecordLevel(context, level);
    if (!(std::abs(level - target) < kTargetDeadBand && stable)) {
      MoveTowardsTarget(level, target, limits, exposure, gain);
      LimitAndDamp(context, limits, exposure, gain);
    }
  }
  HandOver(context, exposure, gain);
}

void SetAutoExposureTarget(ProcessingContext* context, uint8_t target) {
  if (context != nullptr) {
    context->autoExposureTarget = target < kMinAutoExposureTarget ? kMinAutoExposureTarget : target;
  }
}

uint8_t GetAutoExposureTarget(const ProcessingContext* context) {
  return context != nullptr ? context->autoExposureTarget.load() : uint8_t{0};
}

void RequestHistogram(ProcessingContext* context, HistogramCallback callback, void* argument) {
  if (context != nullptr) context->histogramRequest.Arm(callback, argument);
}

namespace {

// Grey pixels add to red, green and blue at their value and to the grey histogram at their luma;
// then every histogram becomes fractions of the pixel count, kept and published.
void FinishHistograms(ProcessingContext* context, kernels::HistogramCounts& counts) {
  const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
  for (int v = 0; v < 256; ++v) {
    const auto u = static_cast<uint8_t>(v);
    counts.luma[kernels::Luma(luma, u, u, u)] += counts.greyPixels[v];
    counts.red[v] += counts.greyPixels[v];
    counts.green[v] += counts.greyPixels[v];
    counts.blue[v] += counts.greyPixels[v];
  }
  const double pixels =
      static_cast<double>(context->outputWidth) * static_cast<double>(context->outputHeight);
  for (int v = 0; v < 256; ++v) {
    context->histGrey[v] = counts.luma[v] / pixels;
    context->histRed[v] = counts.red[v] / pixels;
    context->histGreen[v] = counts.green[v] / pixels;
    context->histBlue[v] = counts.blue[v] / pixels;
  }
  context->publishedHistograms.Publish(context->histGrey, context->histRed, context->histGreen,
                                       context->histBlue);
}

// The plane's counts as pixel counts, emptied again for the next frame. A pair adds to both of its
// values; a tinted sample is the pixel its tint code describes.
void ResolveGreyCounts(const kernels::LumaTables& luma, kernels::GreyCounts& grey,
                       kernels::HistogramCounts& counts) {
  for (int first = 0; first < 256; ++first) {
    const uint32_t* pairs = grey.pairs + 256 * first;
    uint32_t sum = 0;
    for (int second = 0; second < 256; ++second) {
      sum += pairs[second];
      counts.greyPixels[second] += pairs[second];
    }
    counts.greyPixels[first] += sum;
  }
  for (int key = 0; key < 256 * kernels::kTintCodes; ++key) {
    const uint32_t n = grey.single[key];
    const auto red = static_cast<uint8_t>(key >> 2);
    const int tint = key & 3;
    if (tint == 0) {
      counts.greyPixels[red] += n;
      continue;
    }
    const auto blue = static_cast<uint8_t>(red - ((tint & kernels::kTintBlue) != 0 ? 1 : 0));
    const auto green = static_cast<uint8_t>(red - ((tint & kernels::kTintGreen) != 0 ? 1 : 0));
    counts.luma[kernels::Luma(luma, blue, green, red)] += n;
    counts.blue[blue] += n;
    counts.green[green] += n;
    counts.red[red] += n;
  }
  std::memset(&grey, 0, sizeof grey);
}

}  // namespace

void ComputeHistograms(ProcessingContext* context, const uint8_t* buffer) {
  kernels::HistogramCounts counts{};
  const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
  const kernels::Frame frame{const_cast<uint8_t*>(buffer), context->outputWidth,
                             context->outputHeight, OutputStride(context->outputWidth)};
  kernels::Active().countHistograms(frame, luma, counts);
  FinishHistograms(context, counts);
}

void ComputeGreyHistograms(ProcessingContext* context, const uint8_t* plane, const uint8_t* tints) {
  kernels::GreyCounts& grey = *context->pipelineBuffers->greyCounts;
  const size_t samples =
      static_cast<size_t>(context->outputWidth) * static_cast<size_t>(context->outputHeight);
  kernels::Active().countGrey(plane, tints, samples, grey);
  kernels::HistogramCounts counts{};
  const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
  ResolveGreyCounts(luma, grey, counts);
  FinishHistograms(context, counts);
}

namespace {

constexpr double kClipFraction = 0.006;

int LowPoint(const double* h) {
  double sum = 0;
  for (int i = 0; i <= 254; ++i) {
    sum += h[i];
    if (std::fabs(sum + h[i + 1] - kClipFraction) > std::fabs(sum - kClipFraction)) return i + 1;
  }
  return 0;
}

int HighPoint(const double* h) {
  double sum = 0;
  for (int i = 255; i >= 1; --i) {
    sum += h[i];
    if (std::fabs(sum + h[i - 1] - kClipFraction) > std::fabs(sum - kClipFraction)) return i - 1;
  }
  return 255;
}

}  // namespace

void AutoLevelRange(ProcessingContext* context) {
  if (context == nullptr) return;
  // The streaming thread may be computing new histograms meanwhile: read the last finished ones.
  HistogramSet latest;
  context->publishedHistograms.ReadLatest(latest);
  const double* histograms[4] = {latest.grey, latest.red, latest.green, latest.blue};
  int low = 255;
  int high = 0;
  for (const double* h : histograms) {
    const int l = LowPoint(h);
    const int hi = HighPoint(h);
    if (l < low) low = l;
    if (hi > high) high = hi;
  }
  const uint8_t lows[4] = {static_cast<uint8_t>(low), static_cast<uint8_t>(low),
                           static_cast<uint8_t>(low), static_cast<uint8_t>(low)};
  const uint8_t highs[4] = {static_cast<uint8_t>(high), static_cast<uint8_t>(high),
                            static_cast<uint8_t>(high), static_cast<uint8_t>(high)};
  SetLevelRange(context, lows, highs);
}

}  // namespace imaging
