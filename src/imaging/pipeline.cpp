#include "imaging/pipeline.h"

#include "imaging/colour_path.h"
#include "imaging/frame_steps.h"
#include "imaging/grey_path.h"

namespace imaging {

int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output) {
  return RunPipeline(context, raw, output, OutputFormat::kBgr24);
}

int RunPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output,
                OutputFormat format) {
  if (context == nullptr) return 0;
  FrameSteps steps;
  ReadFrameSteps(context, steps);
  if (steps.KeepsGrey()) {
    RunGreyPath(context, raw, steps, format, output);
    return 1;
  }
  return RunColourPath(context, raw, steps, format, output) ? 1 : 0;
}

int RunColourPipeline(ProcessingContext* context, const uint8_t* raw, uint8_t* output,
                      OutputFormat format) {
  if (context == nullptr) return 0;
  FrameSteps steps;
  ReadFrameSteps(context, steps);
  return RunColourPath(context, raw, steps, format, output) ? 1 : 0;
}

}  // namespace imaging
