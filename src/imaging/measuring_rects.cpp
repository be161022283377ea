#include "imaging/measuring_rects.h"

#include "imaging/rect_units.h"

namespace imaging {

namespace {

int GetRect(const ProcessingContext* context, const Shared<int32_t> raw[4], int32_t rect[4]) {
  // Callers pass null for raw along with a null context, so this test must come before the
  // conversion.
  if (context == nullptr) return 0;
  RawRectToOutput(context, raw, rect);
  return 1;
}

bool ValidRect(const ProcessingContext* context, const int32_t rect[4]) {
  return rect[kRectLeft] < rect[kRectRight] && rect[kRectTop] < rect[kRectBottom] &&
         rect[kRectLeft] >= 0 && rect[kRectTop] >= 0 && rect[kRectRight] < context->outputWidth &&
         rect[kRectBottom] < context->outputHeight;
}

}  // namespace

int GetAERect(const ProcessingContext* context, int32_t rect[4]) {
  return GetRect(context, context != nullptr ? context->aeRect : nullptr, rect);
}

int GetAWBRect(const ProcessingContext* context, int32_t rect[4]) {
  return GetRect(context, context != nullptr ? context->awbRect : nullptr, rect);
}

int GetMeasureRect(const ProcessingContext* context, int32_t rect[4]) {
  return GetAWBRect(context, rect);
}

int SetAERect(ProcessingContext* context, const int32_t rect[4]) {
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  // Truncation both ways can lose a pixel: with 640 output and 1600 raw columns, left 101 is
  // stored as 252 and reads back as 100.
  OutputRectToRaw(context, rect, context->aeRect);
  return 1;
}

int SetAWBRect(ProcessingContext* context, const int32_t rect[4]) {
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  OutputRectToRaw(context, rect, context->awbRect);
  return 1;
}

int SetMeasureRect(ProcessingContext* context, const int32_t rect[4]) {
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  OutputRectToRaw(context, rect, context->aeRect);
  OutputRectToRaw(context, rect, context->awbRect);
  return 1;
}

}  // namespace imaging
