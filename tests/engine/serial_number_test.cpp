/*
 * Checks the validator against hand-made serial numbers and the generator against the validator. A
 * number has 31 characters, made of the two-letter prefix, twelve digits of local time and 17 hex
 * digits, and fills a 32-byte array with its NUL.
 */
#include "engine/serial_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/identity.h"

namespace {

// "QV", yymmddhhmmss, 17 hex digits; the NUL comes from the array.
std::string Serial(const char* time, const char* hex = "0123456789ABCDEF0") {
  return std::string("QV") + time + hex;
}

TEST(SerialNumber, Validity) {
  struct Case {
    std::string text;
    bool valid;
  };
  // Each invalid case breaks a single field of an otherwise valid number, so a failure points to
  // the check that is missing.
  const Case cases[] = {
      {Serial("110101000000"), true},                        // 1 January 2011, 00:00:00
      {Serial("381231235959"), true},                        // the last valid second
      {Serial("100101000000"), false},                       // year 2010
      {Serial("390101000000"), false},                       // year 2039
      {Serial("111301000000"), false},                       // month 13
      {Serial("110001000000"), false},                       // month 0
      {Serial("110100000000"), false},                       // day 0
      {Serial("110132000000"), false},                       // day 32
      {Serial("110101240000"), false},                       // hour 24
      {Serial("110101006000"), false},                       // minute 60
      {Serial("110101000060"), false},                       // second 60
      {Serial("11010100x000"), false},                       // no minute digits
      {Serial("110101000000", "0123456789aBCDEF0"), false},  // lower-case hex
      {Serial("110101000000", "0123456789GBCDEF0"), false},
      {"QX" + Serial("110101000000").substr(2), false},
  };
  for (const Case& c : cases) {
    // Guards the table itself: a mistyped case of another length could be rejected for its length
    // and hide the check it was meant for.
    ASSERT_EQ(c.text.size(), kSerialNumberSize - 1) << c.text;
    char record[kSerialNumberSize] = {};
    std::memcpy(record, c.text.data(), c.text.size());
    EXPECT_EQ(IsValidSerialNumber(record), c.valid) << c.text;
  }
  char unterminated[kSerialNumberSize];
  std::memcpy(unterminated, Serial("110101000000").c_str(), kSerialNumberSize);
  // The copy included the NUL at index 31; overwriting it leaves a number whose only defect is the
  // missing terminator.
  unterminated[31] = '0';
  EXPECT_FALSE(IsValidSerialNumber(unterminated));
}

TEST(SerialNumber, NewNumbersAreValidFreshAndCarryTheLocalTime) {
  platform::LocalTime before{};
  ASSERT_TRUE(platform::ToLocalTime(platform::UnixTimeSeconds(), before));
  char first[kSerialNumberSize];
  char second[kSerialNumberSize];
  // Filled with a non-zero byte, so the terminator checked below must come from MakeSerialNumber.
  std::memset(first, 'x', sizeof first);
  ASSERT_TRUE(MakeSerialNumber(first));
  ASSERT_TRUE(MakeSerialNumber(second));
  EXPECT_EQ(std::strlen(first), kSerialNumberSize - 1);
  EXPECT_EQ(first[31], '\0');
  EXPECT_TRUE(IsValidSerialNumber(first)) << first;
  // Offset 14 skips the prefix and the time (2 + 12), as a tick of the clock alone would make
  // whole numbers differ.
  EXPECT_NE(std::string(first + 14), std::string(second + 14)) << "UUID part";
  char date[16];
  std::snprintf(date, sizeof date, "QV%02d%02d%02d", before.year % 100, before.month, before.day);
  // Unless the date changed between the two readings.
  platform::LocalTime after{};
  ASSERT_TRUE(platform::ToLocalTime(platform::UnixTimeSeconds(), after));
  if (after.day == before.day) {
    // Compares the prefix and yymmdd only; the time of day may move on between the two readings.
    EXPECT_EQ(std::string(first, 8), date);
  }
}

}  // namespace
