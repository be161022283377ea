// IAMVideoProcAmp of the filter and of its pin, as generic capture programs use it: the range of
// every property, Gain mapped onto the camera's gain and auto exposure, the placeholders that read
// as their defaults, and the properties this camera does not have.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace filter_test {
namespace {

// Checks the property interface by setting values through it and reading them back, either through
// the same interface or through IVexlo, which must see the same gain and auto exposure state. One
// table of expected ranges serves both the range test and, through its leading rows, the
// placeholder test. Outputs start from a marker value, so a call that should write nothing, or
// should write something, can be told apart.
constexpr LONG kUntouched = 0x5A5A;
constexpr LONG kManual = VideoProcAmp_Flags_Manual;
constexpr LONG kAutoAndManual = VideoProcAmp_Flags_Auto | VideoProcAmp_Flags_Manual;

// The step has no field because the range test expects 1 for every property.
struct RangeCase {
  LONG property;
  LONG min, max, defaultValue, caps;
};

// The row order matters: the placeholder test takes rows from the front by count, so a new row
// among them must also change kPlaceholderRows.
const RangeCase kRanges[] = {
    {VideoProcAmp_Brightness, -64, 64, 0, kManual},
    {VideoProcAmp_Contrast, -100, 100, 0, kManual},
    {VideoProcAmp_Hue, -180, 180, 0, kManual},
    {VideoProcAmp_Saturation, 0, 255, 128, kManual},
    {VideoProcAmp_Gamma, 20, 180, 100, kManual},
    {VideoProcAmp_ColorEnable, 0, 1, 1, kManual},
    {VideoProcAmp_WhiteBalance, 2000, 15000, 6503, kAutoAndManual},
    {VideoProcAmp_Gain, 100, 500, 100, kAutoAndManual},
};
// The first rows of kRanges, Brightness to Gamma, reach IVexlo's placeholders.
constexpr size_t kPlaceholderRows = 5;
// 10 and -1 lie just outside the system's property numbers, which run from 0 to 9.
constexpr LONG kUnsupported[] = {VideoProcAmp_Sharpness, VideoProcAmp_BacklightCompensation, 10,
                                 -1};

using ProcAmpTest = ControlTest;

TEST_P(ProcAmpTest, RangesOfEveryProperty) {
  IAMVideoProcAmp* procAmp = ProcAmp();
  for (const RangeCase& c : kRanges) {
    LONG min = 0, max = 0, step = 0, defaultValue = 0, caps = 0;
    EXPECT_EQ(procAmp->GetRange(c.property, &min, &max, &step, &defaultValue, &caps), S_OK);
    EXPECT_EQ(min, c.min) << c.property;
    EXPECT_EQ(max, c.max) << c.property;
    EXPECT_EQ(step, 1) << c.property;
    EXPECT_EQ(defaultValue, c.defaultValue) << c.property;
    EXPECT_EQ(caps, c.caps) << c.property;
    // A caller may leave out every output and still learn that the property is supported.
    EXPECT_EQ(procAmp->GetRange(c.property, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  }
}

TEST_P(ProcAmpTest, PropertiesThisCameraDoesNotHave) {
  IAMVideoProcAmp* procAmp = ProcAmp();
  for (const LONG property : kUnsupported) {
    LONG values[5] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(
        procAmp->GetRange(property, &values[0], &values[1], &values[2], &values[3], &values[4]),
        E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(procAmp->Get(property, &values[0], &values[1]), E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(procAmp->Set(property, 1, kManual), E_PROP_ID_UNSUPPORTED);
    // Looked at after all three calls, so neither GetRange nor Get may have written before
    // refusing.
    for (const LONG value : values) EXPECT_EQ(value, kUntouched) << property;
  }
  // White balance answers a range but cannot be set.
  EXPECT_EQ(procAmp->Set(VideoProcAmp_WhiteBalance, 5000, kManual), E_PROP_ID_UNSUPPORTED);
  LONG value = kUntouched;
  LONG flags = 0;
  EXPECT_EQ(procAmp->Get(VideoProcAmp_WhiteBalance, &value, &flags), S_OK);
  // Unlike the placeholders, white balance reads 0 here and not the default 6503 from its range.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(flags, kManual);
}

TEST_P(ProcAmpTest, GainIsTheCameraGainAndFollowsAutoExposure) {
  IAMVideoProcAmp* procAmp = ProcAmp();
  IVexlo* vexlo = Vexlo();
  // Auto exposure is switched off first, because Get takes its flag from that state. The automatic
  // flag passed to Set below has no effect on it, so manual is read back.
  ASSERT_EQ(vexlo->SetAutoExposureEnable(0), S_OK);
  LONG value = 0;
  LONG flags = 0;
  EXPECT_EQ(procAmp->Set(VideoProcAmp_Gain, 250, kAutoAndManual), S_OK);
  EXPECT_EQ(procAmp->Get(VideoProcAmp_Gain, &value, &flags), S_OK);
  EXPECT_EQ(value, 250);
  EXPECT_EQ(flags, kManual);
  ASSERT_EQ(vexlo->SetAutoExposureEnable(1), S_OK);
  EXPECT_EQ(procAmp->Get(VideoProcAmp_Gain, &value, &flags), S_OK);
  EXPECT_EQ(flags, VideoProcAmp_Flags_Auto);
  EXPECT_EQ(procAmp->Set(VideoProcAmp_Gain, 300, kManual), S_OK);
  int automatic = 0;
  EXPECT_EQ(vexlo->GetAutoExposureEnable(&automatic), S_OK);
  EXPECT_EQ(automatic, 1) << "setting the gain leaves auto exposure on";

  // The value is cut to 16 bits before it is limited to 100 to 500. 65636 is 65536 + 100 and so
  // becomes 100; limiting first would have given 500.
  const std::pair<LONG, LONG> clamped[] = {{1000, 500}, {65636, 100}, {50, 100}};
  for (const auto& [set, stored] : clamped) {
    EXPECT_EQ(procAmp->Set(VideoProcAmp_Gain, set, kManual), S_OK);
    USHORT gain = 0;
    EXPECT_EQ(vexlo->GetExposureGain(&gain), S_OK);
    EXPECT_EQ(gain, stored) << set;
  }
}

TEST_P(ProcAmpTest, PlaceholdersReadAsTheirDefaultWhateverWasSet) {
  IAMVideoProcAmp* procAmp = ProcAmp();
  for (size_t row = 0; row < kPlaceholderRows; ++row) {
    const RangeCase& c = kRanges[row];
    // Seven above the default stays inside each range, for example 135 for saturation, so Set has
    // no reason to refuse, and reading the default back shows that the value was not kept.
    EXPECT_EQ(procAmp->Set(c.property, c.defaultValue + 7, kManual), S_OK) << c.property;
    LONG value = kUntouched;
    LONG flags = 0;
    EXPECT_EQ(procAmp->Get(c.property, &value, &flags), S_OK) << c.property;
    EXPECT_EQ(value, c.defaultValue) << c.property;
    EXPECT_EQ(flags, kManual) << c.property;
    EXPECT_EQ(procAmp->Get(c.property, nullptr, nullptr), S_OK) << c.property;
  }
  // A monochrome camera: colour is off, whatever is set.
  EXPECT_EQ(procAmp->Set(VideoProcAmp_ColorEnable, 1, kManual), S_OK);
  // The range gives a default of 1 but Get answers 0, which is why ColorEnable is left out of the
  // placeholder rows and checked here.
  LONG colour = kUntouched;
  EXPECT_EQ(procAmp->Get(VideoProcAmp_ColorEnable, &colour, nullptr), S_OK);
  EXPECT_EQ(colour, 0);
}

// The tests above are parameterised, so they run only once the suite is instantiated, here for
// both objects.
RQ_OVER_FILTER_AND_PIN(ProcAmpTest);

}  // namespace
}  // namespace filter_test
