#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/identity.h"

namespace platform {

bool CreateUuid(Uuid& out) {
  uint8_t bytes[16];
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != sizeof bytes) return false;
  // Version 4 (random) and the standard variant, as the system generators produce.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  out.data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
              bytes[3];
  out.data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  out.data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(out.data4, bytes + 8, sizeof out.data4);
  return true;
}

int64_t UnixTimeSeconds() { return static_cast<int64_t>(time(nullptr)); }

bool ToLocalTime(int64_t unixSeconds, LocalTime& out) {
  const time_t t = static_cast<time_t>(unixSeconds);
  tm parts{};
  if (localtime_r(&t, &parts) == nullptr) return false;
  out = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
         parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  return true;
}

}  // namespace platform
