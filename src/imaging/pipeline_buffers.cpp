#include "imaging/pipeline_buffers.h"

#include <new>

#include "imaging/output_stride.h"

namespace imaging {

PipelineBuffers::~PipelineBuffers() {
  delete[] plane;
  delete[] tints;
  delete[] row;
  delete greyCounts;
  delete[] colourFrame;
}

bool AllocatePipelineBuffers(ProcessingContext* context) {
  const size_t samples =
      static_cast<size_t>(context->outputWidth) * static_cast<size_t>(context->outputHeight);
  auto* buffers = new (std::nothrow) PipelineBuffers;
  context->pipelineBuffers = buffers;
  if (buffers == nullptr) return false;
  buffers->plane = new (std::nothrow) uint8_t[samples];
  buffers->tints = new (std::nothrow) uint8_t[samples];
  buffers->row = new (std::nothrow) uint8_t[OutputStride(context->outputWidth)];
  buffers->greyCounts = new (std::nothrow) kernels::GreyCounts();
  if (buffers->plane == nullptr || buffers->tints == nullptr || buffers->row == nullptr ||
      buffers->greyCounts == nullptr) {
    FreePipelineBuffers(context);
    return false;
  }
  return true;
}

void FreePipelineBuffers(ProcessingContext* context) {
  delete context->pipelineBuffers;
  context->pipelineBuffers = nullptr;
}

uint8_t* ColourFrame(ProcessingContext* context) {
  PipelineBuffers* buffers = context->pipelineBuffers;
  if (buffers->colourFrame == nullptr) {
    buffers->colourFrame = new (std::nothrow)
        uint8_t[OutputStride(context->outputWidth) * static_cast<size_t>(context->outputHeight)];
  }
  return buffers->colourFrame;
}

}  // namespace imaging
