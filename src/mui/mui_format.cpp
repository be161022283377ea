#include "mui/mui_format.h"

#include <cwchar>
#include <new>
#include <vector>

namespace {

// Results longer than this are not formatted in full to be cut; they show as empty text.
constexpr size_t kLongestResult = size_t{1} << 20;

// vswprintf fails on a result that does not fit, and what it leaves in the buffer then differs
// between C libraries; so a result that is too long is formatted again in a larger scratch buffer
// and cut here.
bool TryFormat(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int written = std::vswprintf(buffer, capacity, format, copy);
  va_end(copy);
  return written >= 0 && static_cast<size_t>(written) < capacity;
}

}  // namespace

void MuiFormatCut(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  buffer[0] = L'\0';
  if (format == nullptr) return;
  if (TryFormat(buffer, capacity, format, args)) return;
  buffer[0] = L'\0';
  try {
    std::vector<wchar_t> scratch;
    for (size_t size = capacity * 2; size <= kLongestResult; size *= 2) {
      scratch.resize(size);
      if (TryFormat(scratch.data(), size, format, args)) {
        std::wmemcpy(buffer, scratch.data(), capacity - 1);
        buffer[capacity - 1] = L'\0';
        return;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  buffer[0] = L'\0';
}
