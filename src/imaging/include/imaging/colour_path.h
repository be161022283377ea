#pragma once
// The pipeline on a BGR24 frame, for frames whose channels differ: each step on three bytes a
// pixel, in place, then the frame turned into the output format.

#include <cstdint>

#include "imaging/frame_steps.h"
#include "imaging/output_format.h"
#include "imaging/processing_context.h"

namespace imaging {

// False when the format needs a BGR24 frame apart from the output and none could be made.
bool RunColourPath(ProcessingContext* context, const uint8_t* raw, const FrameSteps& steps,
                   OutputFormat format, uint8_t* output);

}  // namespace imaging
