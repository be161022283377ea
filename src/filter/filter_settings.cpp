/*
 * Reads and writes two small numbers in the settings store, with a key opened, used once and
 * closed again in the same call, so nothing is kept between calls. The frame-rate pair hands on
 * the INI section and path from the given places, while the factory pair uses the other key and
 * passes null for both. The frame rate is limited on writing and on reading; the factory mode is
 * limited on reading alone.
 */
#include "filter/filter_settings.h"

#include "imaging/settings_store.h"

const SettingsPlaces kProductSettings = {L"Software\\Kelvaro\\RQ5500\\dshow", L"dshow",
                                         L"Kelvaro\\RQ5500", L"Software\\Kelvaro"};

namespace {

constexpr const wchar_t* kFrameRateName = L"FrameRate";
constexpr const wchar_t* kFactoryName = L"Factory";
constexpr uint32_t kLevelBits = 0xFF;

}  // namespace

uint8_t ReadFrameRateSetting(const SettingsPlaces& places) {
  const SettingsKey key = OpenSettingsKey(places.keyPath, platform::KeyAccess::kFull);
  const uint32_t level =
      ReadSettingFromKey(key, kFrameRateName, kFastestFrameRateLevel, 0, kFastestFrameRateLevel,
                         places.section, places.iniSubPath);
  CloseSettingsKey(key);
  return static_cast<uint8_t>(level);
}

void WriteFrameRateSetting(const SettingsPlaces& places, uint32_t level) {
  // The mask comes before the limit, so 0x100 is stored as 0, while 2 and 0xFF are both stored as
  // 1.
  uint32_t stored = level & kLevelBits;
  if (stored > kFastestFrameRateLevel) stored = kFastestFrameRateLevel;
  const SettingsKey key = OpenSettingsKey(places.keyPath, platform::KeyAccess::kFull);
  WriteSettingToKey(key, kFrameRateName, stored, places.section, places.iniSubPath);
  CloseSettingsKey(key);
}

int32_t ReadFactorySetting(const SettingsPlaces& places) {
  const SettingsKey key = OpenSettingsKey(places.factoryKeyPath, platform::KeyAccess::kRead);
  // No section and no file: the INI mirror is not consulted.
  const uint32_t mode = ReadSettingFromKey(key, kFactoryName, 0, 0, 1, nullptr, nullptr);
  CloseSettingsKey(key);
  return static_cast<int32_t>(mode);
}

void WriteFactorySetting(const SettingsPlaces& places, int32_t mode) {
  const SettingsKey key = OpenSettingsKey(places.factoryKeyPath, platform::KeyAccess::kFull);
  WriteSettingToKey(key, kFactoryName, static_cast<uint32_t>(mode), nullptr, nullptr);
  CloseSettingsKey(key);
}
