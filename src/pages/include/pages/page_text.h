#pragma once
// Numbers as the pages show and read them in value labels and fields: decimal integers ("%d") and
// fixed decimals ("%.Nf"), always with a decimal point whatever locale the host process has set,
// so that a text a page shows is one it can read back; and the characters a number is read from.

#include <cstdint>
#include <string>

namespace pages {

std::wstring DecimalText(int64_t value);
// value rounded to `decimals` places after the point (0 to 9).
std::wstring FixedPointText(double value, int decimals);

// The ASCII digits only: other scripts' digits are no part of a number here.
inline bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// The blanks that may stand before a number: space, tab and the line and page breaks.
inline bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

}  // namespace pages
