#include "imaging/frame_writer.h"

#include <cstring>

#include "imaging/kernels.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline_buffers.h"

namespace imaging {

namespace {

// The buffer row of output row `row`: BGR24 and BGRX32 keep the BGR24 buffer's row order, Y800
// runs top-down, so its row 0 is the BGR24 buffer's last row.
int32_t SourceRow(OutputFormat format, int32_t height, int32_t row) {
  return format == OutputFormat::kGrey8TopDown ? height - 1 - row : row;
}

}  // namespace

void WriteGreyFrame(ProcessingContext* context, const uint8_t* plane, bool mirror, bool flip,
                    OutputFormat format, uint8_t* output) {
  const kernels::KernelSet& k = kernels::Active();
  const int32_t width = context->outputWidth;
  const int32_t height = context->outputHeight;
  const size_t stride = OutputFormatStride(format, width);
  if (format == OutputFormat::kBgr24 && !mirror && !flip) {
    k.expandGreyToBgr(plane, kernels::Frame{output, width, height, stride});
    return;
  }
  uint8_t* reversed = context->pipelineBuffers->row;
  // The plane's rows are read first to last, whichever output rows they become: a plane that
  // another thread has just written (the raw frame itself, when no step changed it) is read far
  // faster in the order it was written than backwards.
  const bool outputBackwards = (format == OutputFormat::kGrey8TopDown) != flip;
  for (int32_t step = 0; step < height; ++step) {
    const int32_t row = outputBackwards ? height - 1 - step : step;
    int32_t from = SourceRow(format, height, row);
    if (flip) from = height - 1 - from;
    const uint8_t* grey = plane + static_cast<size_t>(from) * width;
    if (mirror) {
      k.reverseBytes(grey, reversed, width);
      grey = reversed;
    }
    uint8_t* out = output + row * stride;
    switch (format) {
      case OutputFormat::kBgr24:
        k.expandGreyToBgr(grey, kernels::Frame{out, width, 1, stride});
        break;
      case OutputFormat::kBgrx32:
        k.expandGreyToBgrx(grey, out, width);
        break;
      case OutputFormat::kGrey8TopDown:
        std::memcpy(out, grey, static_cast<size_t>(width));
        break;
    }
  }
}

void WriteColourFrame(ProcessingContext* context, const uint8_t* bgr, OutputFormat format,
                      uint8_t* output) {
  const kernels::KernelSet& k = kernels::Active();
  const int32_t width = context->outputWidth;
  const int32_t height = context->outputHeight;
  const size_t bgrStride = OutputStride(width);
  const size_t stride = OutputFormatStride(format, width);
  if (format == OutputFormat::kGrey8TopDown) {
    const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
    const kernels::Frame frame{const_cast<uint8_t*>(bgr), width, height, bgrStride};
    k.bgrToGrey(frame, output + (height - 1) * stride, -static_cast<ptrdiff_t>(stride), luma);
    return;
  }
  if (format != OutputFormat::kBgrx32) return;
  // From the last row up: a BGRX32 row written over the frame covers only rows already read, once
  // its own row is copied aside.
  uint8_t* copy = context->pipelineBuffers->row;
  for (int32_t row = height - 1; row >= 0; --row) {
    std::memcpy(copy, bgr + row * bgrStride, 3 * static_cast<size_t>(width));
    k.bgrToBgrx(copy, output + row * stride, width);
  }
}

}  // namespace imaging
