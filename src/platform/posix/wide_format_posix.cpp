#include <cerrno>
#include <cwchar>

#include "platform/wide_format.h"

namespace platform {

void FormatWideCut(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  buffer[0] = L'\0';
  if (format == nullptr) return;
  // glibc writes the first capacity - 1 characters of a result that does not fit and then fails
  // without terminating them and without an error number; real errors set one.
  errno = 0;
  const int written = std::vswprintf(buffer, capacity, format, args);
  if (written >= 0) return;
  if (errno == 0) {
    buffer[capacity - 1] = L'\0';
  } else {
    buffer[0] = L'\0';
  }
}

}  // namespace platform
