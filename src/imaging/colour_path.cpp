#include "imaging/colour_path.h"

#include "imaging/frame_geometry.h"
#include "imaging/frame_writer.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/pipeline_buffers.h"
#include "imaging/vignetting.h"

namespace imaging {

bool RunColourPath(ProcessingContext* context, const uint8_t* raw, const FrameSteps& steps,
                   OutputFormat format, uint8_t* output) {
  // A BGRX32 output holds the BGR24 frame in its first bytes; a Y800 one is too small.
  uint8_t* bgr = format == OutputFormat::kGrey8TopDown ? ColourFrame(context) : output;
  if (bgr == nullptr) return false;
  ExpandGreyToBgr(context, raw, bgr);
  if (steps.vignetting) CorrectVignetting(context, bgr);
  if (steps.histograms) {
    ComputeHistograms(context, bgr);
    DeliverHistograms(context, steps);
  }
  if (steps.levels) ApplyLevels(context, bgr);
  if (steps.overlay) OverlayAERect(context, bgr);
  const int32_t width = context->outputWidth;
  const int32_t height = context->outputHeight;
  if (steps.mirror && steps.flip) {
    MirrorAndFlip(width, height, bgr);
  } else if (steps.mirror) {
    MirrorHorizontal(width, height, bgr);
  } else if (steps.flip) {
    FlipVertical(width, height, bgr);
  }
  WriteColourFrame(context, bgr, format, output);
  return true;
}

}  // namespace imaging
