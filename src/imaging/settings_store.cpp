#include "imaging/settings_store.h"

#include <cwchar>

namespace imaging {

namespace {

// Decimal text of any 32-bit value, signed or unsigned, with its terminator.
constexpr size_t kNumberTextCapacity = 32;

uint32_t Clamp(uint32_t value, uint32_t minValue, uint32_t maxValue) {
  if (value > maxValue) return maxValue;
  if (value < minValue) return minValue;
  return value;
}

void FormatDecimal(int64_t value, wchar_t (&text)[kNumberTextCapacity]) {
  wchar_t reversed[kNumberTextCapacity];
  size_t length = 0;
  // Negating in unsigned arithmetic stays defined even for the lowest int64_t, whose positive
  // counterpart doesn't fit the signed type.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Digits come out lowest first, so -120 collects 0, 2, 1 and is then copied backwards after the
  // sign. Testing at the end lets zero yield one digit.
  do {
    reversed[length++] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t out = 0;
  if (value < 0) text[out++] = L'-';
  while (length > 0) text[out++] = reversed[--length];
  text[out] = L'\0';
}

// Only a 32-bit value of exactly four bytes counts; anything else falls through to the INI file.
bool ReadTypedValue(SettingsKey key, const wchar_t* valueName, uint32_t& value) {
  platform::ValueInfo info{};
  if (!platform::QueryUserValue(key, valueName, info) || info.type != platform::ValueType::kDword ||
      info.size != sizeof(uint32_t)) {
    return false;
  }
  value = info.dword;
  return true;
}

uint32_t ReadFromKeyOrIni(SettingsKey key, const wchar_t* valueName, uint32_t defaultValue,
                          uint32_t minValue, uint32_t maxValue, const wchar_t* section,
                          const wchar_t* fileSpec) {
  uint32_t value = 0;
  // A value under the key wins even over a different one in the INI file, and is forced into
  // range: 300 with a range of 0 to 255 gives 255.
  if (ReadTypedValue(key, valueName, value)) return Clamp(value, minValue, maxValue);
  wchar_t path[kSettingsPathCapacity];
  if (section == nullptr || fileSpec == nullptr ||
      !SettingsFilePath(path, kSettingsPathCapacity, fileSpec)) {
    // Every default lies inside its range.
    return defaultValue;
  }
  return Clamp(platform::ReadIniInt(path, section, valueName, defaultValue), minValue, maxValue);
}

void WriteIniNumber(const wchar_t* valueName, int64_t value, const wchar_t* section,
                    const wchar_t* fileSpec) {
  wchar_t path[kSettingsPathCapacity];
  if (section == nullptr || fileSpec == nullptr ||
      !SettingsFilePath(path, kSettingsPathCapacity, fileSpec)) {
    return;
  }
  wchar_t text[kNumberTextCapacity];
  FormatDecimal(value, text);
  platform::WriteIniString(path, section, valueName, text);
}

}  // namespace

SettingsKey OpenSettingsKey(const wchar_t* keyPath, platform::KeyAccess access) {
  if (keyPath == nullptr) return nullptr;
  return platform::OpenUserKey(keyPath, access);
}

void CloseSettingsKey(SettingsKey key) { platform::CloseUserKey(key); }

uint32_t ReadSetting(const wchar_t* keyPath, const wchar_t* valueName, uint32_t defaultValue,
                     uint32_t minValue, uint32_t maxValue, const wchar_t* section,
                     const wchar_t* fileSpec) {
  if (keyPath == nullptr || valueName == nullptr) return defaultValue;
  const SettingsKey key = platform::OpenUserKey(keyPath, platform::KeyAccess::kRead);
  uint32_t value = 0;
  const bool found = ReadTypedValue(key, valueName, value);
  platform::CloseUserKey(key);
  if (found) return Clamp(value, minValue, maxValue);
  // The key is closed by now, so null goes in its place rather than a stale handle.
  return ReadFromKeyOrIni(nullptr, valueName, defaultValue, minValue, maxValue, section, fileSpec);
}

// Returns 0 on every path, so the result doesn't tell callers whether either write succeeded.
uint32_t WriteSetting(const wchar_t* keyPath, const wchar_t* valueName, uint32_t value,
                      const wchar_t* section, const wchar_t* fileSpec) {
  if (keyPath == nullptr || valueName == nullptr) return 0;
  const SettingsKey key = platform::OpenUserKey(keyPath, platform::KeyAccess::kFull);
  platform::SetUserDword(key, valueName, value);
  platform::CloseUserKey(key);
  // The value widens as unsigned here, so 4294967295 is written with those digits;
  // WriteSettingToKey writes the same bits as -1.
  WriteIniNumber(valueName, value, section, fileSpec);
  return 0;
}

uint32_t ReadSettingFromKey(SettingsKey key, const wchar_t* valueName, uint32_t defaultValue,
                            uint32_t minValue, uint32_t maxValue, const wchar_t* section,
                            const wchar_t* fileSpec) {
  if (valueName == nullptr) return defaultValue;
  return ReadFromKeyOrIni(key, valueName, defaultValue, minValue, maxValue, section, fileSpec);
}

void WriteSettingToKey(SettingsKey key, const wchar_t* valueName, uint32_t value,
                       const wchar_t* section, const wchar_t* fileSpec) {
  if (valueName == nullptr) return;
  platform::SetUserDword(key, valueName, value);
  WriteIniNumber(valueName, static_cast<int32_t>(value), section, fileSpec);
}

bool SettingsFilePath(wchar_t* buffer, size_t capacity, const wchar_t* fileSpec) {
  static constexpr wchar_t kExtension[] = L".ini";
  constexpr size_t kExtensionLength = sizeof kExtension / sizeof kExtension[0] - 1;
  if (buffer == nullptr || fileSpec == nullptr || !platform::UserAppDataFolder(buffer, capacity)) {
    return false;
  }
  size_t length = std::wcslen(buffer);
  const size_t specLength = std::wcslen(fileSpec);
  // Counts the separator, the four characters of the extension and the terminator: a folder of 20
  // characters and a spec of 10 need a capacity of 36.
  if (length + 1 + specLength + kExtensionLength + 1 > capacity) return false;
  buffer[length++] = platform::kPathSeparator;
  for (size_t i = 0; i < specLength; ++i) {
    buffer[length++] = fileSpec[i] == L'\\' ? platform::kPathSeparator : fileSpec[i];
  }
  std::wmemcpy(buffer + length, kExtension, kExtensionLength + 1);
  // Past this point the path wasn't found, so even reading a setting can create the folder and an
  // empty file.
  if (platform::PathExists(buffer)) return true;

  wchar_t* const lastSeparator = std::wcsrchr(buffer, platform::kPathSeparator);
  if (lastSeparator == nullptr) return true;
  *lastSeparator = L'\0';
  // With the last separator cut to a terminator, buffer names the parent folder, which can lie
  // several levels down when the spec contains backslashes.
  if (!platform::PathExists(buffer)) platform::CreateFolderTree(buffer);
  *lastSeparator = platform::kPathSeparator;
  // Whether or not this succeeds, the path is the place to use.
  platform::CreateNewEmptyFile(buffer);
  return true;
}

}  // namespace imaging
