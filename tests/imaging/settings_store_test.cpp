#include "imaging/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <string>

#include "store_fixture.h"

namespace {

constexpr uint32_t kNoUpperBound = UINT32_MAX;

TEST_F(StoreTest, FirstReadCreatesTheEmptyIniFileAndYieldsTheDefault) {
  EXPECT_EQ(ReadSetting(KeyPath(), L"AutoExposureTarget", 120, 4, 255, kSection, FileSpec()), 120u);
  wchar_t path[kSettingsPathCapacity];
  ASSERT_TRUE(SettingsFilePath(path, kSettingsPathCapacity, FileSpec()));
  const std::filesystem::path file(path);
  EXPECT_EQ(file.filename(), "Camera.ini");
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(StoreTest, WriteGoesToBothPlaces) {
  WriteSetting(KeyPath(), L"ExposureTime", 250000, kSection, FileSpec());
  EXPECT_EQ(ReadSetting(KeyPath(), L"ExposureTime", 110000, 127, 60000000, kSection, FileSpec()),
            250000u);
  EXPECT_EQ(platform::ReadIniInt(IniPath().c_str(), kSection, L"ExposureTime", 0), 250000u);
  // Written again: one entry, updated in place.
  WriteSetting(KeyPath(), L"ExposureTime", 300000, kSection, FileSpec());
  EXPECT_EQ(IniText().find("ExposureTime=250000"), std::string::npos);
  EXPECT_NE(IniText().find("ExposureTime=300000"), std::string::npos);
}

struct ClampCase {
  const wchar_t* name;
  uint32_t stored;
  uint32_t defaultValue;
  uint32_t minValue;
  uint32_t maxValue;
  uint32_t expected;
};

const ClampCase kClampCases[] = {
    {L"Hue", 4294967290u, 0, 0, kNoUpperBound, 4294967290u},
    {L"MonochromeEnable", 7, 0, 0, 1, 1},
    {L"AutoExposureTarget", 2, 120, 4, 255, 4},
    {L"MirrorDirection", 9, 0, 0, 5, 5},
    {L"AERectLeft", 10000000, 4000000, 0, 10000000, 10000000},
};

TEST_F(StoreTest, ReadsFromTheTypedStoreAreClamped) {
  for (const ClampCase& c : kClampCases) {
    WriteSetting(KeyPath(), c.name, c.stored, kSection, nullptr);
    EXPECT_EQ(ReadSetting(KeyPath(), c.name, c.defaultValue, c.minValue, c.maxValue, kSection,
                          FileSpec()),
              c.expected)
        << c.name;
  }
}

TEST_F(StoreTest, ReadsFromTheIniFileAreClamped) {
  for (const ClampCase& c : kClampCases) {
    WriteIni(c.name, std::to_wstring(c.stored).c_str());
    EXPECT_EQ(ReadSetting(KeyPath(), c.name, c.defaultValue, c.minValue, c.maxValue, kSection,
                          FileSpec()),
              c.expected)
        << c.name;
  }
}

TEST_F(StoreTest, TypedValueWinsOverTheIniFile) {
  WriteIni(L"Gamma", L"7");
  WriteSetting(KeyPath(), L"Gamma", 5, nullptr, nullptr);
  EXPECT_EQ(ReadSetting(KeyPath(), L"Gamma", 100, 0, kNoUpperBound, kSection, FileSpec()), 5u);
}

TEST_F(StoreTest, ValueOfAnotherTypeFallsBackToTheIniFile) {
  // L"a" takes four bytes with its terminator, so only the type tells it from a 32-bit value.
  for (const wchar_t* text : {L"a", L"12345"}) {
    WriteIni(L"AERectLeft", L"10000000");
    const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(platform::SetUserString(key, L"AERectLeft", text));
    EXPECT_EQ(ReadSettingFromKey(key, L"AERectLeft", 4000000, 0, 10000000, kSection, FileSpec()),
              10000000u);
    CloseSettingsKey(key);
    EXPECT_EQ(ReadSetting(KeyPath(), L"AERectLeft", 4000000, 0, 10000000, kSection, FileSpec()),
              10000000u);
  }
}

TEST_F(StoreTest, MissingEverywhereGivesTheDefaultClampedOnlyWhenTheIniFileWasConsulted) {
  // An out-of-range default shows whether the clamp ran.
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, kSection, FileSpec()), 5u);
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, nullptr, FileSpec()), 9u);
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, kSection, nullptr), 9u);
  EXPECT_EQ(ReadSetting(nullptr, L"Saturation", 9, 0, 5, kSection, FileSpec()), 9u);
  EXPECT_EQ(ReadSetting(KeyPath(), nullptr, 9, 0, 5, kSection, FileSpec()), 9u);
  EXPECT_EQ(ReadSettingFromKey(nullptr, L"Saturation", 9, 0, 5, kSection, FileSpec()), 5u);
  EXPECT_EQ(ReadSettingFromKey(nullptr, L"Saturation", 9, 0, 5, nullptr, FileSpec()), 9u);
}

TEST_F(StoreTest, SignedAndUnsignedIniTexts) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  WriteSettingToKey(key, L"FrameRate", UINT32_MAX, kSection, FileSpec());
  WriteSetting(KeyPath(), L"Hue", UINT32_MAX, kSection, FileSpec());
  EXPECT_EQ(ReadSettingFromKey(key, L"FrameRate", 1, 0, kNoUpperBound, kSection, FileSpec()),
            UINT32_MAX);
  CloseSettingsKey(key);
  const std::string text = IniText();
  EXPECT_NE(text.find("FrameRate=-1"), std::string::npos) << text;
  EXPECT_NE(text.find("Hue=4294967295"), std::string::npos) << text;
}

TEST_F(StoreTest, KeyOpenedByTheCallerIsUsedForReadAndWrite) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  WriteSettingToKey(key, L"FrameRate", 0, nullptr, nullptr);
  EXPECT_EQ(ReadSettingFromKey(key, L"FrameRate", 1, 0, 1, nullptr, nullptr), 0u);
  CloseSettingsKey(key);
  EXPECT_EQ(ReadSetting(KeyPath(), L"FrameRate", 1, 0, 1, nullptr, nullptr), 0u);
}

TEST_F(StoreTest, ReadOnlyKeyIgnoresWrites) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kRead);
  ASSERT_NE(key, nullptr);
  WriteSettingToKey(key, L"Factory", 1, nullptr, nullptr);
  EXPECT_EQ(ReadSettingFromKey(key, L"Factory", 0, 0, 1, nullptr, nullptr), 0u);
  CloseSettingsKey(key);
}

TEST_F(StoreTest, SettingsFilePathNeedsRoomForTheWholePath) {
  wchar_t path[kSettingsPathCapacity];
  ASSERT_TRUE(SettingsFilePath(path, kSettingsPathCapacity, FileSpec()));
  const size_t length = std::wcslen(path);
  wchar_t exact[kSettingsPathCapacity];
  EXPECT_TRUE(SettingsFilePath(exact, length + 1, FileSpec()));
  EXPECT_STREQ(exact, path);
  EXPECT_FALSE(SettingsFilePath(exact, length, FileSpec()));
  EXPECT_FALSE(SettingsFilePath(exact, kSettingsPathCapacity, nullptr));
}

}  // namespace
