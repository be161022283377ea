#pragma once
// The camera's 32-byte serial-number record: "QV", the creation time in local time as
// yymmddhhmmss, 17 upper-case hex digits from a fresh UUID, and a terminating NUL.

#include <cstddef>

constexpr size_t kSerialNumberSize = 32;

bool IsValidSerialNumber(const char* record);
// Writes a new record to out; false when the system could give no UUID or local time.
bool MakeSerialNumber(char* out);
