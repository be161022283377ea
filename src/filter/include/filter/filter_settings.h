#pragma once
// The filter's own two settings and where the filter and its engine keep settings. "FrameRate"
// (the camera's read-out speed level, 0 or 1) lives with the camera's settings, in the typed store
// with its INI mirror; "Factory" (whether the acquisition statistics are offered) in the typed
// store alone, one key further up. Both are read when a filter is made.
//
// Threads: any; each call opens and closes its key.

#include <cstdint>

// Where settings are kept; the strings are borrowed and outlive every filter that uses them.
struct SettingsPlaces {
  const wchar_t* keyPath;         // the camera's key, also the engine's
  const wchar_t* section;         // its INI section
  const wchar_t* iniSubPath;      // its INI file, below the application-data folder
  const wchar_t* factoryKeyPath;  // the key of "Factory"
};

// The product's places.
extern const SettingsPlaces kProductSettings;

constexpr uint8_t kFastestFrameRateLevel = 1;

// "FrameRate" clamped to 0..1; 1 when it is missing.
uint8_t ReadFrameRateSetting(const SettingsPlaces& places);
// Stores the low 8 bits of level as "FrameRate", above 1 counting as 1.
void WriteFrameRateSetting(const SettingsPlaces& places, uint32_t level);
// "Factory" clamped to 0..1; 0 when it is missing or not a 32-bit value.
int32_t ReadFactorySetting(const SettingsPlaces& places);
// Stores mode as "Factory", in the typed store alone. Diagnostic programs set it in their own
// places.
void WriteFactorySetting(const SettingsPlaces& places, int32_t mode);
