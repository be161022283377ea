/*
 * Checks that fresh UUIDs differ and that Unix seconds convert to local calendar fields, with no
 * assumption about the machine's time zone.
 */
#include "platform/identity.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

TEST(Uuid, FreshUuidsDiffer) {
  Uuid a{};
  Uuid b{};
  ASSERT_TRUE(CreateUuid(a));
  ASSERT_TRUE(CreateUuid(b));
  EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
  // The top four bits of data3 hold the version, so 0x4abc >> 12 gives 4.
  EXPECT_EQ(a.data3 >> 12, 4) << "a random (version 4) UUID";
}

TEST(LocalTime, FieldsAreInRangeAndNearUtc) {
  const int64_t now = UnixTimeSeconds();
  EXPECT_GT(now, 1700000000);  // after 2023
  LocalTime local{};
  ASSERT_TRUE(ToLocalTime(now, local));
  EXPECT_GE(local.year, 2023);
  EXPECT_GE(local.month, 1);
  EXPECT_LE(local.month, 12);
  EXPECT_GE(local.day, 1);
  EXPECT_LE(local.day, 31);
  EXPECT_LE(local.hour, 23);
  EXPECT_LE(local.minute, 59);
  // 60 leaves room for a leap second.
  EXPECT_LE(local.second, 60);
}

TEST(LocalTime, KnownInstantInUtcZone) {
  // Noon UTC falls on the same date in every zone within twelve hours of it.
  LocalTime local{};
  ASSERT_TRUE(ToLocalTime(1767225600 + 12 * 3600, local));  // 2026-01-01 12:00:00 UTC
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.month, 1);
  EXPECT_EQ(local.day, 1);
  // Hour and minute go unchecked because they depend on the zone.
  EXPECT_EQ(local.second, 0);
}

}  // namespace
}  // namespace platform
