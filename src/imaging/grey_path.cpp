/*
 * Runs a frame's steps on one byte per pixel, moving grey from the raw frame to buffers.plane once
 * a step has to write. Histograms are counted after vignetting but before levels and overlay, so
 * neither affects them.
 */
#include "imaging/grey_path.h"

#include <cstring>

#include "imaging/frame_geometry.h"
#include "imaging/frame_writer.h"
#include "imaging/kernels.h"
#include "imaging/measurement.h"
#include "imaging/pipeline_buffers.h"
#include "imaging/vignetting.h"

namespace imaging {

void RunGreyPath(ProcessingContext* context, const uint8_t* raw, const FrameSteps& steps,
                 OutputFormat format, uint8_t* output) {
  const kernels::KernelSet& k = kernels::Active();
  PipelineBuffers& buffers = *context->pipelineBuffers;
  const int32_t width = context->outputWidth;
  const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(context->outputHeight);
  // The raw frame stands for the plane until a step changes it.
  const uint8_t* grey = raw;
  const uint8_t* tints = nullptr;
  if (steps.vignetting) {
    CorrectVignettingGrey(steps.vignettingPass, raw, buffers.plane, buffers.tints);
    grey = buffers.plane;
    if (!steps.vignettingPass.tintFree) tints = buffers.tints;
  }
  if (steps.histograms) {
    ComputeGreyHistograms(context, grey, tints);
    DeliverHistograms(context, steps);
  }
  if (steps.levels) {
    // The tables are chosen by tint code, so the tints are used up here and must not be applied
    // again.
    k.applyPlaneTables(grey, tints, buffers.plane, samples, steps.planeTables);
    grey = buffers.plane;
    tints = nullptr;
  }
  if (steps.overlay) {
    // The raw frame is read-only, so it is copied before the inversion; a plane already written by
    // an earlier step needs no copy.
    if (grey != buffers.plane) std::memcpy(buffers.plane, grey, samples);
    grey = buffers.plane;
    OverlayAERectGrey(context, buffers.plane);
  }
  WriteGreyFrame(context, grey, steps.mirror, steps.flip, format, output);
}

}  // namespace imaging
