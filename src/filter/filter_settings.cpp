/*
 * Reads and writes the frame-rate level and the factory mode in the settings store. Each function
 * opens its key, makes one access and closes the key again, so nothing is held between calls. The
 * frame rate goes with an INI section and path, while the factory mode uses its own key alone.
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
  const imaging::SettingsKey key =
      imaging::OpenSettingsKey(places.keyPath, platform::KeyAccess::kFull);
  const uint32_t level =
      imaging::ReadSettingFromKey(key, kFrameRateName, kFastestFrameRateLevel, 0,
                                  kFastestFrameRateLevel, places.section, places.iniSubPath);
  imaging::CloseSettingsKey(key);
  return static_cast<uint8_t>(level);
}

void WriteFrameRateSetting(const SettingsPlaces& places, uint32_t level) {
  // The mask comes before the cap, so 0x100 is stored as 0 and not as the fastest level.
  uint32_t stored = level & kLevelBits;
  if (stored > kFastestFrameRateLevel) stored = kFastestFrameRateLevel;
  const imaging::SettingsKey key =
      imaging::OpenSettingsKey(places.keyPath, platform::KeyAccess::kFull);
  imaging::WriteSettingToKey(key, kFrameRateName, stored, places.section, places.iniSubPath);
  imaging::CloseSettingsKey(key);
}

int32_t ReadFactorySetting(const SettingsPlaces& places) {
  // Reading needs no write access to this key; WriteFactorySetting opens it with full access.
  const imaging::SettingsKey key =
      imaging::OpenSettingsKey(places.factoryKeyPath, platform::KeyAccess::kRead);
  // No section and no file: the INI mirror is not consulted.
  const uint32_t mode = imaging::ReadSettingFromKey(key, kFactoryName, 0, 0, 1, nullptr, nullptr);
  imaging::CloseSettingsKey(key);
  return static_cast<int32_t>(mode);
}

void WriteFactorySetting(const SettingsPlaces& places, int32_t mode) {
  const imaging::SettingsKey key =
      imaging::OpenSettingsKey(places.factoryKeyPath, platform::KeyAccess::kFull);
  // The mode is passed on without a range check, so -1 goes out as 0xFFFFFFFF.
  imaging::WriteSettingToKey(key, kFactoryName, static_cast<uint32_t>(mode), nullptr, nullptr);
  imaging::CloseSettingsKey(key);
}
