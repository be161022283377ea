#include "pages/exposure_time_text.h"

#include <gtest/gtest.h>

#include <string>

#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"

namespace pages {
namespace {

struct TextCase {
  const wchar_t* text;
  const wchar_t* message;  // null: accepted
  uint32_t timeUs;         // when accepted
};

TEST(ExposureTimeText, AcceptsAndRefuses) {
  const TextCase cases[] = {
      {L"0.127", nullptr, 127},
      {L"0.126", kExposureTextOutOfRange, 0},
      {L"60000", nullptr, 60000000},
      {L"60000.0001", nullptr, 60000000},  // truncated to whole microseconds
      {L"60000.001", kExposureTextOutOfRange, 0},
      {L"60001", kExposureTextOutOfRange, 0},
      {L" 5", nullptr, 5000},
      {L"\t+5", nullptr, 5000},
      {L"5 ", kExposureTextInvalid, 0},
      {L"5ms", kExposureTextInvalid, 0},
      {L"abc", kExposureTextInvalid, 0},
      {L".", kExposureTextInvalid, 0},
      {L" ", kExposureTextInvalid, 0},
      {L"-", kExposureTextInvalid, 0},
      {L"5,5", kExposureTextInvalid, 0},
      {L"5e", kExposureTextInvalid, 0},  // an exponent needs digits
      {L"0x10", kExposureTextInvalid, 0},
      {L"inf", kExposureTextInvalid, 0},
      {L"", kExposureTextEmpty, 0},
      {nullptr, kExposureTextEmpty, 0},
      {L"5.", nullptr, 5000},
      {L".5", nullptr, 500},
      {L"1.5e2", nullptr, 150000},
      {L"15E-1", nullptr, 1500},
      {L"-5", kExposureTextOutOfRange, 0},
      {L"1e999", kExposureTextOutOfRange, 0},  // beyond a double
      {L"1e-999", kExposureTextOutOfRange, 0},
      {L"4294968", kExposureTextOutOfRange, 0},  // more microseconds than 32 bits hold
      {L"1e99999999999999999999", kExposureTextOutOfRange, 0},
      {L"-0", kExposureTextOutOfRange, 0},
      // Truncated on the decimal typed, not on its nearest double (1000.9999999999999 us).
      {L"1.001", nullptr, 1001},
      {L"1.000999999999999999", nullptr, 1000},
      {L"0.1269", kExposureTextOutOfRange, 0},
      {L"000.12700", nullptr, 127},
      {L"0.0000127e4", nullptr, 127},
      {L"127e-3", nullptr, 127},
  };
  for (const TextCase& c : cases) {
    const std::wstring shown = c.text != nullptr ? c.text : L"(null)";
    const ExposureTextCheck check = ValidateExposureText(c.text);
    if (c.message == nullptr) {
      EXPECT_TRUE(check.valid()) << shown;
      EXPECT_EQ(check.timeUs, c.timeUs) << shown;
    } else {
      ASSERT_FALSE(check.valid()) << shown;
      EXPECT_EQ(std::wstring(check.message), c.message) << shown;
    }
  }
}

TEST(ExposureTimeText, MessagesInEnglish) {
  EXPECT_EQ(std::wstring(kExposureTextEmpty), L"The exposure time must not be empty.");
  EXPECT_EQ(std::wstring(kExposureTextInvalid), L"The exposure time is invalid.");
  EXPECT_EQ(std::wstring(kExposureTextOutOfRange), L"The exposure time is out of range.");
}

TEST(ExposureTimeText, UpDownContinuesFromTheTypedTime) {
  // The edit's change moves the up-down to the typed time; a step up shows the next microsecond.
  const ExposureTextCheck typed = ValidateExposureText(L"5.5");
  ASSERT_TRUE(typed.valid());
  EXPECT_EQ(typed.timeUs, 5500u);
  EXPECT_EQ(ExposureEditText(typed.timeUs + kExposureUpDownStepUs), L"5.501");
}

TEST(ExposureTimeText, EveryShownTimeReadsBackExactly) {
  // What the dialog writes into its edit (on opening and on each up-down step) it reads back as
  // the same time; otherwise the edit's change would move the up-down back a step and its arrows
  // could not get past such a time.
  for (uint32_t time = kExposureTimeMinUs; time < 20000; ++time) {
    ASSERT_EQ(ValidateExposureText(ExposureEditText(time).c_str()).timeUs, time);
  }
  for (uint32_t time = 20000; time < kExposureTimeMaxUs; time += 997) {
    ASSERT_EQ(ValidateExposureText(ExposureEditText(time).c_str()).timeUs, time);
  }
  EXPECT_EQ(ValidateExposureText(ExposureEditText(kExposureTimeMaxUs).c_str()).timeUs,
            kExposureTimeMaxUs);
}

TEST(ExposureTimeText, RangeLine) {
  EXPECT_EQ(ExposureRangeText(L"Range:"), L"Range: [0.127, 60000.000] ms");
  // A translated label goes in as text, per cent signs included.
  EXPECT_EQ(ExposureRangeText(L"Bereich %s:"), L"Bereich %s: [0.127, 60000.000] ms");
}

}  // namespace
}  // namespace pages
