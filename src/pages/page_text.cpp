#include "pages/page_text.h"

#include <charconv>

namespace pages {
namespace {

// Room for the longest double in fixed notation: 309 digits, sign, point and decimals.
constexpr size_t kNumberCapacity = 400;

// The digits, signs and points of a number are ASCII, so each widens to itself.
std::wstring Widen(const char* begin, const char* end) { return std::wstring(begin, end); }

}  // namespace

std::wstring DecimalText(int64_t value) {
  char digits[kNumberCapacity];
  const std::to_chars_result result = std::to_chars(digits, digits + kNumberCapacity, value);
  return Widen(digits, result.ptr);
}

std::wstring FixedPointText(double value, int decimals) {
  char digits[kNumberCapacity];
  const std::to_chars_result result =
      std::to_chars(digits, digits + kNumberCapacity, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return std::wstring();
  return Widen(digits, result.ptr);
}

}  // namespace pages
