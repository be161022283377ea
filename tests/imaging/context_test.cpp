/*
 * Creates contexts against the private settings store and checks their starting values, the
 * rectangles they accept, and how stored settings come in and go out. Tests seed the store before
 * Create, because loading happens there, and read it back after the context is destroyed, because
 * saving happens then. Rectangle edges are stored as ten-millionths of the frame's width or
 * height, so 1000000 is a tenth.
 */
#include <gtest/gtest.h>

#include <vector>

#include "context_fixture.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "platform/settings_backend.h"

using namespace imaging;  // the room under test

namespace {

using Context = ContextTest;

TEST_F(Context, StartsFromTheDefaults) {
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  EXPECT_EQ(context->autoExposureEnable, 1);
  EXPECT_EQ(context->autoExposureTarget, 120);
  EXPECT_EQ(context->exposureTime, 110000u);
  EXPECT_EQ(context->lastExposure, 110000u);
  EXPECT_EQ(context->exposureGain, 100);
  EXPECT_EQ(context->saturation, 128);
  EXPECT_EQ(context->gamma, 100);
  EXPECT_EQ(context->vignettingMidPoint, 0.125);
  EXPECT_EQ(context->aeLevelHistory[5], 1.1754943508222875e-38);
  int32_t rect[4];
  ASSERT_EQ(GetAERect(context.get(), rect), 1);
  // With nothing stored the rectangle spans 0.4 to 0.6 of each side, rounded to whole pixels: 0.4
  // * 1360 = 544, while 0.4 * 1024 = 409.6 gives 410 and 0.6 * 1024 = 614.4 gives 614.
  EXPECT_EQ(rect[kRectLeft], 544);
  EXPECT_EQ(rect[kRectTop], 410);
  EXPECT_EQ(rect[kRectRight], 816);
  EXPECT_EQ(rect[kRectBottom], 614);
}

TEST_F(Context, DefaultPipelineOnlyExpandsGrey) {
  ContextPtr context = Create(6, 2);
  ASSERT_TRUE(context);
  const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<uint8_t> out(OutputStride(6) * 2);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  for (size_t row = 0; row < 2; ++row) {  // rows of 20 bytes: 18 of pixels, 2 of padding
    for (size_t x = 0; x < 6; ++x) {
      for (size_t c = 0; c < 3; ++c) EXPECT_EQ(out[row * 20 + 3 * x + c], raw[row * 6 + x]);
    }
  }
}

TEST_F(Context, NoContextNoWork) {
  EXPECT_EQ(CreateContext(0, 10, 0, 10, KeyPath(), kSection, FileSpec(), {100, 500, 100},
                          {127, 60000000, 110000}, 8),
            nullptr);
  // The output is prefilled with 0xEE, so a call that returns 0 but still writes would show up.
  std::vector<uint8_t> raw(4, 1), out(12, 0xEE);
  EXPECT_EQ(RunPipeline(nullptr, raw.data(), out.data()), 0);
  EXPECT_EQ(out, std::vector<uint8_t>(12, 0xEE));
}

TEST_F(Context, RectanglesAreValidatedAndShared) {
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  // The right edge may be at most width - 1: 1360 is refused, 1359 accepted.
  const int32_t tooWide[4] = {10, 10, kWidth, 20};
  EXPECT_EQ(SetAERect(context.get(), tooWide), 0);
  const int32_t widest[4] = {10, 10, kWidth - 1, 20};
  EXPECT_EQ(SetAERect(context.get(), widest), 1);
  // Left equal to right encloses no columns and is refused.
  const int32_t empty[4] = {10, 10, 10, 20};
  EXPECT_EQ(SetAWBRect(context.get(), empty), 0);

  const int32_t measure[4] = {100, 200, 300, 400};
  ASSERT_EQ(SetMeasureRect(context.get(), measure), 1);
  int32_t ae[4], awb[4], both[4];
  GetAERect(context.get(), ae);
  GetAWBRect(context.get(), awb);
  GetMeasureRect(context.get(), both);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ae[k], measure[k]);
    EXPECT_EQ(awb[k], measure[k]);
    EXPECT_EQ(both[k], measure[k]);
  }
}

// The key table: stored values are clamped on reading, and a save writes every key back.
TEST_F(Context, SettingsAreClampedOnLoadAndWrittenBackOnSave) {
  // Out-of-range values move to the nearest limit: 9 loads as 5, the target 2 as 4, 7 as 1, and
  // the exposure 10 as 127, the minimum Create passes.
  EXPECT_EQ(WriteSetting(KeyPath(), L"MirrorDirection", 9, kSection, FileSpec()), 0u);
  WriteSetting(KeyPath(), L"AutoExposureTarget", 2, kSection, FileSpec());
  // This is -6 held in an unsigned 32-bit value; it must survive both loading and saving
  // unchanged.
  WriteSetting(KeyPath(), L"Hue", 4294967290u, kSection, FileSpec());
  WriteSetting(KeyPath(), L"MonochromeEnable", 7, kSection, FileSpec());
  WriteSetting(KeyPath(), L"ExposureTime", 10, kSection, FileSpec());
  {
    ContextPtr context = Create();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->flipFlags, 5);
    EXPECT_EQ(context->autoExposureTarget, 4);
    EXPECT_EQ(static_cast<uint32_t>(context->hue), 4294967290u);
    EXPECT_EQ(context->monochrome, 1);
    EXPECT_EQ(context->exposureTime, 127u);
    EXPECT_EQ(context->lastExposure, 127u);
    context->exposureGain = 321;
    // These edges divide evenly: 136 / 1360 = 0.1 is saved as 1000000 and 256 / 1024 = 0.25 as
    // 2500000.
    const int32_t rect[4] = {136, 256, 272, 512};
    SetAERect(context.get(), rect);
  }  // destroyed: saved
  const struct {
    const wchar_t* name;
    uint32_t value;
  } saved[] = {{L"AutoExposureEnable", 1}, {L"AutoExposureTarget", 4}, {L"ExposureTime", 127},
               {L"ExposureAGain", 321},    {L"Hue", 4294967290u},      {L"Saturation", 128},
               {L"Brightness", 0},         {L"Contrast", 0},           {L"Gamma", 100},
               {L"MonochromeEnable", 1},   {L"MirrorDirection", 5},    {L"AERectLeft", 1000000},
               {L"AERectTop", 2500000},    {L"AERectRight", 2000000},  {L"AERectBottom", 5000000},
               {L"AWBRectLeft", 4000000},  {L"AWBRectTop", 4003906},   {L"AWBRectRight", 6000000},
               {L"AWBRectBottom", 5996094}};
  // 0.4 and 0.6 of 1024 rows are not whole rows: the top and bottom come back rounded.
  for (const auto& s : saved) {
    // Both places hold the value: the typed store, and the INI mirror seen without it.
    EXPECT_EQ(ReadSetting(KeyPath(), s.name, 12345, 0, 4294967295u, kSection, FileSpec()), s.value);
    // The default of 12345 matches no expected value, so a key missing from the INI file cannot
    // pass unnoticed.
    EXPECT_EQ(ReadSetting(L"Software\\RqStoreTest\\nothing-here", s.name, 12345, 0, 4294967295u,
                          kSection, FileSpec()),
              s.value);
  }
}

// An INI-only rectangle edge of 10,000,000 lands on the last pixel; edges given the wrong way round
// are swapped.
TEST_F(Context, StoredRectanglesAreClampedAndOrdered) {
  WriteIni(L"AERectLeft", L"10000000");
  WriteIni(L"AERectRight", L"5000000");
  WriteIni(L"AWBRectTop", L"5000000");
  WriteIni(L"AWBRectBottom", L"2500000");
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  // Left 10000000 gives 1360, held to 1359, and right 5000000 gives 680; the swap then puts 680 on
  // the left.
  EXPECT_EQ(context->aeRect[kRectLeft], 680);
  EXPECT_EQ(context->aeRect[kRectRight], kWidth - 1);
  EXPECT_EQ(context->awbRect[kRectTop], 256);
  EXPECT_EQ(context->awbRect[kRectBottom], 512);
}

// The typed store wins over the INI file; a value of another type there falls back to the INI.
TEST_F(Context, TypedStoreWinsOverTheIniFile) {
  WriteIni(L"Gamma", L"70");
  WriteIni(L"Contrast", L"33");
  WriteSetting(KeyPath(), L"Gamma", 90, nullptr, nullptr);  // typed store only
  // Contrast is stored as a string where a number is expected, so 44 must be passed over and the
  // INI file's 33 used.
  platform::UserKey key = platform::OpenUserKey(KeyPath(), platform::KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(platform::SetUserString(key, L"Contrast", L"44"));
  platform::CloseUserKey(key);
  ContextPtr context = Create();
  ASSERT_TRUE(context);
  EXPECT_EQ(context->gamma, 90);
  EXPECT_EQ(context->contrast, 33);
}

}  // namespace
