// IVexlo and its companions as applications use them, each case once on the filter and once on its
// pin: the output size, the placeholders of features this camera lacks, the settings kept in the
// processing context and what a getter answers without one, the integer vignetting forms, the
// frame-rate setting, the statistics of factory mode and the serial number.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "control_fixture.h"
#include "engine/comm_usb_rq5500.h"
#include "filter/filter_settings.h"

namespace filter_test {
namespace {

// What a caller had in an out-parameter before the call.
constexpr int kUntouched = 0x5A5A;

using ControlsTest = ControlTest;

// An engine without a processing context, as after a failed context allocation: a context needs
// a frame of positive size.
void DropContext(COrtu& filter) { filter.Engine()->Configure(0, 0); }

// Index 0 and 1360 by 1024 name the same single size, so setting and reading it by size or by
// index must agree.
TEST_P(ControlsTest, TheOneOutputSize) {
  IVexlo* vexlo = Vexlo();
  EXPECT_EQ(vexlo->SetSize(1360, 1024), S_OK);
  EXPECT_EQ(vexlo->SetSize(640, 480), E_INVALIDARG);
  // -1 and 1 are the neighbours of the single valid index, one on each side, so both ends of the
  // range check are covered.
  EXPECT_EQ(vexlo->SetSizeIndex(-1), E_INVALIDARG);
  EXPECT_EQ(vexlo->SetSizeIndex(1), E_INVALIDARG);
  EXPECT_EQ(vexlo->SetSizeIndex(0), S_OK);
  int width = 0;
  int height = 0;
  int index = kUntouched;
  EXPECT_EQ(vexlo->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 1360);
  EXPECT_EQ(height, 1024);
  EXPECT_EQ(vexlo->GetSize(nullptr, nullptr), S_OK) << "null pointers are skipped";
  EXPECT_EQ(vexlo->GetSizeIndex(&index), S_OK);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(vexlo->GetResolutionCount(), 1);
  // Both variables get the marker again, because the successful GetSize left 1360 and 1024 there
  // and a write by the refused call could otherwise go unseen.
  width = height = kUntouched;
  EXPECT_EQ(vexlo->GetResolution(1, &width, &height), E_INVALIDARG);
  EXPECT_EQ(width, kUntouched);
  // Each out-pointer is handled on its own: a null height does not keep the width from being
  // written.
  EXPECT_EQ(vexlo->GetResolution(0, &width, nullptr), S_OK);
  EXPECT_EQ(width, 1360);
}

// A connected pin has agreed a media type with its peer, and the frame size is part of that type,
// so it must not change until the pin is disconnected.
TEST_P(ControlsTest, TheSizeStaysWhileThePinIsConnected) {
  IVexlo* vexlo = Vexlo();
  BuildConnected();
  EXPECT_EQ(vexlo->SetSize(1360, 1024), VFW_E_ALREADY_CONNECTED) << "also the current size";
  EXPECT_EQ(vexlo->SetSizeIndex(0), VFW_E_ALREADY_CONNECTED);
  EXPECT_EQ(vexlo->SetSize(640, 480), E_INVALIDARG) << "an unknown size is refused first";
}

// Both range getters answer lowest, highest and default in that order. The defaults, 110000 and
// 100, are also what the exposure and gain getters answer without a processing context.
TEST_P(ControlsTest, RangesAndLimits) {
  IVexlo* vexlo = Vexlo();
  unsigned times[3] = {};
  EXPECT_EQ(vexlo->GetExposureTimeRange(&times[0], &times[1], &times[2]), S_OK);
  EXPECT_EQ(times[0], 127u);
  EXPECT_EQ(times[1], 60000000u);
  EXPECT_EQ(times[2], 110000u);
  // The zeros let the test see a skipped value: gains[1] stays 0 after the first call and becomes
  // 500 when the second call asks for it alone.
  USHORT gains[3] = {};
  EXPECT_EQ(vexlo->GetExposureGainRange(&gains[0], nullptr, &gains[2]), S_OK);
  EXPECT_EQ(gains[0], 100);
  EXPECT_EQ(gains[1], 0) << "skipped";
  EXPECT_EQ(gains[2], 100);
  EXPECT_EQ(vexlo->GetExposureGainRange(nullptr, &gains[1], nullptr), S_OK);
  EXPECT_EQ(gains[1], 500);
  // This is the highest level that SetFrameRate stores, not a number of frames per second; the
  // nominal rate is a separate answer of the internal interface, 12.
  EXPECT_EQ(vexlo->GetMaxFrameRate(), 1);
}

// A method whose answer is fixed: its result, and what it leaves in the first of two out-values
// (the second it always leaves alone).
struct FixedCase {
  const char* name;
  // Each case receives both pointers, even where its method has no out-parameter; such a case
  // ignores them, and the values must then still hold the marker.
  std::function<HRESULT(IVexlo&, int*, int*)> call;
  HRESULT result;
  int first;
};
// Leaving out the last argument states that the method does not write its out-value; a case that
// expects a write passes the value, as GetMonochrome does with 1.
FixedCase Fixed(const char* name, std::function<HRESULT(IVexlo&, int*, int*)> call, HRESULT result,
                int first = kUntouched) {
  return {name, std::move(call), result, first};
}

// S_FALSE is a success code, so a caller testing with FAILED() carries on after these calls
// although nothing was set or read. Reserved51 and Reserved52 differ: E_NOTIMPL is a failure to
// such a caller.
const FixedCase kFixedCases[] = {
    Fixed(
        "Reserved11", [](IVexlo& v, int*, int*) { return v.Reserved11(1, 2); }, S_FALSE),
    Fixed(
        "Reserved22", [](IVexlo& v, int*, int*) { return v.Reserved22(1); }, S_FALSE),
    Fixed(
        "Reserved23", [](IVexlo& v, int*, int*) { return v.Reserved23(1); }, S_FALSE),
    Fixed(
        "SetHue", [](IVexlo& v, int*, int*) { return v.SetHue(5); }, S_FALSE),
    Fixed(
        "GetHue", [](IVexlo& v, int* a, int*) { return v.GetHue(a); }, S_FALSE),
    Fixed(
        "SetSaturation", [](IVexlo& v, int*, int*) { return v.SetSaturation(5); }, S_FALSE),
    Fixed(
        "GetSaturation", [](IVexlo& v, int* a, int*) { return v.GetSaturation(a); }, S_FALSE),
    Fixed(
        "SetBrightness", [](IVexlo& v, int*, int*) { return v.SetBrightness(5); }, S_FALSE),
    Fixed(
        "GetBrightness", [](IVexlo& v, int* a, int*) { return v.GetBrightness(a); }, S_FALSE),
    Fixed(
        "GetContrast", [](IVexlo& v, int* a, int*) { return v.GetContrast(a); }, S_FALSE),
    Fixed(
        "SetContrast", [](IVexlo& v, int*, int*) { return v.SetContrast(5); }, S_FALSE),
    Fixed(
        "GetGamma", [](IVexlo& v, int* a, int*) { return v.GetGamma(a); }, S_FALSE),
    Fixed(
        "SetGamma", [](IVexlo& v, int*, int*) { return v.SetGamma(5); }, S_FALSE),
    Fixed(
        "SetMonochrome", [](IVexlo& v, int*, int*) { return v.SetMonochrome(0); }, S_FALSE),
    Fixed(
        "Reserved49", [](IVexlo& v, int*, int*) { return v.Reserved49(1); }, S_FALSE),
    Fixed(
        "Reserved50", [](IVexlo& v, int*, int*) { return v.Reserved50(1); }, S_FALSE),
    Fixed(
        "Reserved51", [](IVexlo& v, int*, int*) { return v.Reserved51(1); }, E_NOTIMPL),
    Fixed(
        "Reserved52", [](IVexlo& v, int*, int*) { return v.Reserved52(1); }, E_NOTIMPL),
    Fixed(
        "Reserved53", [](IVexlo& v, int*, int*) { return v.Reserved53(1, 2); }, S_FALSE),
    Fixed(
        "Reserved58", [](IVexlo& v, int*, int*) { return v.Reserved58(1, 2); }, S_FALSE),
    Fixed(
        "GetTempTint", [](IVexlo& v, int* a, int* b) { return v.GetTempTint(a, b); }, S_FALSE),
    Fixed(
        "Reserved64", [](IVexlo& v, int*, int*) { return v.Reserved64(1, 2); }, S_FALSE),
    Fixed(
        "Reserved69", [](IVexlo& v, int*, int*) { return v.Reserved69(); }, S_OK),
    // A caller that takes S_FALSE for a failure still gets the value.
    Fixed(
        "GetMonochrome", [](IVexlo& v, int* a, int*) { return v.GetMonochrome(a); }, S_FALSE, 1),
};

class FixedAnswersTest : public ControlTest {};

TEST_P(FixedAnswersTest, AnswerAndLeaveTheOutValuesAlone) {
  IVexlo* vexlo = Vexlo();
  for (const FixedCase& c : kFixedCases) {
    // Both values are set afresh for each case, so a write by one method cannot be blamed on the
    // next.
    int first = kUntouched;
    int second = kUntouched;
    EXPECT_EQ(c.call(*vexlo, &first, &second), c.result) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, kUntouched) << c.name;
  }
  // A null pointer gets the same S_FALSE as a real one here, whereas the getters in the next test
  // answer E_POINTER.
  EXPECT_EQ(vexlo->GetMonochrome(nullptr), S_FALSE);
  EXPECT_EQ(Internal()->InternalReserved(), S_OK);
}

// Getters refuse a null out-pointer unless they skip it.
TEST_P(ControlsTest, NullOutPointers) {
  IVexlo* vexlo = Vexlo();
  // This is the valid half of each level pair, so the refusal can come only from the null half:
  // the high array when setting, the low array when getting.
  BYTE levels[4] = {};
  const std::pair<const char*, std::function<HRESULT()>> calls[] = {
      {"GetSizeIndex", [&] { return vexlo->GetSizeIndex(nullptr); }},
      {"GetAutoExposureEnable", [&] { return vexlo->GetAutoExposureEnable(nullptr); }},
      {"GetAutoExposureTarget", [&] { return vexlo->GetAutoExposureTarget(nullptr); }},
      {"GetMeasureRect", [&] { return vexlo->GetMeasureRect(nullptr); }},
      {"GetShowAERect", [&] { return vexlo->GetShowAERect(nullptr); }},
      {"GetVignettingEnable", [&] { return vexlo->GetVignettingEnable(nullptr); }},
      {"GetVignettingAmount", [&] { return vexlo->GetVignettingAmount(nullptr); }},
      {"GetVignettingMidPoint", [&] { return vexlo->GetVignettingMidPoint(nullptr); }},
      {"GetExposureTime", [&] { return vexlo->GetExposureTime(nullptr); }},
      {"GetExposureGain", [&] { return vexlo->GetExposureGain(nullptr); }},
      {"SetLevelRange", [&] { return vexlo->SetLevelRange(levels, nullptr); }},
      {"GetLevelRange", [&] { return vexlo->GetLevelRange(nullptr, levels); }},
      {"GetVFlip", [&] { return vexlo->GetVFlip(nullptr); }},
      {"GetHFlip", [&] { return vexlo->GetHFlip(nullptr); }},
      {"GetFrameRate", [&] { return vexlo->GetFrameRate(nullptr); }},
      {"GetAWBRect", [&] { return vexlo->GetAWBRect(nullptr); }},
      {"GetAERect", [&] { return vexlo->GetAERect(nullptr); }},
  };
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), E_POINTER) << name;
  // The integer forms answer what their double forms did, and skip a null pointer.
  EXPECT_EQ(vexlo->GetVignettingAmountInt(nullptr), S_OK);
  EXPECT_EQ(vexlo->GetVignettingMidPointInt(nullptr), S_OK);
}

TEST_P(ControlsTest, SettingsOfTheProcessingContext) {
  IVexlo* vexlo = Vexlo();
  // The marker is neither 0 nor 1, so a getter that wrote nothing could not pass for the 0
  // expected first.
  int value = kUntouched;
  EXPECT_EQ(vexlo->SetAutoExposureEnable(0), S_OK);
  EXPECT_EQ(vexlo->GetAutoExposureEnable(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(vexlo->SetShowAERect(1), S_OK);
  EXPECT_EQ(vexlo->GetShowAERect(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(vexlo->SetVignettingEnable(1), S_OK);
  EXPECT_EQ(vexlo->GetVignettingEnable(&value), S_OK);
  EXPECT_EQ(value, 1);

  BYTE target = 0;
  // An out-of-range target is adjusted and still answered with S_OK, so a caller learns the value
  // in force only by reading it back.
  EXPECT_EQ(vexlo->SetAutoExposureTarget(2), S_OK);
  EXPECT_EQ(vexlo->GetAutoExposureTarget(&target), S_OK);
  EXPECT_EQ(target, 4) << "raised to the lowest target";
  EXPECT_EQ(vexlo->SetAutoExposureTarget(200), S_OK);
  EXPECT_EQ(vexlo->GetAutoExposureTarget(&target), S_OK);
  EXPECT_EQ(target, 200);

  // Flips are two bits of one field: setting one keeps the other.
  EXPECT_EQ(vexlo->SetVFlip(7), S_OK);
  EXPECT_EQ(vexlo->SetHFlip(1), S_OK);
  // The 7 reads back as 1 because a single bit is kept, not the number passed, and the mirror
  // setting made in between has not cleared it.
  EXPECT_EQ(vexlo->GetVFlip(&value), S_OK);
  EXPECT_EQ(value, 1);
  // This is the opposite direction: clearing the vertical bit must leave the mirror bit set, which
  // would fail if the setter wrote the whole field.
  EXPECT_EQ(vexlo->SetVFlip(0), S_OK);
  EXPECT_EQ(vexlo->GetVFlip(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(vexlo->GetHFlip(&value), S_OK);
  EXPECT_EQ(value, 1);

  double amount = 0;
  EXPECT_EQ(vexlo->SetVignettingAmount(150), S_OK);
  EXPECT_EQ(vexlo->GetVignettingAmount(&amount), S_OK);
  EXPECT_EQ(amount, 100.0) << "clamped";
  // 0.25 is the upper end of the midpoint and corresponds to 100 in the integer form, so 0.3 comes
  // back as 0.25.
  EXPECT_EQ(vexlo->SetVignettingMidPoint(0.3), S_OK);
  EXPECT_EQ(vexlo->GetVignettingMidPoint(&amount), S_OK);
  EXPECT_EQ(amount, 0.25) << "clamped";
}

// No camera is attached in this test, so these settings can be made and read back before there is
// a device. 50 is raised to the lowest time, 127, 25000 lies in range and is kept exactly, and a
// gain of 1000 is lowered to 500.
TEST_P(ControlsTest, ExposureAndGainAreClampedByTheEngine) {
  IVexlo* vexlo = Vexlo();
  unsigned time = 0;
  USHORT gain = 0;
  EXPECT_EQ(vexlo->SetExposureTime(50), S_OK);
  EXPECT_EQ(vexlo->GetExposureTime(&time), S_OK);
  EXPECT_EQ(time, 127u);
  EXPECT_EQ(vexlo->SetExposureTime(25000), S_OK);
  EXPECT_EQ(vexlo->GetExposureTime(&time), S_OK);
  EXPECT_EQ(time, 25000u);
  EXPECT_EQ(vexlo->SetExposureGain(1000), S_OK);
  EXPECT_EQ(vexlo->GetExposureGain(&gain), S_OK);
  EXPECT_EQ(gain, 500);
}

TEST_P(ControlsTest, LevelRanges) {
  IVexlo* vexlo = Vexlo();
  // The third entry is the invalid one, with low 200 above high 100. Channels are judged
  // separately: that one becomes 0 to 255, the other three keep their limits, and the call still
  // succeeds.
  BYTE low[4] = {10, 20, 200, 40};
  BYTE high[4] = {100, 120, 100, 240};
  EXPECT_EQ(vexlo->SetLevelRange(low, high), S_OK);
  BYTE gotLow[4] = {};
  BYTE gotHigh[4] = {};
  EXPECT_EQ(vexlo->GetLevelRange(gotLow, gotHigh), S_OK);
  const BYTE expectedLow[4] = {10, 20, 0, 40};
  const BYTE expectedHigh[4] = {100, 120, 255, 240};
  EXPECT_EQ(std::memcmp(gotLow, expectedLow, 4), 0) << "red had low >= high: the whole range";
  EXPECT_EQ(std::memcmp(gotHigh, expectedHigh, 4), 0);
}

// The white-balance and exposure rectangles are stored separately. SetMeasureRect reaches the
// exposure rectangle too, while GetMeasureRect reads just the white-balance one, so it no longer
// tells the exposure area once the two have been set apart.
TEST_P(ControlsTest, MeasuringRectangles) {
  IVexlo* vexlo = Vexlo();
  const RECT both = {100, 200, 300, 400};
  const RECT balance = {10, 20, 30, 40};
  const RECT exposure = {50, 60, 700, 800};
  const RECT inverted = {300, 200, 100, 400};
  // A rectangle whose right and bottom edges equal the frame's own width and height is refused, so
  // a caller cannot pass the frame size as the edges to measure the whole picture.
  const RECT beyond = {0, 0, 1360, 1024};
  // RECT is a plain C structure without an equality operator, so the four edges are compared one
  // by one.
  const auto equal = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  RECT got = {};
  EXPECT_EQ(vexlo->SetMeasureRect(&both), S_OK);
  EXPECT_EQ(vexlo->GetAERect(&got), S_OK);
  EXPECT_TRUE(equal(got, both));
  EXPECT_EQ(vexlo->SetAWBRect(&balance), S_OK);
  EXPECT_EQ(vexlo->SetAERect(&exposure), S_OK);
  EXPECT_EQ(vexlo->GetMeasureRect(&got), S_OK);
  EXPECT_TRUE(equal(got, balance)) << "the white-balance rectangle";
  EXPECT_EQ(vexlo->GetAERect(&got), S_OK);
  EXPECT_TRUE(equal(got, exposure));
  // Invalid and null rectangles change nothing.
  for (const RECT* refused : {&inverted, &beyond, static_cast<const RECT*>(nullptr)}) {
    // The refusal is not reported: the setters answer S_OK here as well, and only the two getters
    // after the loop show that the earlier rectangles survived.
    EXPECT_EQ(vexlo->SetMeasureRect(refused), S_OK);
    EXPECT_EQ(vexlo->SetAERect(refused), S_OK);
    EXPECT_EQ(vexlo->SetAWBRect(refused), S_OK);
  }
  EXPECT_EQ(vexlo->GetAWBRect(&got), S_OK);
  EXPECT_TRUE(equal(got, balance));
  EXPECT_EQ(vexlo->GetAERect(&got), S_OK);
  EXPECT_TRUE(equal(got, exposure));
}

// The Exposure page's units: the products are truncated, so some values do not read back.
TEST_P(ControlsTest, IntegerVignettingForms) {
  IVexlo* vexlo = Vexlo();
  double amount = 0;
  int value = 0;
  // The integer form has its own scale: 100 becomes about 1.047 in the double form, far below that
  // form's upper limit of 100.0.
  EXPECT_EQ(vexlo->SetVignettingAmountInt(100), S_OK);
  EXPECT_EQ(vexlo->GetVignettingAmount(&amount), S_OK);
  EXPECT_EQ(amount, 1.0471975511965976);
  // The way back lands just under the whole number and is cut toward zero, so 100 reads as 99 and
  // -100 as -99, not -101. A control that writes back what it has read can therefore shift the
  // setting.
  const std::pair<int, int> amounts[] = {{100, 99}, {-100, -99}, {1, 0}, {0, 0}, {50, 49}};
  for (const auto& [set, readBack] : amounts) {
    EXPECT_EQ(vexlo->SetVignettingAmountInt(set), S_OK);
    EXPECT_EQ(vexlo->GetVignettingAmountInt(&value), S_OK);
    EXPECT_EQ(value, readBack) << set;
  }
  // An integer step is 1/400 of the double form: 37 is stored as 0.0925 and reads back as 37. 200
  // would be 0.5, is clamped to 0.25 and so reads back as 100.
  const std::pair<int, int> midpoints[] = {{37, 37}, {100, 100}, {0, 0}, {200, 100}};
  for (const auto& [set, readBack] : midpoints) {
    EXPECT_EQ(vexlo->SetVignettingMidPointInt(set), S_OK);
    EXPECT_EQ(vexlo->GetVignettingMidPointInt(&value), S_OK);
    EXPECT_EQ(value, readBack) << set;
  }
}

TEST_P(ControlsTest, WithoutAProcessingContext) {
  // The query also makes the filter if there is none yet, so it has to come before filter_ is
  // dereferenced.
  IVexlo* vexlo = Vexlo();
  DropContext(*filter_);
  // Setters do nothing and still succeed.
  RECT rect = {100, 200, 300, 400};
  BYTE levels[4] = {10, 10, 10, 10};
  EXPECT_EQ(vexlo->SetAutoExposureTarget(50), S_OK);
  EXPECT_EQ(vexlo->SetVFlip(1), S_OK);
  EXPECT_EQ(vexlo->SetAERect(&rect), S_OK);
  EXPECT_EQ(vexlo->SetLevelRange(levels, levels), S_OK);
  EXPECT_EQ(vexlo->SetVignettingAmountInt(50), S_OK);
  EXPECT_EQ(vexlo->AutoLevelRange(), S_OK);
  // Null is accepted for the callback and its argument; without a context the request does
  // nothing.
  EXPECT_EQ(vexlo->RequestHistogram(nullptr, nullptr), S_OK);

  // Getters with a default answer it; the others leave the caller's value.
  BYTE target = 0;
  // The starting values differ from the expected defaults, here -1 against 0.0 and 0.125, so a
  // getter that succeeds without writing is noticed.
  double amount = -1;
  double midpoint = -1;
  unsigned time = 0;
  USHORT gain = 0;
  int flip = kUntouched;
  int value = kUntouched;
  EXPECT_EQ(vexlo->GetAutoExposureTarget(&target), S_OK);
  EXPECT_EQ(target, 120);
  EXPECT_EQ(vexlo->GetVignettingAmount(&amount), S_OK);
  EXPECT_EQ(amount, 0.0);
  EXPECT_EQ(vexlo->GetVignettingMidPoint(&midpoint), S_OK);
  EXPECT_EQ(midpoint, 0.125);
  // The integer form converts the default as well: 0.125 is half of the 0.25 maximum, hence 50.
  EXPECT_EQ(vexlo->GetVignettingMidPointInt(&value), S_OK);
  EXPECT_EQ(value, 50);
  EXPECT_EQ(vexlo->GetExposureTime(&time), S_OK);
  EXPECT_EQ(time, 110000u);
  EXPECT_EQ(vexlo->GetExposureGain(&gain), S_OK);
  EXPECT_EQ(gain, 100);
  // The flip has a default of 0, unlike the three enable getters below, which write nothing.
  EXPECT_EQ(vexlo->GetVFlip(&flip), S_OK);
  EXPECT_EQ(flip, 0);
  // The midpoint check left 50 here, so the marker has to be restored before the untouched check.
  // One variable serves all three getters, since a write by any of them would replace the marker.
  value = kUntouched;
  EXPECT_EQ(vexlo->GetAutoExposureEnable(&value), S_OK);
  EXPECT_EQ(vexlo->GetShowAERect(&value), S_OK);
  EXPECT_EQ(vexlo->GetVignettingEnable(&value), S_OK);
  EXPECT_EQ(value, kUntouched);
  RECT got = {1, 2, 3, 4};
  // S_OK does not mean that the rectangle was filled, so a caller has to initialise it before the
  // call.
  EXPECT_EQ(vexlo->GetAERect(&got), S_OK);
  EXPECT_EQ(got.left, 1);
  BYTE low[4] = {7, 7, 7, 7};
  // The same array is passed for both limits, so a write through either pointer would change the
  // sevens.
  EXPECT_EQ(vexlo->GetLevelRange(low, low), S_OK);
  EXPECT_EQ(low[0], 7);
}

// The level is written for the filters made later; this one keeps the level it was made with.
TEST_P(ControlsTest, FrameRateIsStoredAtOnce) {
  IVexlo* vexlo = Vexlo();
  // 0xEE is no valid level, so the 1 read later must have been written by the getter.
  BYTE level = 0xEE;
  EXPECT_EQ(vexlo->SetFrameRate(0), S_OK);
  EXPECT_EQ(ReadFrameRateSetting(places_), 0);
  EXPECT_EQ(vexlo->GetFrameRate(&level), S_OK);
  EXPECT_EQ(level, 1) << "the running engine keeps its level";
  // The stored level is 0 at this point, so reading 1 afterwards proves that the 5 was limited and
  // stored rather than ignored.
  EXPECT_EQ(vexlo->SetFrameRate(5), S_OK);
  EXPECT_EQ(ReadFrameRateSetting(places_), 1) << "above 1 is 1";
}

TEST_P(ControlsTest, StatisticsOnlyInFactoryMode) {
  unsigned elapsed = kUntouched;
  int counts[5] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(Internal()->GetStatistics(&elapsed, &counts[0], &counts[1], &counts[2], &counts[3],
                                      &counts[4]),
            E_FAIL)
      << "\"Factory\" absent";
  // The failed call must leave the caller's values alone; the cast is needed because elapsed is
  // unsigned and the marker is an int.
  EXPECT_EQ(elapsed, static_cast<unsigned>(kUntouched));
  // These two answer outside factory mode as well, and they return the value itself instead of a
  // status with an out-parameter.
  EXPECT_EQ(Internal()->GetTransferState(), 0);
  EXPECT_EQ(Internal()->GetNominalFrameRate(), 12);
}

TEST_P(ControlsTest, StatisticsOfAStreamInFactoryMode) {
  // The mode counts for filters made after it is stored, so it has to be written before anything
  // in this test creates the filter.
  StoreFactoryMode(1);
  Attach();
  BuildConnected();
  ASSERT_EQ(graph_->Run(), S_OK);
  // Waiting for three delivered samples is what justifies expecting at least 3 good frames below.
  ASSERT_TRUE(sink_->WaitForSamples(3, kPatienceMs));
  unsigned elapsed = 0;
  int good = 0;
  int calls = 0;
  int perMille = -1;
  int per10s = -1;
  int passes = 0;
  EXPECT_EQ(Internal()->GetStatistics(&elapsed, &good, &calls, &perMille, &per10s, &passes), S_OK);
  // The stream is still running while the counters are read, so the test checks their order, good
  // frames at most calls and calls at most passes, instead of exact numbers.
  EXPECT_GE(good, 3);
  EXPECT_GE(calls, good);
  EXPECT_GE(passes, calls);
  EXPECT_GT(perMille, 0);
  EXPECT_LE(perMille, 1000);
  // A single null pointer among the six refuses the whole call, unlike the range getters, which
  // skip a null.
  EXPECT_EQ(Internal()->GetStatistics(&elapsed, nullptr, &calls, &perMille, &per10s, &passes),
            E_POINTER);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_P(ControlsTest, SerialNumberOpensTheCameraAndLeavesItOpen) {
  char serial[32];
  // The fill makes a write by the failing call visible; the second call then has to replace all 32
  // bytes, the closing NUL included.
  std::memset(serial, 'x', sizeof serial);
  EXPECT_EQ(SerialNumber()->GetSerialNumber(serial), E_FAIL) << "no camera";
  EXPECT_EQ(serial[0], 'x');

  // The camera appears after the filter was made and after a failed attempt, so the failure must
  // not be remembered: the next call looks for a camera again.
  StoreSerial(*Attach(), kStoredSerial);
  EXPECT_EQ(SerialNumber()->GetSerialNumber(serial), S_OK);
  EXPECT_EQ(std::memcmp(serial, kStoredSerial, sizeof serial), 0);
  // One handle is still open after the call has returned, so reading the serial number has a
  // lasting effect: it settles which camera the filter uses.
  EXPECT_EQ(bus_.OpenHandleCount(), 1u);
  EXPECT_EQ(SerialNumber()->GetSerialNumber(nullptr), E_POINTER);
}

// A parameterised suite runs only when it is instantiated, so a new suite in this file needs a
// line of its own here.
RQ_OVER_FILTER_AND_PIN(ControlsTest);
RQ_OVER_FILTER_AND_PIN(FixedAnswersTest);

// Only the filter hands out IVexloInstance, the pin answers E_NOINTERFACE, so these cases use the
// plain fixture without the filter-or-pin parameter.
class InstanceTest : public FilterTest {
 protected:
  // The returned pointer is borrowed: callers must not release it or keep it beyond the filter's
  // life. The filter is not made on demand here, so MakeFilter has to run first.
  IVexloInstance* Instance() {
    IVexloInstance* instance = nullptr;
    EXPECT_EQ(filter_->QueryInterface(IID_IVexloInstance, reinterpret_cast<void**>(&instance)),
              S_OK);
    instance->Release();  // the test holds the filter
    return instance;
  }
  // Reading the serial number opens a camera, so the answer reveals which one was picked. For the
  // same reason SetInstance has to be called before this.
  std::string OpenedSerial() {
    char serial[32] = {};
    EXPECT_EQ(filter_->GetSerialNumber(serial), S_OK);
    return std::string(serial);
  }
};

// Two cameras with serial numbers of their own: the lower instance is opened unless the
// application chose the other.
TEST_F(InstanceTest, TheChosenCameraIsOpened) {
  // It has the same layout as kStoredSerial but its last sixteen digits run backwards, so the two
  // cameras cannot be confused; 31 characters and the NUL fill the array exactly.
  constexpr char kThird[32] = "QV1101010000000FEDCBA9876543210";
  StoreSerial(*Attach(1), kStoredSerial);
  StoreSerial(*Attach(3), kThird);
  MakeFilter();
  // The third text has the right instance number, 3, but ends in 1234 where the accepted one has
  // 7141, so it chooses nothing. None of the three may hinder the valid choice that follows.
  for (const wchar_t* ignored : {static_cast<const wchar_t*>(nullptr), L"", L"vexlo-3-1234"}) {
    EXPECT_EQ(Instance()->SetInstance(ignored), S_OK);
  }
  // The match covers the beginning of the text, so anything after the name is ignored.
  EXPECT_EQ(Instance()->SetInstance(L"vexlo-3-7141 and any text after it"), S_OK);
  EXPECT_EQ(OpenedSerial(), kThird);
}

TEST_F(InstanceTest, WithoutAChoiceTheFirstCameraIsOpened) {
  StoreSerial(*Attach(1), kStoredSerial);
  StoreSerial(*Attach(3), "QV1101010000000FEDCBA9876543210");
  MakeFilter();
  // This text is answered with S_OK although it selects nothing, so the filter falls back to
  // instance 1, the lower of the two, and the caller gets no hint of it.
  EXPECT_EQ(Instance()->SetInstance(L"vexlo-3-1234"), S_OK);
  EXPECT_EQ(OpenedSerial(), kStoredSerial);
}

}  // namespace
}  // namespace filter_test
