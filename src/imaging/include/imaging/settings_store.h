#pragma once
// The persisted camera settings: 32-bit values under a per-user key of the typed store (the
// registry on Windows), mirrored as decimal texts in a per-user INI file. Reads prefer the typed
// store and fall back to the INI file; writes go to both; every read is clamped to [min, max] with
// unsigned comparisons.

#include <cstddef>
#include <cstdint>

#include "platform/settings_backend.h"

namespace imaging {

// A key of the typed store that the caller opened and will close (an HKEY on Windows).
using SettingsKey = void*;

// Opens keyPath below the current user's root, creating it when missing; null on failure. For
// ReadSettingFromKey and WriteSettingToKey; close it with CloseSettingsKey (null is fine).
SettingsKey OpenSettingsKey(const wchar_t* keyPath, platform::KeyAccess access);
void CloseSettingsKey(SettingsKey key);

// Room SettingsFilePath needs in its buffer, in wide characters.
constexpr size_t kSettingsPathCapacity = 260;

uint32_t ReadSetting(const wchar_t* keyPath, const wchar_t* valueName, uint32_t defaultValue,
                     uint32_t minValue, uint32_t maxValue, const wchar_t* section,
                     const wchar_t* fileSpec);
// Always returns 0; failures are ignored.
uint32_t WriteSetting(const wchar_t* keyPath, const wchar_t* valueName, uint32_t value,
                      const wchar_t* section, const wchar_t* fileSpec);
uint32_t ReadSettingFromKey(SettingsKey key, const wchar_t* valueName, uint32_t defaultValue,
                            uint32_t minValue, uint32_t maxValue, const wchar_t* section,
                            const wchar_t* fileSpec);
// The INI text is the value read as signed ("-1", not "4294967295").
void WriteSettingToKey(SettingsKey key, const wchar_t* valueName, uint32_t value,
                       const wchar_t* section, const wchar_t* fileSpec);
// The INI file's path for fileSpec (folder and empty file created on first use); false for none.
bool SettingsFilePath(wchar_t* buffer, size_t capacity, const wchar_t* fileSpec);

}  // namespace imaging
