#include <cwchar>

#include "platform/wide_format.h"

namespace platform {

void FormatWideCut(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  buffer[0] = L'\0';
  if (format == nullptr) return;
  // mingw-w64's own formatter (the C++ default) answers the whole result's length as snprintf
  // does, having written its first capacity - 1 characters and the terminator.
  if (std::vswprintf(buffer, capacity, format, args) < 0) buffer[0] = L'\0';
}

}  // namespace platform
