/*
 * Takes one snapshot of the context's switches per frame, so later steps agree on what to do even
 * if a setter runs meanwhile. ReadFrameSteps must fill the steps before KeepsGrey or
 * DeliverHistograms uses them.
 */
#include "imaging/frame_steps.h"

#include "imaging/levels.h"

namespace imaging {

// Tints survive only if monochrome levels follow to absorb them; without levels, a tinted frame is
// not grey.
bool FrameSteps::KeepsGrey() const {
  if (levels && !planeLevels) return false;
  if (!vignetting || vignettingPass.tintFree) return true;
  return vignettingPass.nearGrey && levels && monochrome;
}

void ReadFrameSteps(ProcessingContext* context, FrameSteps& steps) {
  steps.vignetting =
      context->vignettingEnable != 0 && PrepareVignetting(context, steps.vignettingPass);
  // Taking consumes the request, so this runs once a frame.
  steps.histograms = context->histogramRequest.Take(steps.callback, steps.argument);
  steps.levels = LevelsActive(context);
  steps.monochrome = context->monochrome != 0;
  steps.planeLevels =
      steps.levels && PlaneLevelTables(context, steps.monochrome, steps.planeTables);
  steps.overlay = context->showAERect != 0;
  const int32_t flags = context->flipFlags;
  steps.mirror = (flags & kFlipMirror) != 0;
  steps.flip = (flags & kFlipVertical) != 0;
}

void DeliverHistograms(const ProcessingContext* context, const FrameSteps& steps) {
  if (steps.callback == nullptr) return;
  steps.callback(context->histGrey, context->histRed, context->histGreen, context->histBlue,
                 steps.argument);
}

}  // namespace imaging
