#pragma once
// The layouts one pipeline run can write its frame in.

#include <cstddef>
#include <cstdint>

namespace imaging {

enum class OutputFormat {
  kBgr24,         // bottom-up B, G, R rows of OutputStride(width) bytes
  kBgrx32,        // bottom-up B, G, R, 0xFF rows of 4 x width bytes: the BGR24 frame's bytes
  kGrey8TopDown,  // top-down grey rows of width rounded up to 4 bytes: the BGR24 frame's picture
};

// Bytes from one row to the next.
size_t OutputFormatStride(OutputFormat format, int32_t width);
// Bytes of a whole frame.
size_t OutputFormatBytes(OutputFormat format, int32_t width, int32_t height);

}  // namespace imaging
