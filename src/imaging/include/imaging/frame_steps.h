#pragma once
// What one frame's pipeline run does, read from the context once at its start.

#include <cstdint>

#include "imaging/kernels.h"
#include "imaging/processing_context.h"
#include "imaging/vignetting.h"

namespace imaging {

struct FrameSteps {
  bool vignetting = false;
  VignettingPass vignettingPass{};
  bool histograms = false;
  HistogramCallback callback = nullptr;
  void* argument = nullptr;
  bool levels = false;
  bool monochrome = false;
  // The levels as tables of the grey plane, when they keep it grey.
  bool planeLevels = false;
  kernels::PlaneTables planeTables{};
  bool overlay = false;
  bool mirror = false;
  bool flip = false;

  // Whether the frame stays grey through every step but the vignetting's tints, and those end in
  // the levels' grey path: then the steps run on the grey plane.
  bool KeepsGrey() const;
};

// Takes the histogram request, if any, and brings the vignetting tables up to date.
void ReadFrameSteps(ProcessingContext* context, FrameSteps& steps);
// Hands the histograms to the callback the request named.
void DeliverHistograms(const ProcessingContext* context, const FrameSteps& steps);

}  // namespace imaging
