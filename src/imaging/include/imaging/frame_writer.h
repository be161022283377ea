#pragma once
// The one write of a frame into the output format, with the mirror and the flip folded into it.

#include <cstdint>

#include "imaging/output_format.h"
#include "imaging/processing_context.h"

namespace imaging {

// Writes a grey plane of outputWidth x outputHeight samples (rows in the order of the BGR24
// frame's buffer rows), mirrored and flipped as asked.
void WriteGreyFrame(ProcessingContext* context, const uint8_t* plane, bool mirror, bool flip,
                    OutputFormat format, uint8_t* output);
// Turns a finished BGR24 frame into the format: BGRX32 may be written over the frame itself when
// `bgr` is `output`. Y800 carries a grey pixel's value and, where the channels differ, the
// pixel's luma by the histograms' arithmetic (kernels::Luma).
void WriteColourFrame(ProcessingContext* context, const uint8_t* bgr, OutputFormat format,
                      uint8_t* output);

}  // namespace imaging
