#include "pages/exposure_scale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "pages/exposure_controls.h"
#include "pages/exposure_labels.h"
#include "pages/page_text.h"

namespace pages {
namespace {

TEST(ExposureTimeScale, EndsOfTheCamerasRange) {
  EXPECT_EQ(TimeSliderMin(), 771u);
  EXPECT_EQ(TimeSliderMax(), 60000u);
}

struct TimePosition {
  uint32_t timeUs;
  uint32_t position;
};

TEST(ExposureTimeScale, TimeToPosition) {
  const TimePosition cases[] = {
      {127, 771},      // below the slider's start: clamped to it
      {110000, 7343},  // the default time
      {1000000, 15326}, {60000000, 60000},
      {0, 771},         {4294967295u, 60000},  // beyond the longest time
  };
  for (const TimePosition& c : cases) {
    EXPECT_EQ(TimeToSlider(c.timeUs), c.position) << c.timeUs << " us";
  }
}

TEST(ExposureTimeScale, PositionToTime) {
  const TimePosition cases[] = {
      {127, 771},  // the slider's start gives the shortest time exactly
      {127, 772},  // and the next position truncates to it too
      {109981, 7343},
      {277, 1000},
      {7500000, 30000},
      {60000000, 60000},
      {60000000, 4294967295u},  // past the end: clamped
      {127, 0},
  };
  for (const TimePosition& c : cases) {
    EXPECT_EQ(SliderToTime(c.position), c.timeUs) << "position " << c.position;
  }
}

TEST(ExposureTimeScale, EveryPositionGivesATimeInRangeThatShowsNoFurtherRight) {
  // Longer times for later positions, and a time read back never puts the slider to the right of
  // where the user left it (both steps truncate).
  uint32_t previous = 0;
  for (uint32_t position = TimeSliderMin(); position <= TimeSliderMax(); ++position) {
    const uint32_t time = SliderToTime(position);
    ASSERT_GE(time, previous) << position;
    ASSERT_GE(time, kExposureTimeMinUs);
    ASSERT_LE(time, kExposureTimeMaxUs);
    ASSERT_LE(TimeToSlider(time), position) << position;
    previous = time;
  }
}

TEST(ExposureTimeScale, OtherRangesKeepTheirEnds) {
  // A shorter range: positions still run from the cube root's start to a thousandth of the
  // longest time, and their ends give the range's ends.
  EXPECT_EQ(TimeSliderMax(1000000), 1000u);
  const uint32_t start = TimeSliderMin(50, 1000000);
  EXPECT_EQ(start, 37u);  // cube root of 5e13 is 36840.3
  EXPECT_EQ(SliderToTime(start, 50, 1000000), 50u);
  EXPECT_EQ(SliderToTime(1000, 50, 1000000), 1000000u);
  EXPECT_EQ(TimeToSlider(10, 50, 1000000), start);
}

TEST(ExposureSliders, TargetAndGainTakeTheirBitsOfThePosition) {
  EXPECT_EQ(TargetFromSlider(4), 4);
  EXPECT_EQ(TargetFromSlider(255), 255);
  EXPECT_EQ(TargetFromSlider(0x1FF), 0xFF);
  EXPECT_EQ(GainFromSlider(500), 500);
  EXPECT_EQ(GainFromSlider(0x10064), 100);
}

struct AmountCase {
  int position;
  double amount;  // radians sent to the camera
  int readBack;   // the position shown when the page reads the amount again
};

TEST(ExposureSliders, VignettingAmountRoundTrip) {
  constexpr double kThirdOfPi = 1.0471975511965976;
  const AmountCase cases[] = {
      {100, kThirdOfPi, 99},        {-100, -kThirdOfPi, -99},       {50, kThirdOfPi / 2, 49},
      {1, 0.010471975511965976, 0}, {-1, -0.010471975511965976, 0}, {0, 0.0, 0},
  };
  for (const AmountCase& c : cases) {
    const double amount = VignettingAmountFromSlider(c.position);
    EXPECT_NEAR(amount, c.amount, 1e-15) << c.position;
    EXPECT_EQ(SliderFromVignettingAmount(amount), c.readBack) << c.position;
  }
  // Amounts that no slider position gives still land on a position.
  EXPECT_EQ(SliderFromVignettingAmount(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(SliderFromVignettingAmount(std::nan("")), 0);
}

TEST(ExposureSliders, VignettingMidPointRoundTrip) {
  EXPECT_DOUBLE_EQ(VignettingMidPointFromSlider(100), 0.25);
  EXPECT_DOUBLE_EQ(VignettingMidPointFromSlider(50), kDefaultVignettingMidPoint);
  // Read back through the same truncation as the amount: most positions come back as they were,
  // a few one lower (29 x 0.0025 x 400 is 28.999999999999996).
  const struct {
    int position;
    int readBack;
  } cases[] = {{0, 0}, {1, 1}, {29, 28}, {37, 37}, {50, 50}, {57, 56}, {58, 57}, {100, 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(SliderFromVignettingMidPoint(VignettingMidPointFromSlider(c.position)), c.readBack)
        << c.position;
  }
  for (int position = kVignettingMidPointSliderRange.min;
       position <= kVignettingMidPointSliderRange.max; ++position) {
    const int back = SliderFromVignettingMidPoint(VignettingMidPointFromSlider(position));
    EXPECT_TRUE(back == position || back == position - 1) << position;
  }
}

TEST(ExposureLabels, Formats) {
  EXPECT_EQ(ExposureTimeLabel(110000), L"110.000ms");
  EXPECT_EQ(ExposureTimeLabel(127), L"0.127ms");
  EXPECT_EQ(ExposureTimeLabel(60000000), L"60000.000ms");
  EXPECT_EQ(ExposureEditText(109981), L"109.981");
  EXPECT_EQ(GainLabel(100), L"1.00");
  EXPECT_EQ(GainLabel(455), L"4.55");
  EXPECT_EQ(DecimalText(-99), L"-99");
  EXPECT_EQ(DecimalText(120), L"120");
}

TEST(ExposureLabels, DecimalPointWhateverTheLocale) {
  // A host that switched the C library to a comma locale still gets texts the page reads back.
  const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "German") == nullptr) {
    GTEST_SKIP() << "no comma locale on this system";
  }
  const std::wstring label = ExposureTimeLabel(110000);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(label, L"110.000ms");
}

TEST(ExposureControls, AutoExposureLeavesOnlyTheTarget) {
  const ExposureControlsEnabled automatic = ExposureEnabling(true);
  EXPECT_TRUE(automatic.targetSlider);
  EXPECT_FALSE(automatic.timeSlider);
  EXPECT_FALSE(automatic.timeButton);
  EXPECT_FALSE(automatic.gainSlider);
  const ExposureControlsEnabled manual = ExposureEnabling(false);
  EXPECT_FALSE(manual.targetSlider);
  EXPECT_TRUE(manual.timeSlider);
  EXPECT_TRUE(manual.timeButton);
  EXPECT_TRUE(manual.gainSlider);
}

TEST(ExposureControls, DefaultsAsTheControlsShowThem) {
  EXPECT_EQ(TimeToSlider(kDefaultExposureTimeUs), 7343u);
  EXPECT_EQ(ExposureTimeLabel(kDefaultExposureTimeUs), L"110.000ms");
  EXPECT_EQ(GainLabel(kDefaultGain), L"1.00");
  EXPECT_EQ(DecimalText(kDefaultAutoExposureTarget), L"120");
  EXPECT_EQ(SliderFromVignettingAmount(kDefaultVignettingAmount), 0);
  EXPECT_EQ(SliderFromVignettingMidPoint(kDefaultVignettingMidPoint), 50);
}

}  // namespace
}  // namespace pages
