#pragma once
// The fixed sequence of steps that turns one raw frame into one BGR24 output frame.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// Returns 1, or 0 without touching the output when there is no context. `raw` holds rawWidth x
// rawHeight bytes; `output` holds BGR24 rows of OutputStride(outputWidth) bytes.
int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output);

}  // namespace imaging
