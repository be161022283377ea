#pragma once
// The per-engine record of camera settings, ranges, derived tables, measurements, the fault-pixel
// list and two callback slots, shared by every processing step. It has no lock: the acquisition
// thread, the streaming thread and control calls read and write it directly, and a setting changed
// during a frame takes effect from the next one. Fields that several threads share are Relaxed, so
// those accesses are well defined; tables that a step reads per pixel are copied by the step (or
// written only while streaming is stopped).

#include <cstdint>

#include "imaging/fault_pixel.h"
#include "imaging/histogram_request.h"
#include "imaging/published_histograms.h"
#include "platform/relaxed.h"
#include "rq5500/rq5500_callbacks.h"  // dependency-free: the callback types applications give

namespace imaging {

// Receives the exposure time (microseconds) and gain (100 = 1.0x) that auto exposure picked.
using AutoExposureHandler = void (*)(uint32_t exposureTime, uint16_t gain, void* argument);

// Indices of levelLow, levelHigh.
enum LevelChannel { kLevelBlue = 0, kLevelGreen = 1, kLevelRed = 2, kLevelGrey = 3 };
// Indices of the rectangles {left, top, right, bottom}; right and bottom are exclusive.
enum RectSide { kRectLeft = 0, kRectTop = 1, kRectRight = 2, kRectBottom = 3 };

// Entries of each auto-exposure history, newest first.
constexpr int kAutoExposureHistoryLength = 6;

// Bits of flipFlags.
constexpr int32_t kFlipMirror = 1;    // mirror each row
constexpr int32_t kFlipVertical = 2;  // reverse the row order

template <typename T>
using Shared = platform::Relaxed<T>;

struct VignettingCache;
struct PipelineBuffers;

struct ProcessingContext {
  Shared<int32_t> autoExposureEnable;
  Shared<uint8_t> autoExposureTarget;
  Shared<uint32_t> exposureTime;
  Shared<uint16_t> exposureGain;
  Shared<int32_t> hue;
  Shared<int32_t> saturation;
  Shared<int32_t> brightness;
  Shared<int32_t> contrast;
  Shared<int32_t> gamma;
  Shared<int32_t> monochrome;
  Shared<int32_t> flipFlags;
  Shared<uint8_t> levelLow[4];
  Shared<uint8_t> levelHigh[4];
  int32_t aeRectStored[4];
  int32_t awbRectStored[4];
  uint8_t bitDepth;
  const wchar_t* settingsKeyPath;   // not owned
  const wchar_t* settingsSection;   // not owned
  const wchar_t* settingsFileSpec;  // not owned
  int32_t outputWidth;
  int32_t outputHeight;
  int32_t rawWidth;
  int32_t rawHeight;
  Shared<int32_t> aeRect[4];
  Shared<int32_t> awbRect[4];
  Shared<int32_t> overlayCounter;
  Shared<int32_t> showAERect;
  Shared<int32_t> vignettingEnable;
  Shared<double> vignettingAmount;
  Shared<double> vignettingMidPoint;
  Shared<uint16_t> lastGain;
  Shared<uint16_t> gainMin;
  Shared<uint16_t> gainMax;
  Shared<uint16_t> gainDefault;
  Shared<uint16_t> aeGainMin;
  Shared<uint16_t> aeGainMax;
  Shared<uint32_t> exposureMin;
  Shared<uint32_t> exposureMax;
  Shared<uint32_t> exposureDefault;
  Shared<uint32_t> aeExposureMin;
  Shared<uint32_t> aeExposureMax;
  Shared<uint32_t> lastExposure;
  Shared<uint32_t> aeFrameCounter;
  int32_t faultPixelCount;
  Shared<AutoExposureHandler> aeHandler;
  Shared<void*> aeHandlerArg;
  HistogramRequest histogramRequest;  // its callback gets histGrey, histRed, histGreen, histBlue
  Shared<double>* vignettingGain;     // owned, n + 1 entries
  // Owned: per-pixel-value outputs derived from vignettingGain by the step that applies them.
  VignettingCache* vignettingCache;
  PipelineBuffers* pipelineBuffers;  // owned: the frame path's working memory
  // The streaming thread's own histograms, which the histogram callback receives; other threads
  // read the copies published after each computation.
  double histGrey[256];
  double histRed[256];
  double histGreen[256];
  double histBlue[256];
  PublishedHistograms publishedHistograms;
  FaultPixel faultPixels[kMaxFaultPixels + 1];
  Shared<uint8_t> levelTableGrey[256];
  Shared<uint8_t> levelTableRed[256];
  Shared<uint8_t> levelTableGreen[256];
  Shared<uint8_t> levelTableBlue[256];
  double lumaRed[256];
  double lumaGreen[256];
  double lumaBlue[256];
  double aeLevelHistory[kAutoExposureHistoryLength];
  double aeExposureHistory[kAutoExposureHistoryLength];
  double aeGainHistory[kAutoExposureHistoryLength];
};

}  // namespace imaging
