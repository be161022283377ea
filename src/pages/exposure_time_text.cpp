#include "pages/exposure_time_text.h"

#include <algorithm>
#include <optional>
#include <string>

#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"
#include "pages/page_text.h"

namespace pages {
namespace {

constexpr int64_t kMillisecondDigits = 3;  // a millisecond is 10^3 microseconds
// Exponents are read no further than this: any larger one is far outside every exposure time,
// and the limit keeps the arithmetic on them small.
constexpr int64_t kExponentLimit = 1000000;
// Microsecond counts with more digits than this are far beyond the longest exposure time.
constexpr size_t kMicrosecondDigitsMax = 10;

// A decimal number as typed: (negative ? -1 : 1) x digits x 10^scale. Kept in its digits, so that
// truncating it to whole microseconds is exact; in binary floating point 1.001 ms would be
// 1000.9999999999999 us and truncate to 1000.
struct TypedDecimal {
  bool negative = false;
  std::string digits;  // significant digits, without leading zeros; empty for zero
  int64_t scale = 0;
};

bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }

// The digits of p onwards, appended to the number; returns the end of them.
const wchar_t* TakeDigits(const wchar_t* p, TypedDecimal& number, bool fraction) {
  for (; IsDecimalDigit(*p); ++p) {
    if (!number.digits.empty() || *p != L'0') number.digits.push_back(static_cast<char>(*p));
    if (fraction) --number.scale;
  }
  return p;
}

// An exponent ("e", optional sign, digits) at p, added to the scale; returns its end, or p when
// none is there (an "e" without digits is no part of the number).
const wchar_t* TakeExponent(const wchar_t* p, TypedDecimal& number) {
  if (*p != L'e' && *p != L'E') return p;
  const wchar_t* q = p + 1;
  const bool negative = *q == L'-';
  if (IsSign(*q)) ++q;
  if (!IsDecimalDigit(*q)) return p;
  int64_t exponent = 0;
  for (; IsDecimalDigit(*q); ++q) {
    exponent = std::min(exponent * 10 + (*q - L'0'), kExponentLimit);
  }
  number.scale += negative ? -exponent : exponent;
  return q;
}

// The whole text as a decimal number after optional blanks: sign, digits with an optional point,
// optional exponent. None when it holds no digit or anything follows the number.
std::optional<TypedDecimal> ParseWholeDecimal(const wchar_t* text) {
  while (IsBlank(*text)) ++text;
  TypedDecimal number;
  if (IsSign(*text)) number.negative = *text++ == L'-';
  const wchar_t* p = TakeDigits(text, number, false);
  bool anyDigit = p != text;
  if (*p == L'.') {
    const wchar_t* const fraction = p + 1;
    p = TakeDigits(fraction, number, true);
    anyDigit = anyDigit || p != fraction;
  }
  if (!anyDigit) return std::nullopt;
  p = TakeExponent(p, number);
  if (*p != L'\0') return std::nullopt;
  return number;
}

// The number of milliseconds as whole microseconds, truncated toward zero; none when it has more
// digits than any exposure time.
std::optional<uint64_t> TruncatedMicroseconds(const TypedDecimal& milliseconds) {
  std::string digits = milliseconds.digits;
  const int64_t shift = milliseconds.scale + kMillisecondDigits;
  if (digits.empty()) return 0;
  if (shift < 0) {
    const uint64_t dropped = static_cast<uint64_t>(-shift);
    if (dropped >= digits.size()) return 0;
    digits.resize(digits.size() - static_cast<size_t>(dropped));
  } else {
    if (static_cast<uint64_t>(shift) > kMicrosecondDigitsMax) return std::nullopt;
    digits.append(static_cast<size_t>(shift), '0');
  }
  if (digits.size() > kMicrosecondDigitsMax) return std::nullopt;
  uint64_t value = 0;
  for (const char digit : digits) value = value * 10 + static_cast<uint64_t>(digit - '0');
  return value;
}

ExposureTextCheck Refused(const wchar_t* message) {
  ExposureTextCheck check;
  check.message = message;
  return check;
}

}  // namespace

ExposureTextCheck ValidateExposureText(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return Refused(kExposureTextEmpty);
  const std::optional<TypedDecimal> milliseconds = ParseWholeDecimal(text);
  if (!milliseconds) return Refused(kExposureTextInvalid);
  // A negative time truncates to 0 at best, below the shortest time like every other one.
  const std::optional<uint64_t> timeUs = TruncatedMicroseconds(*milliseconds);
  if (milliseconds->negative || !timeUs || *timeUs < kExposureTimeMinUs ||
      *timeUs > kExposureTimeMaxUs) {
    return Refused(kExposureTextOutOfRange);
  }
  ExposureTextCheck check;
  check.timeUs = static_cast<uint32_t>(*timeUs);
  return check;
}

std::wstring ExposureRangeText(const wchar_t* rangeLabel) {
  // The label goes in as it stands: a translation with a per cent sign in it stays text.
  return std::wstring(rangeLabel != nullptr ? rangeLabel : L"") + L" [" +
         ExposureEditText(kExposureTimeMinUs) + L", " + ExposureEditText(kExposureTimeMaxUs) +
         L"] ms";
}

}  // namespace pages
