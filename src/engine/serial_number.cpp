/*
 * Checks and creates serial-number records of one fixed layout. Validation scans six time fields
 * with scanf's rules and then tests the hex digits at their fixed positions, wherever the scan
 * stopped. Creation formats the local time and parts of a fresh UUID, and succeeds only if the
 * text fills the record exactly.
 */
#include "engine/serial_number.h"

#include <cstdint>
#include <cstdio>

#include "platform/identity.h"

namespace {

constexpr size_t kTimeOffset = 2;
// Six two-character time fields follow the prefix: 2 + 6 * 2 = 14. The 17 hex digits then end
// right before the terminator at 31.
constexpr size_t kHexOffset = 14;
constexpr size_t kTerminatorOffset = kSerialNumberSize - 1;
constexpr size_t kTimeFieldWidth = 2;
// Two-digit years 11 to 38: 2011 to 2038.
constexpr unsigned kFirstYear = 11;
constexpr unsigned kYearSpan = 27;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%2u" conversion as the C library's scanf does it: leading white space skipped, then at
// most width characters of an optional sign and decimal digits, a minus sign negating modulo 2^32.
bool ScanUnsigned(const char*& text, size_t width, unsigned& value) {
  while (IsSpace(*text)) ++text;
  bool negative = false;
  size_t used = 0;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
    // The sign uses up width, so a field of two characters has room for one digit after it.
    ++used;
  }
  unsigned result = 0;
  size_t digits = 0;
  for (; used < width && *text >= '0' && *text <= '9'; ++used, ++digits, ++text) {
    result = result * 10 + static_cast<unsigned>(*text - '0');
  }
  if (digits == 0) return false;
  // "-5" becomes 4294967291, which the range checks of the caller reject, while "-0" passes as 0.
  value = negative ? 0u - result : result;
  return true;
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool IsValidSerialNumber(const char* record) {
  if (record[kTerminatorOffset] != '\0') return false;
  // The terminator above bounds the scan.
  unsigned fields[6];
  const char* cursor = record + kTimeOffset;
  for (unsigned& field : fields) {
    if (!ScanUnsigned(cursor, kTimeFieldWidth, field)) return false;
  }
  const unsigned year = fields[0], month = fields[1], day = fields[2];
  const unsigned hour = fields[3], minute = fields[4], second = fields[5];
  // One unsigned comparison covers both ends of the year range: year 10 wraps to 4294967295, far
  // above 27.
  if (year - kFirstYear > kYearSpan || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  for (size_t i = kHexOffset; i < kTerminatorOffset; ++i) {
    if (!IsUpperHexDigit(record[i])) return false;
  }
  return record[0] == 'Q' && record[1] == 'V';
}

bool MakeSerialNumber(char* out) {
  const int64_t now = platform::UnixTimeSeconds();
  platform::Uuid id{};
  platform::LocalTime local{};
  if (!platform::CreateUuid(id) || !platform::ToLocalTime(now, local)) return false;
  // Keeps the value within 0 to 99 even for a negative year, so that %02d prints exactly two
  // digits.
  const int year = (local.year % 100 + 100) % 100;
  const int written =
      std::snprintf(out, kSerialNumberSize, "QV%02d%02d%02d%02d%02d%02d%08X%04X%04X%1X", year,
                    local.month, local.day, local.hour, local.minute, local.second,
                    static_cast<unsigned>(id.data1), static_cast<unsigned>(id.data2),
                    static_cast<unsigned>(id.data3), static_cast<unsigned>(id.data4[0] & 0xF));
  out[kTerminatorOffset] = '\0';
  // snprintf returns the length without the terminator: 2 + 12 + 17 = 31. On any other length out
  // has been written but must not be used.
  return written == static_cast<int>(kTerminatorOffset);
}
