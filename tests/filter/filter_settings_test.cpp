// The filter's own settings as a new filter reads them: "FrameRate" with its INI fallback and
// clamping, "Factory" from the typed store only; and what the frame-rate store writes.
#include "filter/filter_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/comm_usb_rq5500.h"
#include "filter_fixture.h"
#include "platform/settings_backend.h"

namespace filter_test {
namespace {

// Where a case stores its one value before the filter is made.
enum class Store { kNothing, kCameraKey, kFactoryKey, kFactoryKeyAsText, kIniFile };

// The last two fields are what the new filter must report. They matter even when the stored value
// concerns the other setting, so a "Factory" case also checks that the frame-rate level stays at
// its default of 1.
struct SettingsCase {
  const char* name;
  Store store;
  const wchar_t* valueName;
  uint32_t value;
  uint8_t frameRateLevel;
  int32_t factoryMode;
};
// GoogleTest finds this by argument-dependent lookup. Without it, a failing case would be printed
// as raw bytes, pointers included.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class FilterSettingsTest : public FilterTest, public ::testing::WithParamInterface<SettingsCase> {
 protected:
  // Has to run after SetUp, which fills places_, and before the filter is made.
  void StoreValue(const SettingsCase& c) {
    if (c.store == Store::kNothing) return;
    if (c.store == Store::kIniFile) {
      WriteIni(c.valueName, std::to_wstring(c.value).c_str());
      return;
    }
    // Both factory variants land on the factory key; they differ only in the type of the value
    // written below.
    const wchar_t* keyPath =
        c.store == Store::kCameraKey ? places_.keyPath : places_.factoryKeyPath;
    const platform::UserKey key = platform::OpenUserKey(keyPath, platform::KeyAccess::kFull);
    if (c.store == Store::kFactoryKeyAsText) {
      // The same digits as text, so the name exists but not as a number; the reader is expected to
      // treat it as missing and report mode 0.
      EXPECT_TRUE(platform::SetUserString(key, c.valueName, std::to_wstring(c.value).c_str()));
    } else {
      EXPECT_TRUE(platform::SetUserDword(key, c.valueName, c.value));
    }
    platform::CloseUserKey(key);
  }
};

TEST_P(FilterSettingsTest, ANewFilterReadsThem) {
  StoreValue(GetParam());
  COrtu& filter = MakeFilter();
  // A level no case expects, so a getter that writes nothing fails the comparison.
  uint8_t level = 0xEE;
  filter.Engine()->GetFrameRateLevel(&level);
  EXPECT_EQ(level, GetParam().frameRateLevel);
  EXPECT_EQ(filter.FactoryMode(), GetParam().factoryMode);
}

// With nothing stored the level is 1 and the mode 0. That is why the INI case for "FrameRate" uses
// 0: a 1 read back could not be told from the default.
INSTANTIATE_TEST_SUITE_P(
    Stored, FilterSettingsTest,
    ::testing::Values(
        SettingsCase{"NothingStored", Store::kNothing, nullptr, 0, 1, 0},
        SettingsCase{"FrameRateZero", Store::kCameraKey, L"FrameRate", 0, 0, 0},
        SettingsCase{"FrameRateSevenReadsOne", Store::kCameraKey, L"FrameRate", 7, 1, 0},
        SettingsCase{"FrameRateFromTheIniFile", Store::kIniFile, L"FrameRate", 0, 0, 0},
        SettingsCase{"FactoryTwoReadsOne", Store::kFactoryKey, L"Factory", 2, 1, 1},
        SettingsCase{"FactoryOfAnotherTypeIsMissing", Store::kFactoryKeyAsText, L"Factory", 1, 1,
                     0},
        SettingsCase{"FactoryHasNoIniFallback", Store::kIniFile, L"Factory", 1, 1, 0}),
    [](const ::testing::TestParamInfo<SettingsCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(FilterTest, TheFrameRateStoreKeepsTheLowByteClamped) {
  struct Case {
    uint32_t level;
    uint8_t stored;
  };
  // The cut to a byte comes before the clamp: 0x105 becomes 5 and then 1, while 0x100 becomes 0
  // and stays 0. Clamping first would have turned 0x100 into 1.
  for (const Case c : {Case{0x105, 1}, Case{0x100, 0}, Case{5, 1}, Case{0, 0}}) {
    WriteFrameRateSetting(places_, c.level);
    EXPECT_EQ(ReadFrameRateSetting(places_), c.stored) << c.level;
    // The write must reach the INI file too, as the clamped number and not the level passed in.
    EXPECT_NE(IniText().find("FrameRate=" + std::to_string(c.stored)), std::string::npos)
        << c.level;
  }
}

}  // namespace
}  // namespace filter_test
