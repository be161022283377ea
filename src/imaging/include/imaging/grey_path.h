#pragma once
// The pipeline on the grey plane, for frames that FrameSteps::KeepsGrey: every step on one byte a
// pixel, then one write of the output.

#include <cstdint>

#include "imaging/frame_steps.h"
#include "imaging/output_format.h"
#include "imaging/processing_context.h"

namespace imaging {

void RunGreyPath(ProcessingContext* context, const uint8_t* raw, const FrameSteps& steps,
                 OutputFormat format, uint8_t* output);

}  // namespace imaging
