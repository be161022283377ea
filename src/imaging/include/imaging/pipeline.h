#pragma once
// The fixed sequence of steps that turns one raw frame into one output frame.

#include <cstdint>

#include "imaging/output_format.h"
#include "imaging/processing_context.h"

namespace imaging {

// Returns 1, or 0 without touching the output when there is no context. `raw` holds rawWidth x
// rawHeight bytes; `output` holds BGR24 rows of OutputStride(outputWidth) bytes.
int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output);
// The same in any output format, of OutputFormatBytes(format, outputWidth, outputHeight) bytes.
// Frames that stay grey take the grey plane, the others a BGR24 frame; 0 also when a Y800 output
// of a colour frame finds no memory for its BGR24 frame.
int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output,
                OutputFormat format);
// Every frame through the BGR24 frame, grey or not: the steps as they run on colour frames, which
// the grey plane must match byte for byte.
int RunColourPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output,
                      OutputFormat format);

}  // namespace imaging
