#include <rpc.h>
#include <windows.h>

#include <cstring>

#include "platform/identity.h"

namespace platform {
namespace {
// 100-ns intervals between 1601-01-01 (FILETIME's origin) and 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
constexpr int64_t kFileTimePerSecond = 10000000LL;
}  // namespace

bool CreateUuid(Uuid& out) {
  UUID id;
  const RPC_STATUS status = UuidCreate(&id);
  if (status != RPC_S_OK) return false;
  out.data1 = id.Data1;
  out.data2 = id.Data2;
  out.data3 = id.Data3;
  std::memcpy(out.data4, id.Data4, sizeof out.data4);
  return true;
}

int64_t UnixTimeSeconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - kUnixEpochAsFileTime) / kFileTimePerSecond;
}

bool ToLocalTime(int64_t unixSeconds, LocalTime& out) {
  const int64_t ticks = unixSeconds * kFileTimePerSecond + kUnixEpochAsFileTime;
  if (ticks < 0) return false;
  FILETIME utcFile;
  utcFile.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  utcFile.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!FileTimeToSystemTime(&utcFile, &utc)) return false;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return false;
  out = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  return true;
}

}  // namespace platform
