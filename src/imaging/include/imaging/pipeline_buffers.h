#pragma once
// The working memory of the frame path, allocated with the context so that no frame allocates:
// the grey plane the steps work on while the frame stays grey, the tint codes of the vignetting
// correction, the counts of the plane's histograms and one row for the writes.

#include <cstddef>
#include <cstdint>

#include "imaging/kernels.h"
#include "imaging/processing_context.h"

namespace imaging {

struct PipelineBuffers {
  uint8_t* plane = nullptr;  // outputWidth x outputHeight samples
  uint8_t* tints = nullptr;  // a tint code per sample
  uint8_t* row = nullptr;    // one BGR24 row
  kernels::GreyCounts* greyCounts = nullptr;
  // A BGR24 frame for the colour path when the output cannot hold one; made on first need.
  uint8_t* colourFrame = nullptr;

  ~PipelineBuffers();
};

// False when an allocation failed; what was allocated is then freed again.
bool AllocatePipelineBuffers(ProcessingContext* context);
void FreePipelineBuffers(ProcessingContext* context);
// The colour frame, made when first asked for; null when that fails.
uint8_t* ColourFrame(ProcessingContext* context);

}  // namespace imaging
