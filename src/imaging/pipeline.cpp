#include "imaging/pipeline.h"

#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/vignetting.h"

namespace imaging {

int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output) {
  if (context == nullptr) return 0;
  ExpandGreyToBgr(context, raw, output);
  if (context->vignettingEnable != 0 && context->distanceIndex != nullptr &&
      context->vignettingGain != nullptr) {
    CorrectVignetting(context, output);
  }
  HistogramCallback callback = nullptr;
  void* argument = nullptr;
  if (context->histogramRequest.Take(callback, argument)) {
    ComputeHistograms(context, output);
    if (callback != nullptr) {
      callback(context->histGrey, context->histRed, context->histGreen, context->histBlue,
               argument);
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

}  // namespace imaging
