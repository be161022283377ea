#include "imaging/output_format.h"

#include "imaging/output_stride.h"

namespace imaging {

size_t OutputFormatStride(OutputFormat format, int32_t width) {
  switch (format) {
    case OutputFormat::kBgrx32:
      return 4 * static_cast<size_t>(width);
    case OutputFormat::kGrey8TopDown:
      return (static_cast<size_t>(width) + 3) / 4 * 4;
    case OutputFormat::kBgr24:
      break;
  }
  return OutputStride(width);
}

size_t OutputFormatBytes(OutputFormat format, int32_t width, int32_t height) {
  return OutputFormatStride(format, width) * static_cast<size_t>(height);
}

}  // namespace imaging
