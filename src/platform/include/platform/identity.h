#pragma once
// Fresh UUIDs and wall-clock time in the computer's local time zone.

#include <cstdint>

namespace platform {

// A UUID in its usual field split.
struct Uuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

// A fresh random UUID from the system's generator; false when it has none to give.
bool CreateUuid(Uuid& out);

struct LocalTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
};

// Seconds since 1970-01-01 UTC.
int64_t UnixTimeSeconds();
// unixSeconds in local time, time zone and daylight saving applied; false when out of range.
bool ToLocalTime(int64_t unixSeconds, LocalTime& out);

}  // namespace platform
