#include "imaging/pipeline.h"

#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/vignetting.h"

int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output) {
  if (context == nullptr) return 0;
  ExpandGreyToBgr(context, raw, output);
  if (context->vignettingEnable != 0 && context->distanceIndex != nullptr &&
      context->vignettingGain != nullptr) {
    CorrectVignetting(context, output);
  }
  if (context->histogramRequested != 0) {
    context->histogramRequested = 0;
    ComputeHistograms(context, output);
    const HistogramCallback callback = context->histogramCallback;
    if (callback != nullptr) {
      callback(context->histGrey, context->histRed, context->histGreen, context->histBlue,
               context->histogramCallbackArg);
    }
  }
  if (LevelsActive(context)) ApplyLevels(context, output);
  if (context->showAERect != 0) OverlayAERect(context, output);
  const int32_t flags = context->flipFlags;
  const bool mirror = (flags & kFlipMirror) != 0;
  const bool flip = (flags & kFlipVertical) != 0;
  if (mirror && flip) {
    MirrorAndFlip(context->outputWidth, context->outputHeight, output);
  } else if (mirror) {
    MirrorHorizontal(context->outputWidth, context->outputHeight, output);
  } else if (flip) {
    FlipVertical(context->outputWidth, context->outputHeight, output);
  }
  return 1;
}
